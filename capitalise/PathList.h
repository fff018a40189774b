// The folders in which capitalisation list files are looked for, in search order: the program's
// folder (for the lists that come with it), then the source's folder. A list name is looked up in
// each folder in turn and never leads out of the folder it is found in.
#pragma once

#include "capitalise/ListFiles.h"
#include "platform/Strings.h"

class tPathList {
 public:
  /// Appends folder unless an equal folder is listed, ignoring case and a missing trailing
  /// separator; returns the position of the entry either way. The empty folder, which would
  /// stand for the current folder, is never added: -1.
  int Add(const String& folder);
  /// The first existing file that name leads to inside a folder, by its real path; a refusal when
  /// the name is refused or leads out of the folder in which it is found; neither when no folder
  /// holds it.
  capitalise::tListFile FindFile(StringView name) const;

  int Count() const { return static_cast<int>(folders_.size()); }
  const String& operator[](int index) const { return folders_[static_cast<size_t>(index)]; }
  const StringList& Strings() const { return folders_; }

 private:
  StringList folders_;  // each exactly as passed to Add
};
