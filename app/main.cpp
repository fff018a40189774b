// talvex: the program's entry. Reads the arguments, runs the command-line mode and turns an
// error into a message and an exit code. Never loads Qt.
#include <malloc.h>

#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <string>

#include "app/HugePages.h"
#include "app/RuleFileCommands.h"
#include "app/UnitMain.h"
#include "platform/Error.h"
#include "platform/Strings.h"

namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

const char kUsage[] =
    "usage: talvex FILE                         reformat a Pascal source file in place (keeps FILE.bak)\n"
    "       talvex --lint-rules FILE.tvx        list the problems of a rule file\n"
    "       talvex --canonical-rules FILE.tvx   print a rule file as talvex understands it\n";

void PrintHelp() {
  std::fputs("Talvex Beautifier " TALVEX_VERSION "\n", stdout);
  std::fputs(kUsage, stdout);
  std::fputs(
      "\n"
      "  FILE                        the source file; its text as read is kept in FILE.bak\n"
      "  --lint-rules FILE.tvx       print every problem of the rule file as FILE:LINE: message;\n"
      "                              exit 1 when one of them is worse than a warning\n"
      "  --canonical-rules FILE.tvx  print the rule file as talvex saves it\n"
      "  --help                      show this text\n"
      "  --version                   show the version\n",
      stdout);
}

void PrintError(const std::string& file, const std::string& message) {
  std::fprintf(stderr, "talvex: %s: %s\n", file.c_str(), message.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs(kUsage, stderr);
    return kExitUsage;
  }
  const char* arg = argv[1];
  if (std::strcmp(arg, "--help") == 0) {
    PrintHelp();
    return kExitOk;
  }
  if (std::strcmp(arg, "--version") == 0) {
    std::fputs("talvex " TALVEX_VERSION "\n", stdout);
    return kExitOk;
  }
  RestartWithHugePagesForLargeFile(argv, arg);
  // Whole-file buffers go back to the system when freed instead of staying in the heap.
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
  const bool lintRules = std::strcmp(arg, "--lint-rules") == 0;
  const bool canonicalRules = std::strcmp(arg, "--canonical-rules") == 0;
  if ((lintRules || canonicalRules) && argc < 3) {
    std::fputs(kUsage, stderr);
    return kExitUsage;
  }
  const char* file = lintRules || canonicalRules ? argv[2] : arg;
  try {
    if (lintRules) return RunLintRules(file);
    if (canonicalRules) return RunCanonicalRules(file);
    RunCommandLine(FromUtf8(arg));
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
