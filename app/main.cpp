// talvex: the program's entry. Reads the arguments, starts the rule editor when there are none,
// and runs the command that the options ask for. Never loads Qt.
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <new>
#include <string>

#include "app/HugePages.h"
#include "app/Options.h"
#include "app/RuleChoice.h"
#include "app/RuleFileCommands.h"
#include "app/UnitMain.h"
#include "persistence/ErrorList.h"
#include "platform/Error.h"
#include "platform/Paths.h"
#include "platform/Strings.h"

namespace {

int Usage(const std::string& problem) {
  if (!problem.empty()) std::fprintf(stderr, "talvex: %s\n", problem.c_str());
  std::fputs(UsageText().c_str(), stderr);
  return kExitUsageOrError;
}

// Without any argument the program is the rule editor: the talvex-editor beside it takes over
// this process, so the command line itself never loads Qt. Returns only when it cannot start.
void StartEditor() {
  const std::string editor = ToUtf8(paths::ExtractFilePath(paths::ProgramPath())) + "talvex-editor";
  char* const editorArgv[] = {const_cast<char*>(editor.c_str()), nullptr};
  execv(editor.c_str(), editorArgv);
}

// The commands on one rule file, which report their own failures as "talvex: FILE: message".
int RunRuleFileCommand(const std::string& file, int (*command)(const std::string&)) {
  try {
    return command(file);
  } catch (const tZolReadError& e) {
    std::fprintf(stderr, "talvex: %s:%d: %s\n", file.c_str(), e.LineIndex() + 1, ToUtf8(e.Message()).c_str());
  } catch (const TalvexError& e) {
    std::fprintf(stderr, "talvex: %s: %s\n", file.c_str(), ToUtf8(e.Message()).c_str());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "talvex: %s: %s\n", file.c_str(), e.what());
  }
  return kExitFailure;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 1) StartEditor();
  tOptions options;
  if (const std::optional<std::string> problem = ParseOptions(argc, argv, options)) return Usage(*problem);
  if (options.Help) {
    std::fputs(("Talvex Beautifier " TALVEX_VERSION "\n" + HelpText()).c_str(), stdout);
    return kExitOk;
  }
  if (options.Version) {
    std::fputs("talvex " TALVEX_VERSION "\n", stdout);
    return kExitOk;
  }
  if (!options.LintRules.empty()) return RunRuleFileCommand(options.LintRules, RunLintRules);
  if (!options.CanonicalRules.empty()) return RunRuleFileCommand(options.CanonicalRules, RunCanonicalRules);
  if (!options.WhichRules.empty()) return RunWhichRules(options);
  if (options.Paths.empty() && options.FilesFrom.empty() && options.StdinFilePath.empty()) return Usage("");
  if (options.Paths.size() == 1 && options.FilesFrom.empty()) RestartWithHugePagesForLargeFile(argv, options.Paths[0].c_str());
  PrepareHeapForSmallRun();
  // Whole-file buffers go back to the system when freed instead of staying in the heap.
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
  // The rule tables stay to the program's end (reachable, so no leak to a leak checker): a large
  // rule file's thousands of small blocks are then given back with the process at once.
  static tRuleLibrary* const rules = new tRuleLibrary();
  try {
    return RunFormat(options, *rules);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "talvex: %s\n", e.what());
    return kExitFailure;
  }
}
