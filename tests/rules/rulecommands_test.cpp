// "talvex --lint-rules" and "talvex --canonical-rules", run as the built program on rule files
// written into a temporary folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "RuleSetTest.h"
#include "platform/TextFile.h"
#include "rules/RuleFileCheck.h"

namespace {

// exitCode is -1 when the process did not end through exit, for example when a signal stopped it,
// so such a run never matches an expected code.
struct RunResult {
  int exitCode;
  std::string out, err;
};

// Runs talvex with the given argument text (already quoted for the shell) inside `folder`.
RunResult RunTalvex(const TempFolder& folder, const std::string& arguments) {
  // The command changes into the folder first, so bare file names in the arguments resolve there.
  // TALVEX_BINARY is a string literal joined at compile time. Both streams go to files in the
  // folder because std::system returns only the status.
  const std::string command = "cd '" + folder.Path().string() + "' && '" TALVEX_BINARY "' " + arguments + " >'" +
                              folder.File(".out").string() + "' 2>'" + folder.File(".err").string() + "'";
  // std::system returns a wait status rather than the exit code, which is why the code is taken
  // through WIFEXITED and WEXITSTATUS.
  const int status = std::system(command.c_str());
  RunResult r{WIFEXITED(status) ? WEXITSTATUS(status) : -1, folder.Read(".out"), folder.Read(".err")};
  // The capture files are removed after reading, so the next run in the same folder writes fresh
  // ones and does not find earlier output.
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

// The hand-written file as --canonical-rules prints it, with CrLf applied before the comparison.
// It is in long format with Object, ObjectArray and File keywords. The comment is gone, and Max
// lines are added, 0 for a single item. The left-out Unit Indent 2 and Stop if successful TRUE are
// filled in, and empty Capitalisation and Comments memos are added.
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

// A long-format file with a fault on most lines. The trailing numbers are the line numbers that
// kDamagedProblems cites, and they hold after CrLf because only the line ends change.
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

// Each data file is already canonical, so the command must print it byte for byte, with an empty
// stderr. One folder serves all three because each file has its own name.
TEST(CanonicalRules, TheWorkedExamplesComeOutAsTheyAre) {
  TempFolder folder;
  for (const char* name : {"two-sections.tvx", "fresh.tvx", "second-edition.tvx"}) {
    folder.Write(name, DataFile(name));
    const RunResult r = RunTalvex(folder, std::string("--canonical-rules ") + name);
    EXPECT_EQ(r.exitCode, 0) << name << ": " << r.err;
    EXPECT_EQ(r.out, DataFile(name)) << name;
    EXPECT_EQ(r.err, "") << name;
  }
}

// A short-format file with LF line ends comes out in long format with CRLF line ends and every
// default written out, as kHandWrittenCanonical shows.
TEST(CanonicalRules, AHandWrittenFileComesOutAsTheWriterSavesIt) {
  TempFolder folder;
  folder.Write("hand.tvx", kHandWritten);
  const RunResult r = RunTalvex(folder, "--canonical-rules hand.tvx");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, CrLf(kHandWrittenCanonical));
}

// For --canonical-rules, a file that cannot be read as a rule file exits 1 with no stdout and one
// "talvex: " line on stderr. missing.tvx is never written. Only bad-max.tvx carries a line here,
// 3, where the reader met the non-number.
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
      {"bad-max.tvx", "talvex: bad-max.tvx:3: 'x' is not a valid integer value\n"},
  };
  for (const auto& c : cases) {
    const RunResult r = RunTalvex(folder, std::string("--canonical-rules ") + c.file);
    EXPECT_EQ(r.exitCode, 1) << c.file;
    EXPECT_EQ(r.out, "") << c.file;
    EXPECT_EQ(r.err, c.err) << c.file;
  }
}

// A clean file gives an empty stdout and stderr and exit code 0; lint prints problems only.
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

// Lint reports every problem of the file rather than stopping at the first, writes them all to
// stdout, and exits 1 because some are errors.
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

// Either option with no file after it exits 2 and prints a usage text on stderr; only the presence
// of "usage:" is checked.
TEST(RuleFileCommands, AMissingFileArgumentIsAUsageError) {
  TempFolder folder;
  for (const char* option : {"--lint-rules", "--canonical-rules"}) {
    const RunResult r = RunTalvex(folder, option);
    EXPECT_EQ(r.exitCode, 2) << option;
    EXPECT_NE(r.err.find("usage:"), std::string::npos) << option;
  }
}

// The worked example with some of its texts replaced, in order.
std::string Edited(std::initializer_list<std::pair<std::string, std::string>> edits) {
  // Each edit replaces only the first occurrence, and edits apply in order, so a later edit sees
  // the text the earlier ones left. A text that is not found fails the test but leaves the file
  // unchanged, and the later edits still apply.
  std::string text = DataFile("two-sections.tvx");
  for (const auto& [from, to] : edits) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
  }
  return text;
}

// What a run would refuse, or would read otherwise than the file says, lint tells with its
// line: an error when the run cannot do what the file asks, a warning when the file has a clear
// reading that its writer may not have meant. Line 13 of the example is its rule's parm.
TEST(LintRules, WhatARunWouldRefuseOrMisreadIsToldWithItsLine) {
  // Changing the example's ra_Enter_Subsection to one of these actions makes the parm be read:
  // ra_Space_Before is checked against the layout limit alone, ra_Change_Indent_Before as parm
  // times Unit Indent.
  const std::string space = "ra_Space_Before";
  const std::string indent = "ra_Change_Indent_Before";
  // The limit is inclusive, so -65536 passes and 65537 fails. 2147483648 is 2^31, one past the
  // largest 32-bit int, and fails as an integer before any limit is checked. 300 times 300 is
  // 90000 columns, beyond 65536. -65536 times 65536 is -4294967296, a product that the message
  // shows in full, beyond 32 bits.
  const struct {
    const char* name;
    std::string text;
    std::string out;
  } cases[] = {
      {"a parm beyond the layout limit",
       Edited({{"ra_Enter_Subsection", space}, {"Parm = 0", "Parm = 65537"}}),
       "x.tvx:13: Rule Action Parm 65537 is beyond the layout limit of 65536\n"},
      {"a parm at the layout limit", Edited({{"ra_Enter_Subsection", space}, {"Parm = 0", "Parm = -65536"}}), ""},
      {"more levels to leave than the layout limit",
       Edited({{"ra_Enter_Subsection", "ra_Exit_Subsection"}, {"Parm = 0", "Parm = 70000"}}),
       "x.tvx:13: Rule Action Parm 70000 is beyond the layout limit of 65536\n"},
      {"any parm of an action that ignores it", Edited({{"Parm = 0", "Parm = 2147483647"}}), ""},
      {"a parm of 2^31", Edited({{"Parm = 0", "Parm = 2147483648"}}),
       "x.tvx:13: Rule Action Parm: '2147483648' is not a valid integer value\n"},
      {"an empty unit indent", Edited({{"Unit Indent = 0", "Unit Indent ="}}),
       "x.tvx:21: Warning - Unit Indent is empty: it reads as 0\n"},
      {"a unit indent beyond the layout limit", Edited({{"Unit Indent = 0", "Unit Indent = -65537"}}),
       "x.tvx:21: Unit Indent -65537 is beyond the layout limit of 65536\n"},
      {"parm times unit indent beyond the layout limit",
       Edited({{"Unit Indent = 2", "Unit Indent = 300"}, {"ra_Enter_Subsection", indent}, {"Parm = 0", "Parm = 300"}}),
       "x.tvx:13: Rule Action Parm 300 times the Unit Indent 300 is 90000 columns, beyond the layout limit of "
       "65536\n"},
      {"parm times unit indent beyond 32 bits",
       Edited({{"Unit Indent = 2", "Unit Indent = 65536"}, {"ra_Enter_Subsection", "ra_New_Indent_After"},
               {"Parm = 0", "Parm = -65536"}}),
       "x.tvx:13: Rule Action Parm -65536 times the Unit Indent 65536 is -4294967296 columns, beyond the layout "
       "limit of 65536\n"},
      {"an empty parm of an action that reads it", Edited({{"ra_Enter_Subsection", space}, {"Parm = 0", "Parm ="}}),
       "x.tvx:13: Warning - Rule Action Parm is empty: it reads as 0\n"},
      {"an empty parm of an action that ignores it", Edited({{"Parm = 0", "Parm ="}}), ""},
      {"a property given twice in one rule",
       Edited({{"Rule Value = begin\r\n", "Rule Value = begin\r\n          Rule Value = end\r\n"}}),
       "x.tvx:12: Warning - \"Rule Value\" was given at line 11 already: this line's value replaces that one's\n"},
      {"a section given twice", Edited({{"Object Item( 1 )", "Object Item( 0 )"}}),
       "x.tvx:19: \"Object Item( 0 )\" was given at line 4 already: this block would be read into that one\n"},
      {"an item header whose bracket stays open", Edited({{"Object Item( 1 )", "Object Item( 1"}}),
       "x.tvx:19: Syntax error - \"(\" is not closed\n"},
      {"a Max far beyond the items", Edited({{"Max = 1", "Max = 2147483647"}}),
       "x.tvx:3: \"Max = 2147483647\" asks for more items than the file has\n"},
      {"a Max of 2^31", Edited({{"Max = 1", "Max = 2147483648"}}),
       "x.tvx:3: '2147483648' is not a valid integer value\n"},
      {"no section at all",
       CrLf("File Beautifier File\n  ObjectArray Rule Blocks\n    Max = -1\n  End ObjectArray\nEnd File\n"),
       "x.tvx:2: Rule Blocks holds no section: the global section (item 0) is missing\n"},
  };
  // Each case gets a fresh folder and the same file name, so every expected message starts with
  // "x.tvx:".
  for (const auto& c : cases) {
    TempFolder folder;
    folder.Write("x.tvx", c.text);
    const RunResult r = RunTalvex(folder, "--lint-rules x.tvx");
    EXPECT_EQ(r.out, c.out) << c.name;
    // The expected exit code follows from the expected output: an empty output, or one with ":
    // Warning - ", expects 0, and any other output expects 1.
    const bool error = !c.out.empty() && c.out.find(": Warning - ") == std::string::npos;
    EXPECT_EQ(r.exitCode, error ? 1 : 0) << c.name;
  }
}

// A rule file that would exhaust the program is refused with its line, whichever command reads it.
TEST(RuleFileCommands, RuleFilesThatWouldExhaustTheProgramAreRefused) {
  // Four inputs that a reader must refuse without hanging or exhausting memory: deep nesting, a
  // huge Max over a single item, a named pipe and /dev/zero.
  TempFolder folder;
  std::string deep = "File Beautifier File\n";
  for (int i = 0; i < 16000; ++i) deep += "Object Deeper\n";
  folder.Write("deep.tvx", deep);
  folder.Write("large.tvx", Edited({{"Max = 0", "Max = 1000000"}}));
  // A named pipe is expected to be refused as not a regular file; reading it would wait for a
  // writer that never comes.
  ASSERT_EQ(::mkfifo(folder.File("fifo.tvx").string().c_str(), 0600), 0);
  // The source file the --rules run would format; it must read unchanged after every refused rule
  // file.
  folder.Write("a.pas", "begin end.\n");
  const struct {
    const char* file;
    const char* problem;
  } cases[] = {
      {"deep.tvx", "deep.tvx:258: Blocks are nested more than 256 deep"},
      {"large.tvx", "large.tvx:8: \"Max = 1000000\" asks for more items than the file has"},
      {"fifo.tvx", "fifo.tvx: Cannot open file \"fifo.tvx\". It is not a regular file"},
      {"/dev/zero", "/dev/zero: Cannot open file \"/dev/zero\". It is not a regular file"},
  };
  for (const auto& c : cases) {
    const std::string file = c.file;
    const std::string problem = c.problem;
    RunResult r = RunTalvex(folder, "--lint-rules " + file);
    EXPECT_EQ(r.exitCode, 1) << file;
    // Only the last line of lint's output is compared. The search for a newline starts at size - 2
    // to skip the final one, so the substring begins after the line before it, or at 0 when npos +
    // 1 wraps for single-line output.
    EXPECT_EQ(r.out.substr(r.out.rfind('\n', r.out.size() - 2) + 1), problem + "\n") << file;

    r = RunTalvex(folder, "--canonical-rules " + file);
    // The large file reads without the items its Max asks for, so --canonical-rules succeeds even
    // though lint reports it.
    if (file == "large.tvx") {  // shown as read: without the items it asked for
      EXPECT_EQ(r.exitCode, 0) << file;
    } else {
      EXPECT_EQ(r.exitCode, 1) << file;
      EXPECT_EQ(r.err, "talvex: " + problem + "\n") << file;
    }

    // The rule file is refused before a.pas is touched, so its contents must stay as written.
    r = RunTalvex(folder, "--rules " + file + " a.pas");
    EXPECT_EQ(r.exitCode, 1) << file;
    EXPECT_EQ(folder.Read("a.pas"), "begin end.\n") << file;
    // The run names the first problem of the file.
    const std::string first = file == "deep.tvx" ? "deep.tvx:2: Unexpected \"Object Deeper\"" : problem;
    EXPECT_EQ(r.err, "talvex: " + first + "\n") << file;
  }
}

// Every rule file the product ships or tests with reads without an error (warnings are allowed
// where a file means to show them).
TEST(LintRules, TheShippedAndTestedRuleFilesHaveNoError) {
  // The two shipped files plus every .tvx found under tests at any depth. The size check needs at
  // least three test files, so a wrong path cannot pass with an empty scan.
  std::vector<std::filesystem::path> files = {TALVEX_SOURCE_DIR "/rules/default/TalvexBeautifier.tvx",
                                              TALVEX_SOURCE_DIR "/bench/bench-rules.tvx"};
  for (const auto& entry : std::filesystem::recursive_directory_iterator(TALVEX_SOURCE_DIR "/tests"))
    if (entry.path().extension() == ".tvx") files.push_back(entry.path());
  ASSERT_GT(files.size(), 4u);
  for (const std::filesystem::path& file : files) {
    // The loader is called directly. Loaded() is false only on an error, so warnings pass.
    // FirstError may be null, and then the failure text is empty.
    const tRuleFileLoad load = LoadRuleFile(FromUtf8(file.string()));
    EXPECT_TRUE(load.Loaded()) << file << ": " << (load.FirstError() ? ToUtf8(load.FirstError()->Message) : "");
  }
}

// A copy of the shipped style cut short anywhere is refused with its name and a line, or is the
// whole style (cut after its last line), which formats.
TEST(RuleFileCommands, ATruncatedStyleIsRefusedWithItsLine) {
  // Cuts at fixed fractions of the file plus two near the end. The file ends in CRLF, so size - 2
  // removes only the last line end, while size - 4 also cuts into the text of the last line.
  const std::string style = textfile::ReadBytes(FromUtf8(TALVEX_SOURCE_DIR "/rules/default/TalvexBeautifier.tvx"));
  const size_t size = style.size();
  const size_t cuts[] = {size / 50,      size * 7 / 50,  size * 10 / 50, size * 19 / 50,
                         size * 33 / 50, size * 49 / 50, size - 4,       size - 2};
  TempFolder folder;
  folder.Write("a.pas", "begin end.\n");
  // The run must write exactly one stderr line of the form "talvex: cut.tvx:N: message", where N
  // is any line number.
  const std::regex refused("talvex: cut\\.tvx:[0-9]+: [^\n]+\n");
  for (const size_t cut : cuts) {
    folder.Write("cut.tvx", style.substr(0, cut));
    const RunResult lint = RunTalvex(folder, "--lint-rules cut.tvx");
    const RunResult run = RunTalvex(folder, "--rules cut.tvx --stdout a.pas");
    if (cut == size - 2) {  // only the last line end is gone
      EXPECT_EQ(lint.out, "") << cut;
      EXPECT_EQ(run.exitCode, 0) << cut << ": " << run.err;
      continue;
    }
    // A refused style writes nothing formatted to stdout and exits 1.
    EXPECT_EQ(run.exitCode, 1) << cut;
    EXPECT_EQ(run.out, "") << cut;
    EXPECT_TRUE(std::regex_match(run.err, refused)) << cut << ": " << run.err;
    EXPECT_EQ(lint.exitCode, 1) << cut;
    // Every problem once, however many blocks the cut leaves open.
    std::set<std::string> seen;
    std::istringstream lines(lint.out);
    // std::set::insert returns false in .second for a line seen before, so any repeated problem
    // line fails the check.
    for (std::string line; std::getline(lines, line);) EXPECT_TRUE(seen.insert(line).second) << cut << ": " << line;
  }
}

// The check of rule values looks at the whole value, also where a match would never reach.
TEST(LintRules, RuleValueEscapesAreCheckedThroughout) {
  // RuleValueEscapeProblems returns one message per faulty escape, in order. In "\a\\\" the first
  // "\a" is a bad escape, "\\" is a good one, and the last backslash has nothing after it. The
  // first value uses all three escapes plus a plain "*" and "?", and gives none.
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
