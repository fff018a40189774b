// talvex: the program's entry. Reads the arguments, runs the command-line mode and turns an
// error into a message and an exit code. Never loads Qt.
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <string>

#include "app/HugePages.h"
#include "app/RuleFileCommands.h"
#include "app/UnitMain.h"
#include "platform/Error.h"
#include "platform/Paths.h"
#include "platform/Strings.h"

namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

const char kUsage[] =
    "usage: talvex [--rules FILE.tvx] [--stdout] [--trace] FILE\n"
    "                                           reformat a Pascal source file in place (keeps FILE.bak)\n"
    "       talvex --lint-rules FILE.tvx        list the problems of a rule file\n"
    "       talvex --canonical-rules FILE.tvx   print a rule file as talvex understands it\n";

void PrintHelp() {
  std::fputs("Talvex Beautifier " TALVEX_VERSION "\n", stdout);
  std::fputs(kUsage, stdout);
  std::fputs(
      "\n"
      "  FILE                        the source file; its text as read is kept in FILE.bak;\n"
      "                              - reads standard input and writes standard output\n"
      "  --rules FILE.tvx            format by this rule file instead of the configured one\n"
      "  --stdout                    write the result to standard output; FILE stays as it is\n"
      "                              and no backup is written\n"
      "  --trace                     report every rule that acts on standard error: line and\n"
      "                              column, token, section, rule position, action and parm\n"
      "  --lint-rules FILE.tvx       print every problem of the rule file as FILE:LINE: message;\n"
      "                              exit 1 when one of them is worse than a warning\n"
      "  --canonical-rules FILE.tvx  print the rule file as talvex saves it\n"
      "  --help                      show this text\n"
      "  --version                   show the version\n"
      "\n"
      "Without --rules, talvex reads its configuration beside the program (the program's path\n"
      "with \".cfg\") and the rule file it names, or TalvexBeautifier.tvx beside the program.\n",
      stdout);
}

void PrintError(const std::string& file, const std::string& message) {
  std::fprintf(stderr, "talvex: %s: %s\n", file.c_str(), message.c_str());
}

int Usage(const char* problem) {
  if (problem != nullptr) std::fprintf(stderr, "talvex: %s\n", problem);
  std::fputs(kUsage, stderr);
  return kExitUsage;
}

// Without any argument the program is the rule editor: the talvex-editor beside it takes over
// this process, so the command line itself never loads Qt. Returns only when it cannot start.
void StartEditor() {
  const std::string editor = ToUtf8(paths::ExtractFilePath(paths::ProgramPath())) + "talvex-editor";
  char* const editorArgv[] = {const_cast<char*>(editor.c_str()), nullptr};
  execv(editor.c_str(), editorArgv);
}

struct tArguments {
  tCommandLine command;
  const char* file = nullptr;
  const char* lintRules = nullptr;
  const char* canonicalRules = nullptr;
  bool help = false;
  bool version = false;
};

// Answers nullptr, or the problem with the arguments.
const char* ParseArguments(int argc, char** argv, tArguments& args) {
  bool options = true;
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (options && std::strcmp(arg, "--") == 0) {
      options = false;
    } else if (options && std::strcmp(arg, "--help") == 0) {
      args.help = true;
    } else if (options && std::strcmp(arg, "--version") == 0) {
      args.version = true;
    } else if (options && std::strcmp(arg, "--stdout") == 0) {
      args.command.ToStdout = true;
    } else if (options && std::strcmp(arg, "--trace") == 0) {
      args.command.Trace = true;
    } else if (options && std::strcmp(arg, "--rules") == 0) {
      if (!hasValue) return "--rules needs a rule file";
      args.command.RuleFile = FromUtf8(argv[++i]);
    } else if (options && std::strcmp(arg, "--lint-rules") == 0) {
      if (!hasValue) return "--lint-rules needs a rule file";
      args.lintRules = argv[++i];
    } else if (options && std::strcmp(arg, "--canonical-rules") == 0) {
      if (!hasValue) return "--canonical-rules needs a rule file";
      args.canonicalRules = argv[++i];
    } else if (options && arg[0] == '-' && arg[1] == '-') {
      return "unknown option";
    } else if (args.file == nullptr) {
      args.file = arg;
    }
    // Further plain arguments are ignored, as they always have been.
  }
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 1) StartEditor();
  tArguments args;
  if (const char* problem = ParseArguments(argc, argv, args)) return Usage(problem);
  if (args.help) {
    PrintHelp();
    return kExitOk;
  }
  if (args.version) {
    std::fputs("talvex " TALVEX_VERSION "\n", stdout);
    return kExitOk;
  }
  const char* file = args.lintRules ? args.lintRules : args.canonicalRules ? args.canonicalRules : args.file;
  if (file == nullptr) return Usage(nullptr);
  RestartWithHugePagesForLargeFile(argv, file);
  PrepareHeapForSmallRun();
  // Whole-file buffers go back to the system when freed instead of staying in the heap.
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
  try {
    if (args.lintRules) return RunLintRules(args.lintRules);
    if (args.canonicalRules) return RunCanonicalRules(args.canonicalRules);
    args.command.File = FromUtf8(file);
    RunCommandLine(args.command);
  } catch (const TalvexError& e) {
    PrintError(file, ToUtf8(e.Message()));
    return kExitFailure;
  } catch (const std::bad_alloc&) {
    PrintError(file, "out of memory");
    return kExitFailure;
  } catch (const std::exception& e) {
    PrintError(file, e.what());
    return kExitFailure;
  }
  return kExitOk;
}
