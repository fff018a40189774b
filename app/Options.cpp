/*
 * Reads the command line into tOptions in two ways that agree. ReadCommonArguments handles the
 * usual shapes of argument by hand. ParseOptionsWithCli11 handles everything else through CLI11.
 * Both ways fill a tSwitches beside the options, and Finish then turns those switches into the
 * mode and the colour. ParseOptions tries the hand reader first and falls back to CLI11 only when
 * the hand reader declines. UsageText and HelpText build their text from the two constant strings
 * here.
 */
#include "app/Options.h"

#include <CLI/CLI.hpp>
#include <string_view>
#include <vector>

namespace {

// The short form, printed alone after a usage error. It is also the first part of the full help
// text.
constexpr const char* kUsage =
    "usage: talvex [options] PATH...      format Pascal files and folders in place (keeps FILE.bak)\n"
    "       talvex --check PATH...        list the files that would change\n"
    "       talvex --diff PATH...         show what would change as a unified diff\n"
    "       talvex [options] -            standard input to standard output\n"
    "       talvex --lint-rules FILE.tvx  list the problems of a rule file\n"
    "       talvex --canonical-rules FILE.tvx\n"
    "       talvex --which-rules PATH\n";

// The rest of the help text. HelpText appends it after kUsage, so it opens with a blank line.
constexpr const char* kOptions =
    "\n"
    "  PATH                        a source file (always formatted), or a folder, walked for\n"
    "                              .pas .pp .p .inc .dpr .lpr .dpk files; hidden and version\n"
    "                              control folders are skipped; - is standard input\n"
    "  --files-from FILE           also format the paths listed in FILE, one per line (- reads\n"
    "                              them from standard input)\n"
    "  --check                     write nothing; print the path of each file that would change\n"
    "  --diff                      write nothing; print a unified diff of each file that would\n"
    "                              change (patch -p1 applies it)\n"
    "  --stdout                    write the result of the one file to standard output; the file\n"
    "                              stays as it is\n"
    "  --stdin-filepath PATH       format standard input (-) as if it were PATH: its rule file\n"
    "                              and capitalisation lists are found from PATH\n"
    "  --rules FILE.tvx            format every file by this rule file\n"
    "  --exclude GLOB              skip what GLOB matches in the folders walked (gitignore syntax;\n"
    "                              repeatable); a .talvexignore file does the same\n"
    "  --no-backup                 write no FILE.bak\n"
    "  -j, --jobs N                format with N threads (default: one per core)\n"
    "  -q, --quiet                 print nothing but errors\n"
    "  --verbose                   print the summary also when standard error is no terminal\n"
    "  --color WHEN                colour diffs: auto (on a terminal), always or never\n"
    "  --trace                     report every rule that acts on standard error: line and\n"
    "                              column, token, section, rule position, action and parm\n"
    "  --verify-stable             with --check: also format each result a second time and\n"
    "                              report the files where that changes it again\n"
    "  --no-verify                 do not compare each result's tokens with the source's before\n"
    "                              it is written or printed (for speed measurements only)\n"
    "  --which-rules PATH          print the rule file PATH would be formatted with, and why\n"
    "  --lint-rules FILE.tvx       print every problem of the rule file as FILE:LINE: message;\n"
    "                              exit 1 when one of them is worse than a warning\n"
    "  --canonical-rules FILE.tvx  print the rule file as talvex saves it\n"
    "  --help                      show this text\n"
    "  --version                   show the version\n"
    "\n"
    "Rule files: --rules, else talvex.tvx in the file's folder or the nearest folder above it,\n"
    "else the rule file that the configuration beside the program names (the program's path\n"
    "with \".cfg\"), else TalvexBeautifier.tvx beside the program.\n"
    "\n"
    "A file whose result equals its bytes is left alone. A file keeps its line ends (the first\n"
    "one decides; LF where it has none). Before a result is written or printed, its tokens are\n"
    "compared with the source's: a result that would change the program is never written.\n"
    "\n"
    "Exit status: 0 when all went well; 1 when a file could not be formatted, or, with --check\n"
    "or --diff, when a file would change; 2 for a usage error, or, with --check or --diff, when\n"
    "a file could not be formatted.\n";

}  // namespace

std::string UsageText() { return kUsage; }

std::string HelpText() { return std::string(kUsage) + kOptions; }

namespace {

// The three output switches and the colour word, as read; Finish turns them into options.
struct tSwitches {
  // The three switches are kept apart until Finish runs, so that giving more than one of them can
  // be reported instead of one silently winning.
  bool Check = false, Diff = false, ToStdout = false;
  // Holds the word as it was given. Both readers accept only auto, always or never here before
  // Finish maps it to tColour.
  std::string Colour = "auto";
};

std::optional<std::string> Finish(const tSwitches& s, tOptions& options) {
  // Each bool adds as 0 or 1, so the sum counts the switches given. For example, "--check --diff"
  // gives 2 and yields this message.
  if (s.Check + s.Diff + s.ToStdout > 1) return "--check, --diff and --stdout exclude each other";
  // With no switch set the mode is Write.
  options.Mode = s.Check ? tMode::Check : s.Diff ? tMode::Diff : s.ToStdout ? tMode::Stdout : tMode::Write;
  // Any word other than "always" or "never" falls to Auto. The readers have already rejected
  // anything outside the three words.
  options.Colour = s.Colour == "always"  ? tColour::Always
                   : s.Colour == "never" ? tColour::Never
                                         : tColour::Auto;
  return std::nullopt;
}

// The arguments of nearly every run, read without CLI11, whose set-up costs more than the rest of
// a run on a small file: flags and options of the table, each given once, as separate words;
// values and paths that are not empty and do not start with '-'; a job count of 1 to 1024 in
// plain digits; a colour word that is valid. Anything else (and every usage error) is left to
// CLI11, which reads these arguments the same way. Answers whether the arguments were read.
bool ReadCommonArguments(int argc, char** argv, tOptions& options, tSwitches& s) {
  // Each flag in the table points at the bool it sets. "-q" and "--quiet" share one target, so
  // giving both counts as a repeat.
  struct tFlag {
    std::string_view Name;
    bool* Target;
  };
  const tFlag flags[] = {{"--check", &s.Check},
                         {"--diff", &s.Diff},
                         {"--stdout", &s.ToStdout},
                         {"--no-backup", &options.NoBackup},
                         {"-q", &options.Quiet},
                         {"--quiet", &options.Quiet},
                         {"--verbose", &options.Verbose},
                         {"--trace", &options.Trace},
                         {"--no-verify", &options.NoVerify},
                         {"--verify-stable", &options.VerifyStable},
                         {"--help", &options.Help},
                         {"--version", &options.Version}};
  // The same for options that take a value. "--color" and "--colour" share s.Colour.
  struct tValue {
    std::string_view Name;
    std::string* Target;
  };
  const tValue values[] = {{"--files-from", &options.FilesFrom},
                           {"--stdin-filepath", &options.StdinFilePath},
                           {"--rules", &options.RuleFile},
                           {"--which-rules", &options.WhichRules},
                           {"--lint-rules", &options.LintRules},
                           {"--canonical-rules", &options.CanonicalRules},
                           {"--color", &s.Colour},
                           {"--colour", &s.Colour}};
  // Holds addresses of fields, so two names for the same field count as one. "--exclude" is never
  // recorded here because it may repeat.
  std::vector<const void*> given;  // the targets set so far: a second one is left to CLI11
  const auto once = [&given](const void* target) {
    for (const void* g : given)
      if (g == target) return false;
    given.push_back(target);
    return true;
  };
  // A value or a path must be non-empty and must not start with '-'. A lone "-" (standard input)
  // is therefore not plain; it reaches the option tables, matches none of them, and the whole
  // command line falls back to CLI11.
  const auto plain = [](std::string_view word) { return !word.empty() && word[0] != '-'; };
  for (int i = 1; i < argc; ++i) {
    const std::string_view word = argv[i];
    // Every plain word that is not consumed as an option's value is a path, in the order given.
    if (plain(word)) {
      options.Paths.emplace_back(word);
      continue;
    }
    bool known = false;
    for (const tFlag& flag : flags) {
      if (word != flag.Name) continue;
      // A repeated flag is not an error here. Answering false hands the whole command line to
      // CLI11, which applies its own rule to repeats.
      if (!once(flag.Target)) return false;
      *flag.Target = known = true;
      break;
    }
    if (known) continue;
    // Every remaining word must be an option with a separate plain value. "--rules=x", a missing
    // value, or a value starting with '-' all fall back.
    if (i + 1 >= argc || !plain(argv[i + 1])) return false;
    const std::string_view value = argv[++i];
    if (word == "--exclude") {
      options.Excludes.emplace_back(value);
      continue;
    }
    if (word == "-j" || word == "--jobs") {
      // At most four digits with no leading zero. "-j 8" gives 8. "-j 08", "-j 0" and "-j 12345"
      // fall back to CLI11, which then accepts or rejects them.
      if (!once(&options.Jobs) || value.size() > 4 || value[0] == '0') return false;
      int jobs = 0;
      for (const char c : value) {
        if (c < '0' || c > '9') return false;
        jobs = jobs * 10 + (c - '0');
      }
      // Four digits can reach 9999, so the 1-to-1024 range is checked here. "-j 2048" falls back
      // and CLI11's Range check rejects it.
      if (jobs > 1024) return false;
      options.Jobs = jobs;
      continue;
    }
    for (const tValue& option : values) {
      if (word != option.Name) continue;
      if (!once(option.Target)) return false;
      *option.Target = value;
      known = true;
      break;
    }
    // An unknown option, including a plain word after it that was taken as its value, falls back
    // as a whole.
    if (!known) return false;
  }
  // An invalid colour word is left to CLI11 so that its message reports the problem.
  return s.Colour == "auto" || s.Colour == "always" || s.Colour == "never";
}

}  // namespace

std::optional<std::string> ParseOptions(int argc, char** argv, tOptions& options) {
  // The hand reader writes into a copy. If it gives up partway, CLI11 still starts from the
  // caller's untouched options, and paths already collected are not counted twice.
  tOptions read = options;
  tSwitches s;
  if (!ReadCommonArguments(argc, argv, read, s)) return ParseOptionsWithCli11(argc, argv, options);
  options = std::move(read);
  return Finish(s, options);
}

std::optional<std::string> ParseOptionsWithCli11(int argc, char** argv, tOptions& options) {
  CLI::App app("talvex");
  // Called with no name, this removes CLI11's own help flag so that "--help" can be added as an
  // ordinary flag further down.
  app.set_help_flag();  // the help text is our own
  // Without this, a path such as "/x" could be read as a Windows-style option.
  app.allow_windows_style_options(false);
  tSwitches s;
  app.add_option("paths", options.Paths);
  app.add_option("--files-from", options.FilesFrom);
  app.add_flag("--check", s.Check);
  app.add_flag("--diff", s.Diff);
  app.add_flag("--stdout", s.ToStdout);
  app.add_option("--stdin-filepath", options.StdinFilePath);
  app.add_option("--rules", options.RuleFile);
  // Each "--exclude" takes exactly one word, so the words after it stay paths. TakeAll keeps every
  // repetition in order.
  app.add_option("--exclude", options.Excludes)
      ->type_size(1)
      ->allow_extra_args(false)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  app.add_flag("--no-backup", options.NoBackup);
  // Range(1, 1024) matches the limit of the hand reader, so both ways accept the same job counts.
  app.add_option("-j,--jobs", options.Jobs)->check(CLI::Range(1, 1024));
  app.add_flag("-q,--quiet", options.Quiet);
  app.add_flag("--verbose", options.Verbose);
  app.add_option("--color,--colour", s.Colour)->check(CLI::IsMember({"auto", "always", "never"}));
  app.add_flag("--trace", options.Trace);
  app.add_flag("--no-verify", options.NoVerify);
  app.add_flag("--verify-stable", options.VerifyStable);
  app.add_option("--which-rules", options.WhichRules);
  app.add_option("--lint-rules", options.LintRules);
  app.add_option("--canonical-rules", options.CanonicalRules);
  app.add_flag("--help", options.Help);
  app.add_flag("--version", options.Version);
  try {
    // On an error CLI11 may already have filled some fields of options. The caller receives the
    // message and treats the run as a usage error.
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return std::string(e.what());
  }
  return Finish(s, options);
}
