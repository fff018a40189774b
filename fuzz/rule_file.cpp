// The rule-file reader: any bytes as a rule file, read and checked as "talvex --lint-rules"
// reads it, then written back as "--canonical-rules" does when it loaded. Nothing may crash, and
// no input may make the reader take memory out of proportion to it (the runs set a malloc limit).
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
  return 0;
}
