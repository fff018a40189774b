// The arguments of a run are read the same whether ParseOptions reads them itself or leaves them
// to CLI11: options, paths and usage errors alike.
#include "app/Options.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Parser = std::optional<std::string> (*)(int, char**, tOptions&);

// The outcome of one parse as text, so that a difference shows as a readable line.
std::string Parse(Parser parse, const std::vector<std::string>& args) {
  // The first word stands for the program's name in argv[0], so the parsers see the test's words
  // as the arguments that follow it.
  std::vector<std::string> words = {"talvex"};
  words.insert(words.end(), args.begin(), args.end());
  // argv points into the buffers of words, so words must outlive the call to parse. Calling data()
  // on a non-const string gives the writable char* that argv needs.
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  tOptions o;
  const std::optional<std::string> problem = parse(static_cast<int>(argv.size()), argv.data(), o);
  std::ostringstream out;
  // On a problem, only the message is returned. Two parsers therefore agree on a usage error only
  // if their messages are equal letter for letter.
  if (problem) return "problem: " + *problem;
  out << "paths:";
  for (const std::string& p : o.Paths) out << " [" << p << ']';
  out << " files-from [" << o.FilesFrom << "] rules [" << o.RuleFile << "] stdin-filepath ["
      << o.StdinFilePath << "] exclude:";
  for (const std::string& e : o.Excludes) out << " [" << e << ']';
  // Enums print as numbers and the eight bools as 0 or 1 digits in a fixed order. So "flags
  // 00000000" means every flag is unset.
  out << " mode " << int(o.Mode) << " colour " << int(o.Colour) << " jobs " << o.Jobs << " flags "
      << o.NoBackup << o.Quiet << o.Verbose << o.Trace << o.NoVerify << o.VerifyStable << o.Help << o.Version
      << " which [" << o.WhichRules << "] lint [" << o.LintRules << "] canonical [" << o.CanonicalRules
      << ']';
  return out.str();
}

// Each argument list is parsed by both ParseOptions and ParseOptionsWithCli11, and the two texts
// are compared. Accepted options, paths and error messages must therefore all come out the same.
TEST(Options, EveryArgumentListIsReadAsCli11ReadsIt) {
  const std::vector<std::vector<std::string>> cases = {
      // what nearly every run gives
      {"Unit1.pas"},
      {"--rules", "r.tvx", "--stdout", "one.pas"},
      {"--check", "-j", "2", "-q", "src", "b.pas", "--no-backup"},
      {"--diff", "--color", "never", "--exclude", "*.inc", "--exclude", "tmp/", "x"},
      {"--colour", "always", "--verbose", "--trace", "--no-verify", "--verify-stable", "--files-from",
       "list.txt"},
      {"--jobs", "1024", "--quiet", "Ωμέγα_中文.pas", "a b.pas"},
      {"--which-rules", "a/b.pas"},
      {"--lint-rules", "f.tvx"},
      {"--canonical-rules", "f.tvx"},
      {"--help"},
      {"--version", "x"},
      {"--stdin-filepath", "u.pas", "-"},
      {},
      // usage errors and forms that only CLI11 reads
      {"--check", "--diff", "a.pas"},
      {"-j", "0", "a.pas"},
      {"-j", "1025", "a.pas"},
      {"-j", "007", "a.pas"},
      {"--jobs", "two", "a.pas"},
      {"-j2", "a.pas"},
      {"--color", "blue", "a.pas"},
      {"--rules"},
      {"--rules", "--check", "a.pas"},
      {"--rules", "a.tvx", "--rules", "b.tvx", "c.pas"},
      {"--rules=r.tvx", "a.pas"},
      {"--check", "--check", "a.pas"},
      {"-q", "--quiet", "a.pas"},
      {"--unknown", "a.pas"},
      {"-x", "a.pas"},
      {"--", "-odd.pas"},
      {"", "a.pas"},
      {"--exclude"},
  };
  for (const std::vector<std::string>& args : cases) {
    std::string line;
    // Brackets around each argument make an empty argument or one with spaces visible in the
    // failure message.
    for (const std::string& a : args) line += " [" + a + "]";
    EXPECT_EQ(Parse(ParseOptions, args), Parse(ParseOptionsWithCli11, args)) << "arguments:" << line;
  }
}

// "b" after "--exclude x" is read as a path, so --exclude takes exactly one value. --check gives
// mode 1, and colour 0 and all eight flags unset are the defaults here.
TEST(Options, TheCommonArgumentsAreRead) {
  EXPECT_EQ(
      Parse(ParseOptions, {"--rules", "r.tvx", "-j", "3", "--check", "a.pas", "--exclude", "x", "b"}),
      "paths: [a.pas] [b] files-from [] rules [r.tvx] stdin-filepath [] exclude: [x] mode 1 colour 0 jobs 3 "
      "flags 00000000 which [] lint [] canonical []");
  EXPECT_EQ(Parse(ParseOptions, {"--stdout", "--diff", "a.pas"}),
            "problem: --check, --diff and --stdout exclude each other");
}

}  // namespace
