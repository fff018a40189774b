// UnifiedDiff: the text diff -u and git write, and the real patch program rebuilding the new bytes
// from it, for every line-end convention.
#include "app/UnifiedDiff.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>

#include "TempFolder.h"

namespace {

// Lines "1" to "count", with some of them replaced.
std::string Numbered(int count, const std::map<int, std::string>& replaced = {}) {
  std::string text;
  for (int n = 1; n <= count; ++n) {
    const auto found = replaced.find(n);
    text += (found == replaced.end() ? std::to_string(n) : found->second) + '\n';
  }
  return text;
}

// The old bytes patched with the diff by "patch -p1" in a folder of their own.
std::string Patched(const std::string& oldBytes, const std::string& diff, const std::string& path) {
  // patch -p1 strips the "a/" and "b/" before the names in the header, so the old file must sit at
  // path inside the folder. For "src/unit.pas" its folder has to exist first.
  TempFolder folder;
  std::filesystem::create_directories(folder.File(path).parent_path());
  folder.Write(path, oldBytes);
  folder.Write("change.diff", diff);
  // -f keeps patch from asking questions and -s keeps it quiet. --no-backup-if-mismatch leaves no
  // extra files, and </dev/null stops it from ever waiting on input.
  const std::string command = "cd '" + folder.Path().string() +
                              "' && patch -p1 -f -s --no-backup-if-mismatch -i change.diff </dev/null";
  // EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a value. A
  // failed patch still returns the file, and the caller's comparison then fails as well.
  EXPECT_EQ(std::system(command.c_str()), 0) << "patch (scripts/deps.sh all installs it) failed on\n" << diff;
  return folder.Read(path);
}

void ExpectPatchRebuilds(const std::string& oldBytes, const std::string& newBytes,
                         const std::string& path = "src/unit.pas") {
  const std::string diff = UnifiedDiff(oldBytes, newBytes, path);
  // Equal bytes give an empty diff, so every caller must pass differing bytes.
  ASSERT_FALSE(diff.empty());
  EXPECT_EQ(Patched(oldBytes, diff, path), newBytes) << diff;
}

TEST(UnifiedDiff, Text) {
  const std::string header = "--- a/x.pas\n+++ b/x.pas\n";
  struct Case {
    const char* name;
    std::string oldBytes, newBytes, expected;
  } cases[] = {
      {"equal texts have no diff", "a\n", "a\n", ""},
      {"a range of one line has no count", "a\n", "b\n", header + "@@ -1 +1 @@\n-a\n+b\n"},
      {"an insertion", "a\nb\n", "a\nx\nb\n", header + "@@ -1,2 +1,3 @@\n a\n+x\n b\n"},
      {"empty old file", "", "a\nb\n", header + "@@ -0,0 +1,2 @@\n+a\n+b\n"},
      {"empty new file", "a\nb\n", "", header + "@@ -1,2 +0,0 @@\n-a\n-b\n"},
      {"last lines without end", "a\nb", "a\nc",
       header + "@@ -1,2 +1,2 @@\n a\n-b\n\\ No newline at end of file\n+c\n\\ No newline at end of file\n"},
      {"end added to the last line", "a", "a\n",
       header + "@@ -1 +1 @@\n-a\n\\ No newline at end of file\n+a\n"},
      {"context without end", "a\nb", "A\nb",
       header + "@@ -1,2 +1,2 @@\n-a\n+A\n b\n\\ No newline at end of file\n"},
      {"lines keep their CR LF", "a\r\nb\r\n", "a\r\nB\r\n", header + "@@ -1,2 +1,2 @@\n a\r\n-b\r\n+B\r\n"},
      {"three lines of context", Numbered(9), Numbered(9, {{5, "five"}}),
       header + "@@ -2,7 +2,7 @@\n 2\n 3\n 4\n-5\n+five\n 6\n 7\n 8\n"},
      {"changes six lines apart share a hunk", Numbered(10), Numbered(10, {{2, "two"}, {9, "nine"}}),
       header + "@@ -1,10 +1,10 @@\n 1\n-2\n+two\n 3\n 4\n 5\n 6\n 7\n 8\n-9\n+nine\n 10\n"},
      {"changes seven lines apart do not", Numbered(12), Numbered(12, {{2, "two"}, {10, "ten"}}),
       header +
           "@@ -1,5 +1,5 @@\n 1\n-2\n+two\n 3\n 4\n 5\n@@ -7,6 +7,6 @@\n 7\n 8\n 9\n-10\n+ten\n 11\n 12\n"},
  };
  // The path is passed as "x.pas", and the header above shows it with its "a/" and "b/" prefixes.
  for (const Case& c : cases) EXPECT_EQ(UnifiedDiff(c.oldBytes, c.newBytes, "x.pas"), c.expected) << c.name;
}

// A name with a space gets a tab after it, because patch reads a name up to the tab. A name with a
// quote or a tab is written quoted, with C escapes and the prefix inside the quotes.
TEST(UnifiedDiff, FileNamesAsPatchReadsThem) {
  struct Case {
    const char* path;
    const char* header;
  } cases[] = {
      {"src/a.pas", "--- a/src/a.pas\n+++ b/src/a.pas\n"},
      {"my unit.pas", "--- a/my unit.pas\t\n+++ b/my unit.pas\t\n"},  // the tab ends the name
      {"say \"hi\".pas", "--- \"a/say \\\"hi\\\".pas\"\n+++ \"b/say \\\"hi\\\".pas\"\n"},
      {"tab\there.pas", "--- \"a/tab\\there.pas\"\n+++ \"b/tab\\there.pas\"\n"},
  };
  for (const Case& c : cases) {
    const std::string diff = UnifiedDiff("a\n", "b\n", c.path);
    // Everything before the first "@@" is the two header lines.
    EXPECT_EQ(diff.substr(0, diff.find("@@")), c.header) << c.path;
    EXPECT_EQ(Patched("a\n", diff, c.path), "b\n") << c.path;
  }
}

TEST(UnifiedDiff, ColourForATerminal) {
  EXPECT_EQ(UnifiedDiff("a\nb\r\n", "a\nB\r\n", "x.pas", tDiffColour::Ansi),
            "\x1b[1m--- a/x.pas\x1b[m\n"
            "\x1b[1m+++ b/x.pas\x1b[m\n"
            "\x1b[36m@@ -1,2 +1,2 @@\x1b[m\n"
            " a\n"
            "\x1b[31m-b\x1b[m\r\n"
            "\x1b[32m+B\x1b[m\r\n");
  EXPECT_EQ(UnifiedDiff("a", "b", "x.pas", tDiffColour::Ansi),
            "\x1b[1m--- a/x.pas\x1b[m\n"
            "\x1b[1m+++ b/x.pas\x1b[m\n"
            "\x1b[36m@@ -1 +1 @@\x1b[m\n"
            "\x1b[31m-a\x1b[m\n\\ No newline at end of file\n"
            "\x1b[32m+b\x1b[m\n\\ No newline at end of file\n");
}

// With CR alone there is no LF, so the whole text is one line, and the diff replaces that single
// line.
TEST(UnifiedDiff, PatchRebuildsTheNewBytes) {
  struct Case {
    const char* name;
    std::string oldBytes, newBytes;
  } cases[] = {
      {"LF", "a\nb\nc\n", "a\nB\nc\n"},
      {"CR LF", "a\r\nb\r\nc\r\n", "a\r\nB\r\nc\r\nd\r\n"},
      {"CR alone: one line to patch", "a\rb\rc\r", "a\rB\rc\r"},
      {"line ends changed", "a\r\nb\r\n", "a\nb\n"},
      {"last line without end", "a\nb", "a\nc"},
      {"end added", "a\nb", "a\nb\n"},
      {"end removed", "a\nb\n", "a\nb"},
      {"empty old file", "", "a\nb\n"},
      {"empty new file", "a\nb\n", ""},
      {"change at the start", Numbered(20), Numbered(20, {{1, "one"}})},
      {"change at the end", Numbered(20), Numbered(20, {{20, "twenty"}})},
      {"many hunks", Numbered(100),
       Numbered(100, {{1, "x"}, {15, "y"}, {40, "z\nzz"}, {70, ""}, {100, "w"}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectPatchRebuilds(c.oldBytes, c.newBytes);
  }
}

TEST(UnifiedDiff, PatchRebuildsRandomEdits) {
  // A fixed seed makes every run make the same edits.
  std::mt19937 random(1234);
  // below(n) draws from 0 to n-1, so n must not be zero. The list starts with 40 lines and loses
  // at most six.
  const auto below = [&random](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random); };
  const char* const ends[] = {"\n", "\r\n"};
  for (int round = 0; round < 24; ++round) {
    const std::string end = ends[round % 2];
    std::vector<std::string> lines;
    // Every seventh line is empty, and the others repeat five texts. Many lines are therefore
    // equal, so the diff must choose between many ways to match them.
    for (int n = 0; n < 40; ++n)
      lines.push_back(n % 7 == 0 ? end : "x := " + std::to_string(n % 5) + ';' + end);
    std::string oldBytes;
    for (const std::string& line : lines) oldBytes += line;
    for (size_t edits = 1 + below(6); edits > 0; --edits) {
      // at is always inside the current list, so insert and erase stay in range.
      const size_t at = below(lines.size());
      switch (below(3)) {
        case 0:
          lines[at] = "  " + lines[at];
          break;
        case 1:
          lines.insert(lines.begin() + at, "begin" + end);
          break;
        default:
          lines.erase(lines.begin() + at);
      }
    }
    std::string newBytes;
    for (const std::string& line : lines) newBytes += line;
    // The resize is safe because the last line is never empty: every line ends with end.
    if (round % 3 == 0) newBytes.resize(newBytes.size() - end.size());  // the last line without end
    // Edits can cancel out, for example when a line is deleted where "begin" was just inserted.
    // Equal bytes give no diff, so those rounds are skipped.
    if (newBytes == oldBytes) continue;
    SCOPED_TRACE("round " + std::to_string(round));
    ExpectPatchRebuilds(oldBytes, newBytes);
  }
}

}  // namespace
