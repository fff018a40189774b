// The command line of talvex as options: what to format, how, and with which rules. ParseOptions
// only reads the arguments; whether they make sense together is checked by CheckOptions, so that
// every usage error is told in one place and in the same words.
#pragma once

#include <optional>
#include <string>
#include <vector>

/// What a run does with each file's result.
enum class tMode : unsigned char {
  Write,   ///< replace the files whose result differs (the default)
  Check,   ///< write nothing; list the files that would change
  Diff,    ///< write nothing; print a unified diff of each file that would change
  Stdout,  ///< write the one result to standard output
};

enum class tColour : unsigned char { Auto, Always, Never };

struct tOptions {
  std::vector<std::string> Paths;      ///< files and folders, in the order given; "-": standard input
  std::string FilesFrom;               ///< --files-from: more paths, one per line ("-": standard input)
  std::string RuleFile;                ///< --rules: this rule file for every file
  std::string StdinFilePath;           ///< --stdin-filepath: standard input stands for this path
  std::vector<std::string> Excludes;   ///< --exclude, in the order given
  tMode Mode = tMode::Write;
  bool NoBackup = false;               ///< --no-backup: write no FILE.bak
  bool Quiet = false;                  ///< -q: print nothing but errors
  bool Verbose = false;                ///< --verbose: the summary also when standard error is no terminal
  bool Trace = false;                  ///< --trace: every rule that acts, on standard error
  bool NoVerify = false;               ///< --no-verify: results are not checked before use
  bool VerifyStable = false;           ///< --verify-stable: a second run must not change a result
  tColour Colour = tColour::Auto;      ///< --color: colour in diffs
  int Jobs = 0;                        ///< -j: worker threads; 0 for one per core

  std::string WhichRules;              ///< --which-rules PATH
  std::string LintRules;               ///< --lint-rules FILE
  std::string CanonicalRules;          ///< --canonical-rules FILE
  bool Help = false;
  bool Version = false;
};

/// Reads the arguments. Answers the problem with them as a usage message, or nothing.
std::optional<std::string> ParseOptions(int argc, char** argv, tOptions& options);
/// The same by CLI11 alone. ParseOptions reads the arguments of nearly every run itself, which
/// takes a small part of the time, and leaves the rest to this.
std::optional<std::string> ParseOptionsWithCli11(int argc, char** argv, tOptions& options);

/// The full help text (--help).
std::string HelpText();
/// The short usage lines printed after a usage error.
std::string UsageText();

/// The exit codes: the same in every mode but for what "1" means (see HelpText).
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;       ///< a file failed; in --check/--diff: a file would change
inline constexpr int kExitUsageOrError = 2;  ///< a usage error; in --check/--diff also a failed file
