// The folders in which capitalisation list files are looked for, in search order: the program's
// folder, then the source's folder. A list name is looked up in each folder in turn.
#pragma once

#include "platform/Strings.h"

class tPathList {
 public:
  /// Appends folder unless an equal folder is listed, ignoring case and a missing trailing
  /// separator (the empty folder counts as "/"); returns the position of the entry either way.
  int Add(const String& folder);
  /// The first path "folder + name" that names an existing file; name itself when none does.
  /// A name that is just "/" counts as empty.
  String FindFile(StringView name) const;

  int Count() const { return static_cast<int>(folders_.size()); }
  const String& operator[](int index) const { return folders_[static_cast<size_t>(index)]; }
  const StringList& Strings() const { return folders_; }

 private:
  StringList folders_;  // each exactly as passed to Add
};
