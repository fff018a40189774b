// The built talvex program on files in a temporary folder: the backup, the result, errors,
// encodings and the informational options.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "TempFolder.h"
#include "app/Talvex.h"

namespace {

// The default rule file has no rules, so the changes come only from fixed handling: leading
// indentation goes, trailing spaces stay, a missing final line end is added, and the backup holds
// the exact original bytes.
TEST(CommandLine, ReformatsInPlaceKeepingTheLineEndsAndTheOldBytesInTheBackup) {
  struct Case {
    const char* name;
    std::string source;
    std::string expected;
  };
  // "the first line end decides": the first line ends in CR LF, so the lines that end in a lone LF
  // or a lone CR also get CR LF.
  const Case cases[] = {
      {"LF", "unit Unit1;\n  begin\n\tx :=  1;  \nend.\n", "unit Unit1;\nbegin\nx :=  1;  \nend.\n"},
      {"CR LF", "unit Unit1;\r\n  begin\r\nend.\r\n", "unit Unit1;\r\nbegin\r\nend.\r\n"},
      {"CR", "unit Unit1;\r  begin\rend.", "unit Unit1;\rbegin\rend.\r"},
      {"the first line end decides", "  a\r\n  b\n c\r", "a\r\nb\r\nc\r\n"},
      {"no line end at all: LF", "   x", "x\n"},
      {"Windows-1252 beyond ASCII", "  s := '\x80\x81\x8D\x8F\x90\x9D\xA0\xE9\xFF';\r\n",
       "s := '\x80\x81\x8D\x8F\x90\x9D\xA0\xE9\xFF';\r\n"},
  };
  // A fresh folder for each case, so no backup is left over from an earlier case.
  for (const Case& c : cases) {
    TempFolder folder;
    folder.Write("Unit1.pas", c.source);
    // RunTalvex shares one program copy among all tests that use it.
    const RunResult r = RunTalvex(folder, "Unit1.pas");
    EXPECT_EQ(r.exitCode, 0) << c.name << ": " << r.err;
    EXPECT_EQ(r.out, "") << c.name;
    EXPECT_EQ(r.err, "") << c.name;
    EXPECT_EQ(folder.Read("Unit1.pas"), c.expected) << c.name;
    EXPECT_EQ(folder.Read("Unit1.pas.bak"), c.source) << c.name;
  }
}

// An existing backup is overwritten with the source's current bytes, not kept.
TEST(CommandLine, ReplacesAnEarlierBackup) {
  TempFolder folder;
  folder.Write("a.pas", " x");
  folder.Write("a.pas.bak", "old backup");
  EXPECT_EQ(RunTalvex(folder, "a.pas").exitCode, 0);
  EXPECT_EQ(folder.Read("a.pas.bak"), " x");
  EXPECT_EQ(folder.Read("a.pas"), "x\n");
}

TEST(CommandLine, AFileThatIsAlreadyFormattedIsNotTouched) {
  TempFolder folder;
  for (const char* name : {"a.pas", "e.pas"}) {
    // a.pas is already formatted with CR LF ends and e.pas is empty; both are dated a day back, so
    // any rewrite would show as a newer time.
    folder.Write(name, name[0] == 'a' ? "x;\r\ny;\r\n" : "");
    std::filesystem::last_write_time(folder.File(name), std::filesystem::file_time_type::clock::now() -
                                                             std::chrono::hours(24));
  }
  const auto before = std::filesystem::last_write_time(folder.File("a.pas"));
  const RunResult r = RunTalvex(folder, "a.pas e.pas");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  // The unchanged time and the absence of .bak files show that neither file was rewritten; the
  // empty file also gains no line end.
  EXPECT_EQ(std::filesystem::last_write_time(folder.File("a.pas")), before);
  EXPECT_EQ(folder.Names(), (std::set<std::string>{"a.pas", "e.pas"}));
  EXPECT_EQ(folder.Read("e.pas"), "");
}

TEST(CommandLine, EveryFileArgumentIsFormatted) {
  TempFolder folder;
  folder.Write("a.pas", " a");
  folder.Write("b.inc", " b");
  const RunResult r = RunTalvex(folder, "a.pas b.inc");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(folder.Read("a.pas"), "a\n");
  EXPECT_EQ(folder.Read("b.inc"), "b\n");
}

// A missing file makes the exit code 1 but does not stop the run.
TEST(CommandLine, MissingFileIsAnErrorThatChangesNothing) {
  TempFolder folder;
  folder.Write("other.pas", "  keep");
  const RunResult r = RunTalvex(folder, "missing.pas other.pas");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "talvex: missing.pas: No such file or directory\n");
  // The other file is still formatted.
  EXPECT_EQ(folder.Names(), (std::set<std::string>{"other.pas", "other.pas.bak"}));
  EXPECT_EQ(folder.Read("other.pas"), "keep\n");
}

TEST(CommandLine, AFolderWithoutSourcesIsWorthAWarningOnly) {
  // So that "talvex --check ." passes in a project whose sources are all ignored.
  TempFolder folder;
  // A folder is searched rather than read, even when its name ends in .pas; finding no sources in
  // it only warns and keeps exit code 0.
  std::filesystem::create_directory(folder.File("sub.pas"));
  const RunResult r = RunTalvex(folder, "--check sub.pas");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.err, "talvex: warning: sub.pas: no Pascal sources found\n");
  // The shell passes '' as an empty argument, which gets its own error message.
  EXPECT_EQ(RunTalvex(folder, "''").err, "talvex: \"\": an empty path names no file\n");
}

TEST(CommandLine, Utf8InputWithByteOrderMarkStaysUtf8) {
  // Written in Windows-1252 instead, the string's bytes would mean something else to a compiler
  // that reads the mark.
  TempFolder folder;
  // With a UTF-8 byte-order mark, the mark and every byte after it stay as they were; only the
  // indentation is removed.
  folder.Write("u.pas", "\xEF\xBB\xBF  s := 'caf\xC3\xA9';\n");
  EXPECT_EQ(RunTalvex(folder, "u.pas").exitCode, 0);
  EXPECT_EQ(folder.Read("u.pas"), "\xEF\xBB\xBFs := 'caf\xC3\xA9';\n");
  EXPECT_EQ(folder.Read("u.pas.bak"), "\xEF\xBB\xBF  s := 'caf\xC3\xA9';\n");
}

TEST(CommandLine, Utf16InputIsWrittenBackInTheEightBitCodePage) {
  TempFolder folder;
  // "  Grüße" and "\tend" in UTF-16 little endian with a byte-order mark, LF line ends.
  const char bytes[] = "\xFF\xFE \0 \0G\0r\0\xFC\0\xDF\0" "e\0\n\0\t\0e\0n\0d\0";
  // Taking sizeof minus one keeps the embedded zero bytes and drops the literal's own terminator,
  // whereas building from a char pointer would stop at the first zero.
  const std::string utf16(bytes, sizeof bytes - 1);
  folder.Write("u.pas", utf16);
  EXPECT_EQ(RunTalvex(folder, "u.pas").exitCode, 0);
  // The literal is split after the last hex escape so that "e" is not read as part of it; the
  // result has no mark and one byte per character, while the backup keeps the UTF-16 bytes.
  EXPECT_EQ(folder.Read("u.pas"), "Gr\xFC\xDF" "e\nend\n");
  EXPECT_EQ(folder.Read("u.pas.bak"), utf16);
}

TEST(CommandLine, CommentContinuationLinesKeepTheirIndentation) {
  TempFolder folder;
  folder.Write("c.pas", "  x; { note\n     more }\n    y;\n");
  EXPECT_EQ(RunTalvex(folder, "c.pas").exitCode, 0);
  // The code lines lose their indentation, but the comment's continuation line keeps its five
  // spaces.
  EXPECT_EQ(folder.Read("c.pas"), "x; { note\n     more }\ny;\n");
}

TEST(CommandLine, LargeFileTakesTheSameRoad) {
  // Large files run in a restarted process with other memory settings; the result is the same.
  TempFolder folder;
  std::string text, expected;
  // 3u << 19 is 1,572,864 bytes; the loop stops at the first line that brings the text to or past
  // that size.
  for (int i = 0; text.size() < (3u << 19); ++i) {
    text += "    x" + std::to_string(i) + " := 'a''b'; { c\n  d }\n";
    expected += "x" + std::to_string(i) + " := 'a''b'; { c\n  d }\n";
  }
  folder.Write("big.pas", text);
  const RunResult r = RunTalvex(folder, "big.pas");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "");
  // EXPECT_TRUE with == keeps a failure from printing megabytes of text.
  EXPECT_TRUE(folder.Read("big.pas") == expected);
  EXPECT_TRUE(folder.Read("big.pas.bak") == text);
}

TEST(CommandLine, HelpAndVersionGoToStandardOutput) {
  TempFolder folder;
  const RunResult help = RunTalvex(folder, "--help");
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("usage: talvex [options] PATH..."), std::string::npos) << help.out;
  EXPECT_NE(help.out.find("Exit status:"), std::string::npos) << help.out;
  EXPECT_EQ(help.err, "");
  const RunResult version = RunTalvex(folder, "--version");
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out.rfind("talvex ", 0), 0u);
  // The rfind check ensures out[7] is the character after "talvex "; it must be a digit.
  EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(version.out[7]))) << version.out;
  // RunTalvex removes its .in, .out and .err files, so neither option may leave anything behind.
  EXPECT_EQ(folder.Names(), std::set<std::string>{});
}

TEST(CommandLine, NoArgumentPrintsUsage) {
  TempFolder folder;
  const RunResult r = RunTalvex(folder, "");
  // With no arguments the usage goes to standard error, nothing goes to standard output, and the
  // exit code is 2.
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err.rfind("usage: talvex ", 0), 0u) << r.err;
}

}  // namespace
