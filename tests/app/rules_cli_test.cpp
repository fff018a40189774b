// talvex formatting by rules: the configuration beside the program, the default rule file,
// --rules, --stdout, standard input, --trace, errors that leave the source alone, and the
// private capitalisation list a pragma asks for.
#include <gtest/gtest.h>

#include <string>

#include "app/Talvex.h"
#include "rules/RuleText.h"

namespace {

// Spaces around ":=", a line break after ";".
std::string SpacingRules() {
  return RuleText({{"Global", 2, {{"Maths_Symbol", ":=", "Space_Before", 1, false},
                                  {"Maths_Symbol", ":=", "Space_After", 1},
                                  {"Other", ";", "Line_After", 1}}}});
}

const char kSource[] = "  x:=1;y:=2;\r\n";
const char kFormatted[] = "x := 1;\r\ny := 2;\r\n";

TEST(RulesCommandLine, ConfigurationBesideTheProgramNamesTheRuleFile) {
  TalvexProgram program;
  program.Folder().Write("talvex.cfg", "File Cfg\r\n  Rule File = spacing.tvx\r\nEnd File\r\n");
  program.Folder().Write("spacing.tvx", SpacingRules());
  TempFolder work;
  work.Write("a.pas", kSource);
  const RunResult r = program.Run(work, "a.pas");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(work.Read("a.pas"), kFormatted);
  EXPECT_EQ(work.Read("a.pas.bak"), kSource);
  EXPECT_FALSE(program.Folder().Exists("talvex.cfg.bak"));
}

TEST(RulesCommandLine, WithoutConfigurationTheDefaultRuleFileBesideTheProgramIsUsed) {
  TalvexProgram program;
  program.Folder().Write("TalvexBeautifier.tvx", SpacingRules());
  TempFolder work;
  work.Write("a.pas", kSource);
  EXPECT_EQ(program.Run(work, "a.pas").exitCode, 0);
  EXPECT_EQ(work.Read("a.pas"), kFormatted);
  // The command line never writes the configuration.
  EXPECT_FALSE(program.Folder().Exists("talvex.cfg"));
}

TEST(RulesCommandLine, RulesOptionStdoutAndStandardInput) {
  TempFolder work;
  work.Write("spacing.tvx", SpacingRules());
  work.Write("a.pas", kSource);
  RunResult r = RunTalvex(work, "--rules spacing.tvx --stdout a.pas");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, kFormatted);
  EXPECT_EQ(work.Read("a.pas"), kSource);
  EXPECT_FALSE(work.Exists("a.pas.bak"));

  r = RunTalvex(work, "--rules spacing.tvx -", kSource);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, kFormatted);
  EXPECT_FALSE(work.Exists("-.bak"));
}

TEST(RulesCommandLine, TraceReportsEveryRuleThatActs) {
  TempFolder work;
  work.Write("spacing.tvx", SpacingRules());
  work.Write("a.pas", "x:=1;\n");
  const RunResult r = RunTalvex(work, "--rules spacing.tvx --stdout --trace a.pas");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.err,
            "talvex: trace: 1:2 \":=\": section \"Global\", rule 1: ra_Space_Before 1\n"
            "talvex: trace: 1:2 \":=\": section \"Global\", rule 2: ra_Space_After 1\n"
            "talvex: trace: 1:5 \";\": section \"Global\", rule 3: ra_Line_After 1\n");
}

// A token that Dispatch Again sends round is traced once more, from the new top section; a rule
// with conditions on its neighbours names them.
TEST(RulesCommandLine, TraceMarksARuleThatActedOnATokenDispatchedAgain) {
  TempFolder work;
  work.Write("again.tvx", RuleText({{"Global", 2, {{"Name_Or_Label", "if", "Enter_Subsection", 0, true, "If"},
                                                   TestRule("Other", ";", "Line_After", 1)
                                                       .Previous("Name_Or_Label", "x y")
                                                       .Position("Last")}},
                                    {"If", 0, {TestRule("Other", ";", "Exit_While_Section", 0, true, "If").Again()}}}));
  work.Write("a.pas", "if x;\n");
  const RunResult r = RunTalvex(work, "--rules again.tvx --stdout --trace a.pas");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err,
            "talvex: trace: 1:1 \"if\": section \"Global\", rule 1: ra_Enter_Subsection 0\n"
            "talvex: trace: 1:5 \";\": section \"If\", rule 1: ra_Exit_While_Section 0\n"
            "talvex: trace: 1:5 \";\": section \"Global\", rule 2: ra_Line_After 1, if Previous Type = "
            "et_Name_Or_Label; Previous Value = x y; Line Position = lp_Last (again)\n");
}

// The command line refuses a rule file with a problem of the second edition's fields too.
TEST(RulesCommandLine, ARuleFileWithAnErrorInANewFieldIsRefused) {
  TempFolder work;
  work.Write("bad.tvx", RuleText({{"Global", 2, {TestRule("Name_Or_Label", "x", "Case", 7)}}}));
  work.Write("a.pas", kSource);
  const RunResult r = RunTalvex(work, "--rules bad.tvx a.pas");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("ra_Case takes 0 (the list), 1 (as written), 2 (upper case) or 3 (lower case)"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(work.Read("a.pas"), kSource);
}

TEST(RulesCommandLine, ErrorsLeaveTheSourceAsItWas) {
  TempFolder work;
  work.Write("bad.tvx", RuleText({{"Global", 2, {{"Other", ";", "Exit_Subsection", 1}}}}));
  work.Write("a.pas", kSource);
  RunResult r = RunTalvex(work, "--rules bad.tvx a.pas");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err, "talvex: a.pas: bad.tvx:9: List index out of bounds (-1)\n");
  EXPECT_EQ(work.Read("a.pas"), kSource);
  EXPECT_FALSE(work.Exists("a.pas.bak"));  // a backup goes with a written result only

  // A rule file that cannot be used is named once, and no file is formatted with it.
  work.Write("b.pas", kSource);
  r = RunTalvex(work, "--rules missing.tvx a.pas b.pas");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err, "talvex: missing.tvx: Cannot open file \"missing.tvx\". No such file or directory\n");
  EXPECT_EQ(work.Read("a.pas"), kSource);

  // What lint calls an error, the run refuses with the same words.
  work.Write("wide.tvx", RuleText({{"Global", 2, {{"Other", ";", "Space_After", 70000}}}}));
  r = RunTalvex(work, "--rules wide.tvx a.pas");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err, "talvex: wide.tvx:13: Rule Action Parm 70000 is beyond the layout limit of 65536\n");
  EXPECT_EQ(work.Read("a.pas"), kSource);

  work.Write("notrules.tvx", "unit NotRules;\r\n");
  r = RunTalvex(work, "--rules notrules.tvx a.pas");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err, "talvex: notrules.tvx: not a rule file (Error - wrong file)\n");

  r = RunTalvex(work, "--bogus a.pas");
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.err.rfind("talvex: The following argument was not expected: --bogus\n", 0), 0u) << r.err;
  EXPECT_EQ(work.Read("a.pas"), kSource);
  EXPECT_FALSE(work.Exists("a.pas.bak"));
}

TEST(RulesCommandLine, PrivatePragmaKeepsTheSourcesWordsBesideIt) {
  TempFolder work;
  work.Write("rules.tvx", RuleText({{"Global", 2, {}}}, {"Begin"}));
  work.Write("Unit1.pas", "{#private}\nbegin Zeta; alpha; ZETA; END\n");
  const RunResult r = RunTalvex(work, "--rules rules.tvx Unit1.pas");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(work.Read("Unit1.pas"), "{#private}\nBegin Zeta; alpha; Zeta; END\n");
  EXPECT_EQ(work.Read("Unit1.cap"), "alpha\r\nEND\r\nZeta\r\n");
}

}  // namespace
