// talvex over a source that names list files in its pragmas, as a pull request or a commit hook
// would hand it over: lists are found beside the source (or beside the program), never outside
// the source's folder, only regular files are read, and only a run that replaces the source
// writes its private list.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/Talvex.h"
#include "rules/RuleText.h"

namespace {

namespace fs = std::filesystem;

// A program stopped by the time limit exits with 124: a FIFO that is waited on shows as that.
constexpr int kTimeLimit = 20;

// A working folder with a rule file without rules, a source folder src/ and a folder outside it
// holding a list that no pragma in src/ may read or change.
class PragmaFiles : public ::testing::Test {
 protected:
  PragmaFiles() {
    work_.Write("rules.tvx", RuleText({{"Global", 2, {}}}));
    fs::create_directory(work_.File("src"));
    fs::create_directory(work_.File("outside"));
    work_.Write("outside/victim.cap", "VICTIM\r\n");
  }
  RunResult Run(const std::string& arguments, const std::string& input = "",
                const std::string& rules = "rules.tvx") const {
    return program_.Run(work_, "--rules " + rules + " " + arguments, input, kTimeLimit);
  }
  std::string Outside() const { return fs::canonical(work_.File("outside")).string(); }
  void Link(const std::string& target, const std::string& name) const {
    fs::create_symlink(target, work_.File(name));
  }

  TalvexProgram program_;
  TempFolder work_;
};

TEST_F(PragmaFiles, ListsAreFoundBesideTheSourceAndThePrivateListIsKeptThere) {
  work_.Write("Unit1.cap", "ZETA\r\n");  // in the current folder: neither read nor written
  work_.Write("src/Unit1.cap", "Zeta\r\n");
  fs::create_directory(work_.File("src/lists"));
  work_.Write("src/lists/common.cap", "Begin\r\n");
  program_.Folder().Write("Shipped.cap", "SHIPPED\r\n");
  program_.Folder().Write("Unit1.pas", "");  // a name the program's folder also has
  work_.Write("src/Unit1.pas",
              "{#private}{#public lists/common.cap}{#public Shipped.cap}\nbegin zeta shipped alpha\n");
  const RunResult r = Run("src/Unit1.pas");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(work_.Read("src/Unit1.pas"),
            "{#private}{#public lists/common.cap}{#public Shipped.cap}\nBegin Zeta SHIPPED alpha\n");
  EXPECT_EQ(work_.Read("src/Unit1.cap"), "alpha\r\nZeta\r\n");
  EXPECT_EQ(work_.Read("Unit1.cap"), "ZETA\r\n");
  EXPECT_FALSE(program_.Folder().Exists("Unit1.cap"));
}

// Each source names a list it must not use; the run goes on without it and says why.
TEST_F(PragmaFiles, ListsOutsideTheSourcesFolderOrNotRegularAreRefused) {
  struct Case {
    const char* name;
    std::function<void()> setUp;
    std::string pragma;
    std::string warning;
  };
  const std::string outside = Outside();
  const Case cases[] = {
      {"private, absolute name", [] {}, "{#private " + outside + "/victim.cap}",
       "private list \"" + outside + "/victim.cap\" not used: an absolute name is not followed"},
      {"private, ../ escape", [] {}, "{#private ../outside/victim.cap}",
       "private list \"../outside/victim.cap\" not used: it leads out of \"src/\""},
      {"private, .cap link to a file outside", [&] { Link(outside + "/victim.cap", "src/Unit1.cap"); },
       "{#private}",
       "private list \"Unit1.pas\" not used: \"" + fs::canonical(work_.File("src")).string() +
           "/Unit1.cap\" is a symbolic link"},
      {"private, through a linked folder", [&] { Link(outside, "src/lists"); }, "{#private lists/victim.cap}",
       "private list \"lists/victim.cap\" not used: it leads out of \"src/\""},
      {"private, a FIFO", [&] { ::mkfifo(work_.File("src/Unit1.cap").c_str(), 0600); }, "{#private}",
       "is not a regular file"},
      {"public, ../ escape", [] {}, "{#public ../outside/victim.cap, priority}",
       "list \"../outside/victim.cap\" not used: it leads out of \"src/\""},
      {"public, /dev/zero by its absolute name", [] {}, "{#public /dev/zero}",
       "list \"/dev/zero\" not used: an absolute name is not followed"},
      {"public, /dev/zero through a link", [&] { Link("/dev/zero", "src/zero.cap"); }, "{#public zero.cap}",
       "list \"zero.cap\" not used: it leads out of \"src/\""},
      {"public, a FIFO", [&] { ::mkfifo(work_.File("src/pipe.cap").c_str(), 0600); }, "{#public pipe.cap}",
       "/pipe.cap\" is not a regular file"},
  };
  for (const Case& c : cases) {
    fs::remove_all(work_.File("src"));
    fs::create_directory(work_.File("src"));
    c.setUp();
    const std::string source = c.pragma + "\nvictim x\n";
    work_.Write("src/Unit1.pas", source);
    const RunResult r = Run("src/Unit1.pas");
    EXPECT_EQ(r.exitCode, 0) << c.name << "\n" << r.err;
    EXPECT_NE(r.err.find("talvex: warning: "), std::string::npos) << c.name << "\n" << r.err;
    EXPECT_NE(r.err.find(c.warning), std::string::npos) << c.name << "\n" << r.err;
    EXPECT_EQ(work_.Read("src/Unit1.pas"), source) << c.name;
    EXPECT_EQ(work_.Read("outside/victim.cap"), "VICTIM\r\n") << c.name;
    EXPECT_EQ(std::distance(fs::directory_iterator(work_.File("outside")), fs::directory_iterator()), 1)
        << c.name;
  }
}

// --stdout, --check, --diff and standard input promise to change no file: they read the private
// list beside the source but do not write it.
TEST_F(PragmaFiles, ModesThatWriteNoSourceWriteNoList) {
  const char source[] = "{#private}\nalpha zeta\n";
  struct Case {
    std::string arguments;
    int exitCode;
  };
  const Case cases[] = {
      {"--stdout src/Unit1.pas", 0},
      {"--check src/Unit1.pas", 1},
      {"--diff src/Unit1.pas", 1},
      {"--stdin-filepath src/Unit1.pas -", 0},
  };
  work_.Write("src/Unit1.pas", source);
  work_.Write("src/Unit1.cap", "Alpha\r\n");
  for (const Case& c : cases) {
    const RunResult r = Run(c.arguments, source);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.arguments << "\n" << r.err;
    EXPECT_EQ(r.err, "") << c.arguments;
    if (c.exitCode == 0) {
      EXPECT_EQ(r.out, "{#private}\nAlpha zeta\n") << c.arguments;
    }
    EXPECT_EQ(work_.Read("src/Unit1.cap"), "Alpha\r\n") << c.arguments;
    EXPECT_EQ(work_.Read("src/Unit1.pas"), source) << c.arguments;
  }
}

// Standard input without --stdin-filepath has no folder: its pragmas use no list of the
// current folder, and keep none.
TEST_F(PragmaFiles, StandardInputWithoutAPathUsesAndKeepsNoList) {
  work_.Write("Words.cap", "ALPHA\r\n");
  const RunResult r = Run("-", "{#private}{#public Words.cap}\nalpha\n");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "{#private}{#public Words.cap}\nalpha\n");
  EXPECT_EQ(r.err,
            "talvex: warning: private list not kept: the text has no folder of its own\n"
            "talvex: warning: list \"Words.cap\" not found: the text has no folder of its own\n");
  EXPECT_EQ(work_.Read("Words.cap"), "ALPHA\r\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(work_.Path()), fs::directory_iterator()), 4);
}

// A file that was not formatted records no words either: the rules failed, or the result was
// refused because it would change the program or, with --verify-stable, its own result.
TEST_F(PragmaFiles, FileThatIsNotFormattedKeepsNoList) {
  struct Case {
    const char* name;
    std::vector<TestRule> rules;
    std::string source;
    std::string arguments;
  };
  const Case cases[] = {
      {"rules that fail", {{"Other", ";", "Exit_Subsection", 1}}, "{#private}\nalpha;\n", ""},
      {"a result that changes the program",
       {{"Other", ".", "Tabstop_Before", 20}},
       "{#private}\nalpha := 1.5;\n",
       ""},
      {"a style that changes its own result",
       {{"Maths_Symbol", "=", "Space_After", 1, false}, {"Name_Or_Label", "b", "Line_Before", 1}},
       "{#private}\nalpha=b\n",
       "--verify-stable "},
  };
  for (const Case& c : cases) {
    work_.Write("failing.tvx", RuleText({{"Global", 2, c.rules}}));
    work_.Write("src/Unit1.pas", c.source);
    const RunResult r = Run(c.arguments + "src/Unit1.pas", "", "failing.tvx");
    EXPECT_EQ(r.exitCode, 1) << c.name;
    EXPECT_EQ(r.err.rfind("talvex: src/Unit1.pas:", 0), 0u) << c.name << "\n" << r.err;
    EXPECT_EQ(work_.Read("src/Unit1.pas"), c.source) << c.name;
    EXPECT_FALSE(work_.Exists("src/Unit1.cap")) << c.name;
  }
}

}  // namespace
