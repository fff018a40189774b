// The rule-file reader: any bytes as a rule file, read and checked as "talvex --lint-rules"
// reads it, then written back as "--canonical-rules" does when it loaded, and used for a run on a
// small unit. Nothing may crash, and no input may make the reader or the run take memory out of
// proportion to it (the runs set a malloc limit); the run may refuse the unit with an error.
// The reader reads files only, so each input goes to one scratch file of this process.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/Error.h"
#include "platform/Strings.h"
#include "rules/RuleFileCheck.h"
#include "rules/RuleTable.h"
#include "rules/UnitApplyRules.h"
#include "rules/UnitFile.h"

namespace {

char folder[] = "/tmp/talvex-fuzz-rules.XXXXXX";
char file[sizeof folder + 10];

void RemoveScratch() {
  std::remove(file);
  std::remove(folder);
}

const char* ScratchFile() {
  if (file[0] == 0) {
    if (!mkdtemp(folder)) std::abort();
    std::snprintf(file, sizeof file, "%s/rules.tvx", folder);
    std::atexit(RemoveScratch);
  }
  return file;
}

// Sections of most kinds, nested, so that most rules of a rule set find something to act on.
constexpr StringView kUnit =
    u"unit U;\ninterface\nuses A, B;\ntype\n  T = class(TObject)\n  private\n    F: Integer;\n"
    u"  public\n    procedure P(X: Integer); virtual;\n  end;\nconst C = 'c'#13;\nvar V: array[0..1] of Byte;\n"
    u"implementation\n\nprocedure T.P(X: Integer);\nvar I: Integer;\nbegin\n"
    u"  if X > 0 then begin for I := 1 to X do F := F + I; end else\n"
    u"  case X of 1: ; else F := 0; end;\n  while F < 3 do repeat Inc(F) until F > 2;\n"
    u"  try with Self do F := 1; except on E: Exception do ; end;\nend;\n\nend.\n";

void WriteScratch(const uint8_t* data, size_t size) {
  std::FILE* f = std::fopen(ScratchFile(), "wb");
  if (!f) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
  if (std::fclose(f) != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WriteScratch(data, size);
  const String path = FromUtf8(ScratchFile());
  tRuleFileLoad load = LoadRuleFile(path);
  if (!load.RuleSet) std::abort();
  if (!load.Loaded()) return 0;
  const tRuleTable table(*load.RuleSet);  // what a run builds from a loaded rule set
  try {
    (void)CanonicalRuleFile(path);
  } catch (const TalvexError&) {
    std::fprintf(stderr, "rule_file: a loaded rule file has no canonical form\n");
    std::abort();
  }
  tRunContext context;
  context.Warn = [](const String&) {};
  try {
    BeautifyText(table, kUnit, [](StringView) {}, context);
  } catch (const TalvexError&) {
  }
  return 0;
}
