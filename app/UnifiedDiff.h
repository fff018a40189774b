// The unified diff that --diff prints for a file, as "diff -u" and git print it: "--- a/PATH",
// "+++ b/PATH", then hunks of changed lines with three lines of context, close hunks merged.
// A line is the bytes up to and including its LF, so the lines of a CR LF file keep their CR and
// "patch -p1" rebuilds the new bytes exactly. A file whose lines end in CR alone is, to diff and
// patch alike, one line without an end; its diff replaces that line whole.
#pragma once

#include <string>
#include <string_view>

enum class tDiffColour {
  Plain,
  Ansi,  ///< for a terminal: the header bold, removed lines red, added green, hunk ranges cyan
};

/// The diff from oldBytes to newBytes; empty when they are equal. path names the file relative
/// to the folder patch runs in, with '/' between folders.
std::string UnifiedDiff(std::string_view oldBytes, std::string_view newBytes, const std::string& path,
                        tDiffColour colour = tDiffColour::Plain);
