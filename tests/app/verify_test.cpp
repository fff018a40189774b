// Results are checked before they are written: a rule set that would change a program has its
// file refused, with where and which rules; --verify-stable also catches a style whose second run
// changes its own result.
#include <gtest/gtest.h>

#include <string>

#include "app/Talvex.h"
#include "rules/RuleText.h"

namespace {

// A tab stop before every ".": the writer pads the line with blanks up to the column, which
// splits a real number.
std::string SplittingRules() { return RuleText({{"Global", 2, {{"Other", ".", "Tabstop_Before", 20}}}}); }

const char kSource[] = "x := 1.5;\ny := a.b;\n";

TEST(VerifiedResults, AResultThatWouldChangeTheProgramIsNeverUsed) {
  TempFolder work;
  work.Write("split.tvx", SplittingRules());
  const std::string message =
      "talvex: a.pas:1:6: the result would change the program here (\"1.5\" became \"1\"), after rule 1 of "
      "section \"Global\" (ra_Tabstop_Before 20); nothing was written\n";
  struct Case {
    const char* arguments;
    int exitCode;
  };
  const Case cases[] = {{"a.pas", 1}, {"--stdout a.pas", 1}, {"--check a.pas", 2}, {"--diff a.pas", 2}};
  for (const Case& c : cases) {
    work.Write("a.pas", kSource);
    const RunResult r = RunTalvex(work, std::string("--rules split.tvx ") + c.arguments);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.arguments;
    EXPECT_EQ(r.out, "") << c.arguments;
    EXPECT_EQ(r.err, message) << c.arguments;
    EXPECT_EQ(work.Read("a.pas"), kSource) << c.arguments;
    EXPECT_FALSE(work.Exists("a.pas.bak")) << c.arguments;
  }
  // For speed measurements only: the check can be turned off.
  const RunResult r = RunTalvex(work, "--rules split.tvx --no-verify --stdout a.pas");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out.rfind("x := 1 ", 0), 0u) << r.out;
  EXPECT_NE(r.out.find(" .5;\n"), std::string::npos) << r.out;
}

TEST(VerifiedResults, VerifyStableReportsAStyleThatChangesItsOwnResult) {
  TempFolder work;
  // A space after "=" then a line end before "b": the first run leaves "a= " before the line end,
  // and the second run finds that blank.
  work.Write("unstable.tvx", RuleText({{"Global", 2, {{"Maths_Symbol", "=", "Space_After", 1, false},
                                                      {"Name_Or_Label", "b", "Line_Before", 1}}}}));
  work.Write("a.pas", "c := 1;\na=b\n");
  work.Write("ok.pas", "c := 1;\n");
  RunResult r = RunTalvex(work, "--rules unstable.tvx --check --verify-stable a.pas ok.pas");
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.err, "talvex: a.pas: a second run would change the result again (line 2); the style is not stable here\n");
  r = RunTalvex(work, "--rules unstable.tvx --check a.pas");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, "a.pas\n");
}

}  // namespace

namespace {

// The rules still see a fenced-off region, so what follows it is formatted as if it had been
// formatted too; the file is written only where formatting changed something outside it.
TEST(FormatOffRegions, AreWrittenAsReadAndTheRulesGoOnAfterThem) {
  TempFolder work;
  work.Write("indent.tvx", RuleText({{"Global", 2,
                                      {{"Name_Or_Label", "begin", "Change_Indent_After", 1},
                                       {"Name_Or_Label", "end", "Change_Indent_Before", -1},
                                       {"Maths_Symbol", ":=", "Space_Before", 1, false},
                                       {"Maths_Symbol", ":=", "Space_After", 1}}}}));
  const std::string source =
      "begin\r\nx:=1;\r\n{ talvex: off }\r\nM := [ 1, 0,\r\n       0, 1 ];\r\n  begin\r\n"
      "(* talvex: on *)\r\ny:=2;\r\nend;\r\nend;\r\n";
  work.Write("a.pas", source);
  RunResult r = RunTalvex(work, "--rules indent.tvx a.pas");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(work.Read("a.pas"),
            "begin\r\n  x := 1;\r\n  { talvex: off }\r\nM := [ 1, 0,\r\n       0, 1 ];\r\n  begin\r\n"
            "(* talvex: on *)\r\n    y := 2;\r\n  end;\r\nend;\r\n");
  EXPECT_EQ(work.Read("a.pas.bak"), source);
  // Formatted once, a file whose only unformatted text is fenced off is left alone.
  r = RunTalvex(work, "--rules indent.tvx --check --verify-stable a.pas");
  EXPECT_EQ(r.exitCode, 0) << r.err << r.out;
}

}  // namespace
