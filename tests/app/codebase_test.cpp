// The built talvex program on small trees of sources: folders, modes and exit codes, the order of
// the output under -j, project rule files, ignore files, diffs that patch applies, and standard
// input standing for a path.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/Talvex.h"
#include "rules/RuleText.h"

namespace fs = std::filesystem;

namespace {

// Spaces around ":=", a line break after ";".
std::string SpacingRules() {
  return RuleText({{"Global", 2, {{"Maths_Symbol", ":=", "Space_Before", 1, false},
                                  {"Maths_Symbol", ":=", "Space_After", 1},
                                  {"Other", ";", "Line_After", 1}}}});
}

// A rule set that fails on every file with a ";" in it.
std::string FailingRules() { return RuleText({{"Global", 2, {{"Other", ";", "Exit_Subsection", 1}}}}); }

const char kUnformatted[] = "x:=1;y:=2;\n";
const char kFormatted[] = "x := 1;\ny := 2;\n";

void Write(const TempFolder& folder, const std::string& name, const std::string& bytes) {
  fs::create_directories(folder.File(name).parent_path());
  folder.Write(name, bytes);
}

// A project: its rule file at the top, two formatted and two unformatted sources in folders.
struct Project {
  Project() {
    Write(work, "talvex.tvx", SpacingRules());
    Write(work, "src/a.pas", kUnformatted);
    Write(work, "src/b.pas", kFormatted);
    Write(work, "src/sub/c.inc", kUnformatted);
    Write(work, "src/sub/d.pp", kFormatted);
    Write(work, "src/notes.txt", kUnformatted);
  }
  /// talvex run in the project's folder; beside the program, a rule file without rules.
  RunResult Run(const std::string& arguments, const std::string& input = "") const {
    return Program().Run(work, arguments, input);
  }
  static const TalvexProgram& Program() {
    static const TalvexProgram program;
    return program;
  }

  TempFolder work;
};

class CodeBase : public testing::Test {
 protected:
  RunResult Run(const std::string& arguments, const std::string& input = "") const {
    return project_.Run(arguments, input);
  }

  Project project_;
  const TempFolder& work_ = project_.work;
};

TEST(CodeBaseModes, ModesAndExitCodes) {
  struct Case {
    const char* name;
    std::string arguments;
    int exitCode;
    std::string out;
    bool written;  // src/a.pas and src/sub/c.inc formatted
  };
  const Case cases[] = {
      {"check lists what would change", "--check src", 1, "src/a.pas\nsrc/sub/c.inc\n", false},
      {"check, quiet", "--check -q src", 1, "", false},
      {"check of formatted files", "--check src/b.pas src/sub/d.pp", 0, "", false},
      {"a file given twice and found in a folder is formatted once", "--check src/a.pas src src/a.pas", 1,
       "src/a.pas\nsrc/sub/c.inc\n", false},
      {"stdout takes one file", "--stdout src", 2, "", false},
      {"standard input goes alone", "- src/a.pas", 2, "", false},
      {"check and diff exclude each other", "--check --diff src", 2, "", false},
      {"default: formats in place", "src", 0, "", true},
  };
  for (const Case& c : cases) {
    const Project fresh;
    const RunResult r = fresh.Run(c.arguments);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.name << "\n" << r.err;
    EXPECT_EQ(r.out, c.out) << c.name;
    EXPECT_EQ(fresh.work.Read("src/a.pas"), c.written ? kFormatted : kUnformatted) << c.name;
    EXPECT_EQ(fresh.work.Read("src/sub/c.inc"), c.written ? kFormatted : kUnformatted) << c.name;
    EXPECT_EQ(fresh.work.Read("src/notes.txt"), kUnformatted) << c.name;
    EXPECT_EQ(fresh.work.Exists("src/b.pas.bak"), false) << c.name;
    EXPECT_EQ(fresh.work.Exists("src/a.pas.bak"), c.written) << c.name;
  }
}

TEST_F(CodeBase, AFailedFileIsToldAndTheOthersStillRun) {
  Write(work_, "src/sub/talvex.tvx", FailingRules());
  RunResult r = Run("--check src");
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.out, "src/a.pas\n");
  // The project's rule file is named as the run found it, with the line of the failing rule.
  const std::string rules = (work_.Path() / "src/sub/talvex.tvx").string() + ":9: ";
  EXPECT_EQ(r.err,
            "talvex: src/sub/c.inc: " + rules + "List index out of bounds (-1)\n"
            "talvex: src/sub/d.pp: " + rules + "List index out of bounds (-1)\n");

  r = Run("src --no-backup");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(work_.Read("src/a.pas"), kFormatted);
  EXPECT_EQ(work_.Read("src/sub/c.inc"), kUnformatted);
  EXPECT_FALSE(work_.Exists("src/a.pas.bak"));
}

TEST_F(CodeBase, DiffAppliedWithPatchGivesTheFormattedFiles) {
  Write(work_, "src/crlf.pas", "x:=1;\r\ny:=2;\r\n");
  const RunResult r = Run("--diff --color=never src");
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_NE(r.out.find("--- a/src/a.pas\n+++ b/src/a.pas\n"), std::string::npos) << r.out;
  EXPECT_EQ(work_.Read("src/a.pas"), kUnformatted);
  work_.Write("changes.diff", r.out);
  const std::string patch = "cd '" + work_.Path().string() + "' && patch -s -p1 < changes.diff";
  ASSERT_EQ(std::system(patch.c_str()), 0);
  EXPECT_EQ(work_.Read("src/a.pas"), kFormatted);
  EXPECT_EQ(work_.Read("src/sub/c.inc"), kFormatted);
  EXPECT_EQ(work_.Read("src/crlf.pas"), "x := 1;\r\ny := 2;\r\n");
  EXPECT_EQ(Run("--check src").exitCode, 0);
}

TEST_F(CodeBase, TheNearestProjectRuleFileFormatsAFile) {
  // The program's own default rule file has no rules; the project's does.
  Write(work_, "src/sub/deep/e.pas", kUnformatted);
  RunResult r = Run("--which-rules src/sub/deep/e.pas");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, (work_.Path() / "talvex.tvx").string() +
                       "\n  the project's rule file: the nearest talvex.tvx to src/sub/deep/e.pas, in its folder or above\n");
  EXPECT_EQ(Run("src/sub/deep/e.pas").exitCode, 0);
  EXPECT_EQ(work_.Read("src/sub/deep/e.pas"), kFormatted);

  // --rules goes over the project's file.
  Write(work_, "none.tvx", RuleText({{"Global", 2, {}}}));
  Write(work_, "src/sub/deep/e.pas", kUnformatted);
  r = Run("--rules none.tvx --which-rules src/sub/deep/e.pas");
  EXPECT_EQ(r.out, "none.tvx\n  given with --rules\n");
  EXPECT_EQ(Run("--rules none.tvx --check src/sub/deep/e.pas").exitCode, 0);
}

TEST_F(CodeBase, StandardInputStandsForTheGivenPath) {
  RunResult r = Run("- --stdin-filepath src/sub/new.pas", kUnformatted);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, kFormatted);
  // Outside the project the program's own rule file, which has no rules, applies.
  TempFolder elsewhere;
  r = Project::Program().Run(elsewhere, "- --stdin-filepath x.pas", kUnformatted);
  EXPECT_EQ(r.out, kUnformatted);
  r = Run("--check - --stdin-filepath src/x.pas", kUnformatted);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, "src/x.pas\n");
  r = Run("--diff - --stdin-filepath ./src/x.pas", kUnformatted);
  EXPECT_EQ(r.out.rfind("--- a/src/x.pas\n+++ b/src/x.pas\n", 0), 0u) << r.out;
  // A path outside the current folder is named from the root, as git names it.
  const std::string outside = (elsewhere.Path() / "y.pas").string();
  r = Run("--rules talvex.tvx --diff - --stdin-filepath " + outside, kUnformatted);
  EXPECT_EQ(r.out.rfind("--- a" + outside + "\n+++ b" + outside + "\n", 0), 0u) << r.out;
}

TEST_F(CodeBase, PathsFromAList) {
  RunResult r = Run("--check --files-from -", "src/sub/c.inc\n\nsrc/b.pas\r\nsrc/a.pas\n");
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_EQ(r.out, "src/sub/c.inc\nsrc/a.pas\n");
  // A list comes from another tool: the project's ignore files and --exclude still apply.
  Write(work_, "src/.talvexignore", "sub/\n");
  r = Run("--check --exclude b.pas --files-from -", "src/sub/c.inc\nsrc/b.pas\nsrc/a.pas\n");
  EXPECT_EQ(r.out, "src/a.pas\n");
}

TEST(CodeBaseIgnore, IgnoreFilesAndExcludes) {
  struct Case {
    const char* name;
    std::string ignoreFile;  // src/.talvexignore; empty for none
    std::string arguments;
    std::string out;
  };
  const Case cases[] = {
      {"nothing ignored", "", "--check src", "src/a.pas\nsrc/sub/c.inc\n"},
      {"a folder", "sub/\n", "--check src", "src/a.pas\n"},
      {"a pattern with a negation", "*.pas\n!a.pas\n", "--check src", "src/a.pas\nsrc/sub/c.inc\n"},
      {"anchored", "/a.pas\n", "--check src", "src/sub/c.inc\n"},
      {"an explicit file is always formatted", "a.pas\n", "--check src/a.pas", "src/a.pas\n"},
      {"--exclude", "", "--check --exclude '*.inc' src", "src/a.pas\n"},
      {"--exclude twice", "", "--check --exclude '*.inc' --exclude a.pas src", ""},
  };
  for (const Case& c : cases) {
    const Project fresh;
    if (!c.ignoreFile.empty()) Write(fresh.work, "src/.talvexignore", c.ignoreFile);
    const RunResult r = fresh.Run(c.arguments);
    EXPECT_EQ(r.out, c.out) << c.name << "\n" << r.err;
  }
}

// Real units of uneven size, formatted by several threads: the output keeps the order of the
// files, run after run.
TEST(CodeBaseOrder, OutputComesInTheOrderOfTheFilesUnderThreads) {
  const fs::path source = "/usr/share/fpcsrc/3.2.2/rtl/objpas";
  if (!fs::exists(source)) GTEST_SKIP() << "fpc-source-3.2.2 is not installed";
  TalvexProgram program;
  program.Folder().Write("TalvexBeautifier.tvx", SpacingRules());
  TempFolder work;
  fs::copy(source, work.File("objpas"), fs::copy_options::recursive);
  const RunResult one = program.Run(work, "--check -j1 objpas");
  EXPECT_EQ(one.exitCode, 1) << one.err;
  EXPECT_GT(std::count(one.out.begin(), one.out.end(), '\n'), 20) << one.out;
  for (int i = 0; i < 3; ++i) {
    const RunResult many = program.Run(work, "--check -j3 objpas");
    EXPECT_EQ(many.out, one.out);
    EXPECT_EQ(many.err, one.err);
    EXPECT_EQ(many.exitCode, one.exitCode);
  }
  const RunResult diff1 = program.Run(work, "--diff -j1 objpas");
  const RunResult diff3 = program.Run(work, "--diff -j3 objpas");
  EXPECT_TRUE(diff1.out == diff3.out);
}

}  // namespace
