// "talvex --lint-rules" and "talvex --canonical-rules", run as the built program on rule files
// written into a temporary folder.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "RuleSetTest.h"
#include "rules/RuleFileCheck.h"

namespace {

struct RunResult {
  int exitCode;
  std::string out, err;
};

// Runs talvex with the given argument text (already quoted for the shell) inside `folder`.
RunResult RunTalvex(const TempFolder& folder, const std::string& arguments) {
  const std::string command = "cd '" + folder.Path().string() + "' && '" TALVEX_BINARY "' " + arguments + " >'" +
                              folder.File(".out").string() + "' 2>'" + folder.File(".err").string() + "'";
  const int status = std::system(command.c_str());
  RunResult r{WIFEXITED(status) ? WEXITSTATUS(status) : -1, folder.Read(".out"), folder.Read(".err")};
  std::filesystem::remove(folder.File(".out"));
  std::filesystem::remove(folder.File(".err"));
  return r;
}

// Hand-written: short format, LF line ends, a comment, no "Max" lines, fields left out.
const char kHandWritten[] =
    "Beautifier File\n"
    "  Rule Blocks\n"
    "    Item( 0 )\n"
    "      Name = Global   // the global section\n"
    "      Rules\n"
    "        Item( 0 )\n"
    "          Rule Type = et_Other\n"
    "          Rule Value = ;\n"
    "          Rule Action = ra_Line_After\n"
    "          Rule Action Parm = 1\n"
    "        End Object\n"
    "      End ObjectArray\n"
    "    End Object\n"
    "  End ObjectArray\n"
    "End File\n";

const char kHandWrittenCanonical[] =
    "File Beautifier File\n"
    "  ObjectArray Rule Blocks\n"
    "    Max = 0\n"
    "    Object Item( 0 )\n"
    "      Name = Global\n"
    "      Unit Indent = 2\n"
    "      ObjectArray Rules\n"
    "        Max = 0\n"
    "        Object Item( 0 )\n"
    "          Rule Type = et_Other\n"
    "          Rule Value = ;\n"
    "          Rule Action = ra_Line_After\n"
    "          Rule Action Parm = 1\n"
    "          Stop if successful = TRUE\n"
    "        End Object\n"
    "      End ObjectArray\n"
    "    End Object\n"
    "  End ObjectArray\n"
    "  Memo Capitalisation\n"
    "  End Memo\n"
    "  Memo Comments\n"
    "  End Memo\n"
    "End File\n";

const char kDamaged[] =
    "File Beautifier File\n"                          // 1
    "  ObjectArray Rule Blocks\n"                     // 2
    "    Max = 1\n"                                   // 3
    "    Object Item( 0 )\n"                          // 4
    "      Name = Global\n"                           // 5
    "      Unit Indent = two\n"                       // 6
    "      ObjectArray Rules\n"                       // 7
    "        Max = 1\n"                               // 8
    "        Object Item( 0 )\n"                      // 9
    "          Rule Type = et_Name_Or_Labl\n"         // 10
    "          Rule Value = ab\\x*\\\n"               // 11
    "          Rule Action = ra_Enter_Subsection\n"   // 12
    "          Rule Action Parm = 1a\n"               // 13
    "          Rule Block = Item( 7 )\n"              // 14
    "        End Object\n"                            // 15
    "        Bogus = 3\n"                             // 16
    "        Object Item( 1 )\n"                      // 17
    "          Rule Type = et_Other\n"                // 18
    "          Rule Value( = 1\n"                     // 19
    "          Rule Action = ra_Nothing\n"            // 20
    "          Weird = 1\n"                           // 21
    "        End Object\n"                            // 22
    "      End ObjectArray\n"                         // 23
    "    End Object\n"                                // 24
    "    Object Item( 1 )\n"                          // 25
    "      Name = Body\n"                             // 26
    "      Unit Indent = 0\n"                         // 27
    "      ObjectArray Rules\n"                       // 28
    "      End ObjectArray\n"                         // 29
    "    End Object\n"                                // 30
    "  End ObjectArray\n"                             // 31
    "  Memo Capitalisation\n"                         // 32
    "    // Begin\n"                                  // 33
    "  End Memo\n"                                    // 34
    "  Memo Comments\n"                               // 35
    "  End Memo\n"                                    // 36
    "End File\n";                                     // 37

const char kDamagedProblems[] =
    "damaged.tvx:6: Unit Indent: 'two' is not a valid integer value\n"
    "damaged.tvx:10: Rule Type \"et_Name_Or_Labl\" names no token type\n"
    "damaged.tvx:11: Rule Value \"ab\\x*\\\": \"\\\" must be followed by \"\\\", \"*\" or \"?\"\n"
    "damaged.tvx:11: Rule Value \"ab\\x*\\\": \"\\\" missing following value\n"
    "damaged.tvx:13: Rule Action Parm: '1a' is not a valid integer value\n"
    "damaged.tvx:14: Rule Block \"Item( 7 )\" names no section\n"
    "damaged.tvx:16: Unexpected \"Bogus\"\n"
    "damaged.tvx:19: Syntax error\n"
    "damaged.tvx:20: Rule Action \"ra_Nothing\" names no action\n"
    "damaged.tvx:21: Unexpected \"Weird\"\n"
    "damaged.tvx:29: Warning - array size not specified. Will be calculated\n";

TEST(CanonicalRules, TheWorkedExamplesComeOutAsTheyAre) {
  TempFolder folder;
  for (const char* name : {"two-sections.tvx", "fresh.tvx"}) {
    folder.Write(name, DataFile(name));
    const RunResult r = RunTalvex(folder, std::string("--canonical-rules ") + name);
    EXPECT_EQ(r.exitCode, 0) << name << ": " << r.err;
    EXPECT_EQ(r.out, DataFile(name)) << name;
    EXPECT_EQ(r.err, "") << name;
  }
}

TEST(CanonicalRules, AHandWrittenFileComesOutAsTheWriterSavesIt) {
  TempFolder folder;
  folder.Write("hand.tvx", kHandWritten);
  const RunResult r = RunTalvex(folder, "--canonical-rules hand.tvx");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, CrLf(kHandWrittenCanonical));
}

TEST(CanonicalRules, AFileThatCannotBeReadAsARuleFileIsAnError) {
  TempFolder folder;
  folder.Write("settings.cfg", DataFile("example.cfg"));
  folder.Write("empty.tvx", "");
  folder.Write("bad-max.tvx", "File Beautifier File\n  ObjectArray Rule Blocks\n    Max = x\n");
  const struct {
    const char* file;
    const char* err;
  } cases[] = {
      {"missing.tvx", "talvex: missing.tvx: Cannot open file \"missing.tvx\". No such file or directory\n"},
      {"settings.cfg", "talvex: settings.cfg: Error - wrong file\n"},
      {"empty.tvx", "talvex: empty.tvx: Empty File\n"},
      {"bad-max.tvx", "talvex: bad-max.tvx: 'x' is not a valid integer value\n"},
  };
  for (const auto& c : cases) {
    const RunResult r = RunTalvex(folder, std::string("--canonical-rules ") + c.file);
    EXPECT_EQ(r.exitCode, 1) << c.file;
    EXPECT_EQ(r.out, "") << c.file;
    EXPECT_EQ(r.err, c.err) << c.file;
  }
}

TEST(LintRules, ACleanFileGivesNoOutput) {
  TempFolder folder;
  folder.Write("rules.tvx", DataFile("two-sections.tvx"));
  const RunResult r = RunTalvex(folder, "--lint-rules rules.tvx");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");
}

TEST(LintRules, WarningsAloneLeaveTheExitCodeZero) {
  TempFolder folder;
  folder.Write("hand.tvx", kHandWritten);
  const RunResult r = RunTalvex(folder, "--lint-rules hand.tvx");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out,
            "hand.tvx:1: Warning - Short format. May not be backwards compatible\n"
            "hand.tvx:12: Warning - array size not specified. Will be calculated\n"
            "hand.tvx:14: Warning - array size not specified. Will be calculated\n");
}

TEST(LintRules, EveryProblemOfADamagedFileWithItsLine) {
  TempFolder folder;
  folder.Write("damaged.tvx", CrLf(kDamaged));
  const RunResult r = RunTalvex(folder, "--lint-rules damaged.tvx");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, kDamagedProblems);
  EXPECT_EQ(r.err, "");
}

TEST(LintRules, FilesThatCannotBeRead) {
  TempFolder folder;
  folder.Write("settings.cfg", DataFile("example.cfg"));
  folder.Write("empty.tvx", "");
  folder.Write("bad-max.tvx", CrLf("File Beautifier File\n  ObjectArray Rule Blocks\n    Max = x\n"));
  const struct {
    const char* file;
    const char* out;
  } cases[] = {
      {"missing.tvx", "missing.tvx: Cannot open file \"missing.tvx\". No such file or directory\n"},
      {"settings.cfg", "settings.cfg:1: Error - wrong file\n"},
      {"empty.tvx", "empty.tvx:1: Empty File\n"},
      {"bad-max.tvx", "bad-max.tvx:3: 'x' is not a valid integer value\n"},
  };
  for (const auto& c : cases) {
    const RunResult r = RunTalvex(folder, std::string("--lint-rules ") + c.file);
    EXPECT_EQ(r.exitCode, 1) << c.file;
    EXPECT_EQ(r.out, c.out) << c.file;
  }
}

TEST(RuleFileCommands, AMissingFileArgumentIsAUsageError) {
  TempFolder folder;
  for (const char* option : {"--lint-rules", "--canonical-rules"}) {
    const RunResult r = RunTalvex(folder, option);
    EXPECT_EQ(r.exitCode, 2) << option;
    EXPECT_NE(r.err.find("usage:"), std::string::npos) << option;
  }
}

// The check of rule values looks at the whole value, also where a match would never reach.
TEST(LintRules, RuleValueEscapesAreCheckedThroughout) {
  const struct {
    const char16_t* value;
    StringList problems;
  } cases[] = {
      {u"\\\\\\*\\?*?", {}},
      {u"a\\", {String(rulematch::kMissingFollowingValue)}},
      {u"zz\\x", {String(rulematch::kMustBeFollowedBy)}},
      {u"\\a\\\\\\", {String(rulematch::kMustBeFollowedBy), String(rulematch::kMissingFollowingValue)}},
  };
  for (const auto& c : cases) EXPECT_EQ(RuleValueEscapeProblems(c.value), c.problems) << ToUtf8(c.value);
}

}  // namespace
