// Paths as the product names them: folder part (with its trailing separator), file name,
// extension, and the running program's own path.
#pragma once

#include "platform/Strings.h"

namespace paths {

inline constexpr char16_t kSeparator = u'/';

/// The folder part of a path, ending with the separator; empty when the path has no folder.
String ExtractFilePath(StringView path);
/// The name part of a path, with its extension.
String ExtractFileName(StringView path);
/// The extension with its dot (".pas"); empty when the name has none.
String ExtractFileExt(StringView path);
/// The path with its extension replaced by ext (which carries its dot), or ext appended.
String ChangeFileExt(StringView path, StringView ext);
bool FileExists(StringView path);
/// The path with every symbolic link, "." and ".." resolved, without a trailing separator
/// (except for "/" itself); empty when some part of it does not exist.
String RealPath(StringView path);
/// Whether realPath is realFolder or lies below it; both as RealPath gives them.
bool IsWithin(StringView realPath, StringView realFolder);
/// The full path of the running program.
String ProgramPath();

}  // namespace paths
