// Names of capitalisation list files, and where the capitalisation list reports what it refuses
// to do. A private list belongs beside its source file under the extension ".cap"; the list only
// ever writes files with that extension, since the names come from pragmas in the source.
//
// A list name is a path relative to a folder (the source's, or the program's for the lists that
// come with it) and must stay inside that folder or its sub-folders once ".." and symbolic
// links are resolved: formatting a file someone else wrote must not read or write elsewhere.
// Implemented in ListFiles.cpp (names, finding) and CapitaliseFiles.cpp (tPrivateListFile).
#pragma once

#include <cstddef>
#include <functional>

#include "platform/Strings.h"

namespace capitalise {

/// name with a Pascal source extension (.pas, .pp, .p, .inc, .dpr, .lpr, .dpk, any case)
/// replaced by ".cap"; any other name unchanged.
String PrivateListFileName(StringView name);
/// Whether path has the extension ".cap" (any case): the only files the list writes.
bool IsListFileName(StringView path);

/// The largest list file read; a list is words, one a line, so a larger file is not one.
inline constexpr size_t kMaxListFileBytes = size_t(16) << 20;

/// Where a list name leads in a folder.
struct tListFile {
  String Path;     ///< the file by its real path; empty when there is none or the name is refused
  String Refusal;  ///< why the name is refused; empty when it is not
};
/// Why a list name is refused wherever it is looked for (an absolute name, a control character
/// in it); empty when it is not.
String NameRefusal(StringView name);
/// The existing file that name leads to in folder, when it stays inside the folder.
tListFile FindListFile(StringView folder, StringView name);
/// Where the private list name lives in folder: the real folder it leads to and its own name,
/// whether or not the file exists yet. Empty when that folder does not exist.
tListFile PrivateListPath(StringView folder, StringView name);

/// Receives each warning of a capitalisation list, without the "talvex: warning: " prefix.
using tWarningSink = std::function<void(const String& message)>;

/// A private list as a successful run leaves it: written by whoever ran it, once the run's own
/// result is safe, so that a list never records the words of a text that was not formatted.
struct tPrivateListFile {
  String Name;  ///< the list name the pragma gave
  String Path;  ///< where the list was read from and goes back to, by its real folder
  StringList Words;
  /// Writes the words over Path: only a regular ".cap" file, never through a symbolic link. What
  /// is not written is told to warn; errors while writing are ignored.
  void Write(const tWarningSink& warn) const;
};
/// The warning sink of a list that was given none: prints the warning with that prefix on
/// standard error.
void PrintWarning(const String& message);

}  // namespace capitalise
