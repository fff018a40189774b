// Formats real Free Pascal sources by three rule files and compares checksums of the results with
// the ones recorded from an earlier, plainer engine, so that no speed-up can change a byte of
// output unnoticed. The sources come from Debian's fpc-source-3.2.2; without it the test is
// skipped. TALVEX_RECORD_CORPUS=1 records the checksums anew (only after a deliberate change of
// behaviour).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "platform/Error.h"
#include "platform/TextFile.h"
#include "rules/RuleTable.h"
#include "rules/RuleTableRead.h"
#include "rules/UnitApplyRules.h"
#include "rules/UnitFile.h"

namespace {

const char kSourceRoot[] = "/usr/share/fpcsrc/3.2.2/";
const char* const kSources[] = {
    "compiler/aopt.pas",     "compiler/ccharset.pas",   "compiler/cscript.pas",   "compiler/defutil.pas",
    "compiler/htypechk.pas", "compiler/ncgset.pas",     "compiler/nld.pas",       "compiler/pdecobj.pas",
    "compiler/scanner.pas",  "compiler/version.pas",    "compiler/optdfa.pas",    "rtl/inc/dynlib.inc",
    "rtl/inc/generic.inc",   "rtl/inc/stringsi.inc",    "rtl/objpas/objpas.pp",   "packages/fcl-base/src/avl_tree.pp",
    "packages/fcl-base/src/base64.pp", "packages/fcl-base/src/blowfish.pp"};
const char* const kRuleFiles[] = {"compact.tvx", "sections.tvx", "style.tvx"};

// A file of tests/rules/data/corpus; "compact.tvx" is the benchmark's own rule file, kept once
// in bench/ so that the benchmark measures the rules this test holds to.
std::string DataPath(const std::string& name) {
  if (name == "compact.tvx") return std::string(TALVEX_SOURCE_DIR) + "/bench/bench-rules.tvx";
  return std::string(TALVEX_TEST_DATA) + "/corpus/" + name;
}

uint64_t Fnv1a(const std::string& bytes) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
  return h;
}

std::string Hex(uint64_t v) {
  std::ostringstream s;
  s << std::hex << v;
  return s.str();
}

// The ways to run: over a list of lines written back into it (the editor's way), over the whole
// text with the lines encoded as they are written, and the same with the table read straight
// from the rule file (the command line's way); and that once more with the lines written while
// the rules run, after every token (what a large text does every so many tokens); and with the
// lines built straight in the encoder while the rules run.
enum class tPath { Lines, Text, QuickTable, WrittenAlong, Encoded };

// The checksum of what a run gives: the written text, or the error that ended the run.
std::string Checksum(tBeautifierFile& ruleSet, const std::string& source, tPath path, const tRuleTable* quick = nullptr) {
  try {
    if (path == tPath::Lines) {
      StringList lines = textfile::ReadLines(FromUtf8(source));
      BeautifyLines(ruleSet, lines, lines);
      return Hex(Fnv1a(textfile::EncodeLines(lines)));
    }
    const String text = textfile::DecodeBytes(textfile::ReadBytes(FromUtf8(source)));
    textfile::LineEncoder encoder;
    tRunContext context;
    if (path == tPath::WrittenAlong) context.WriteEvery = 1;
    if (path == tPath::Encoded) {
      context.WriteEvery = 5;
      BeautifyText(*quick, text, encoder, context);
    } else if (path == tPath::QuickTable || path == tPath::WrittenAlong)
      BeautifyText(*quick, text, [&](StringView line) { encoder.Add(line); }, context);
    else
      BeautifyText(tRuleTable(ruleSet), text, [&](StringView line) { encoder.Add(line); });
    std::string bytes;
    for (const std::string& piece : encoder.Finish()) bytes += piece;
    return Hex(Fnv1a(bytes));
  } catch (const TalvexError& e) {
    return "error:" + Hex(Fnv1a(ToUtf8(e.Message())));
  }
}

std::map<std::string, std::string> ReadRecorded() {
  std::map<std::string, std::string> recorded;
  std::ifstream in(DataPath("checksums.txt"));
  std::string rules, source, sum;
  while (in >> rules >> source >> sum) recorded[rules + " " + source] = sum;
  return recorded;
}

TEST(Corpus, OutputMatchesTheRecordedChecksums) {
  if (!std::filesystem::exists(std::string(kSourceRoot) + kSources[0]))
    GTEST_SKIP() << "Free Pascal's sources are not installed (Debian package fpc-source-3.2.2)";
  const bool record = std::getenv("TALVEX_RECORD_CORPUS") != nullptr;
  const auto recorded = ReadRecorded();
  std::ostringstream fresh;
  for (const char* rules : kRuleFiles) {
    auto ruleSet = tZolBaseProperty::MakeRoot<tBeautifierFile>();
    ruleSet->Open(FromUtf8(DataPath(rules)));
    const std::unique_ptr<tRuleTable> quick = ReadRuleTable(textfile::ReadBytes(FromUtf8(DataPath(rules))));
    ASSERT_NE(quick, nullptr) << rules << " is not read by the quick reader";
    for (const char* source : kSources) {
      const std::string sum = Checksum(*ruleSet, std::string(kSourceRoot) + source, tPath::Lines);
      fresh << rules << ' ' << source << ' ' << sum << '\n';
      if (record) continue;
      const auto it = recorded.find(std::string(rules) + " " + source);
      ASSERT_NE(it, recorded.end()) << "no checksum recorded for " << rules << " " << source;
      EXPECT_EQ(sum, it->second) << source << " formatted by " << rules << " changed";
      EXPECT_EQ(Checksum(*ruleSet, std::string(kSourceRoot) + source, tPath::Text), it->second)
          << source << " formatted by " << rules << " as a whole text differs";
      EXPECT_EQ(Checksum(*ruleSet, std::string(kSourceRoot) + source, tPath::QuickTable, quick.get()), it->second)
          << source << " formatted by " << rules << " read by the quick reader differs";
      EXPECT_EQ(Checksum(*ruleSet, std::string(kSourceRoot) + source, tPath::WrittenAlong, quick.get()), it->second)
          << source << " formatted by " << rules << " with its lines written along differs";
      EXPECT_EQ(Checksum(*ruleSet, std::string(kSourceRoot) + source, tPath::Encoded, quick.get()), it->second)
          << source << " formatted by " << rules << " with its lines built in the encoder differs";
    }
  }
  if (record) std::ofstream(DataPath("checksums.txt")) << fresh.str();
}

}  // namespace
