// Files whose names come from text the user may not have written (pragmas in a source file):
// only regular files of a bounded size are read, a FIFO or a device is never waited on or read,
// and nothing is written through a symbolic link. Writing replaces the file through a temporary
// file beside it, so a hard link elsewhere keeps the old bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/Strings.h"

namespace regularfile {

/// What was found at a path. Only kRegular is read or written.
enum class tKind { kRegular, kMissing, kLink, kOther, kTooLarge };

/// Reads the regular file at path when it holds at most maxBytes. A symbolic link as the last
/// part of path is not followed. Throws TalvexError naming the file when it cannot be read.
tKind Read(const String& path, size_t maxBytes, std::string& bytes);

/// Creates or replaces the regular file at path, keeping its permission bits. A symbolic link
/// or any other kind of file there is left alone. Throws TalvexError naming the file on failure.
tKind Write(const String& path, std::string_view bytes);

}  // namespace regularfile
