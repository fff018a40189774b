/*
 * Loads the input that the benchmarks share, once, on the first call of Input. The constructor
 * reads the text and then the rule set; each step catches its own failure and keeps the reason in
 * TextError or RulesError instead of throwing. NeedText and NeedRuleSet turn those reasons into
 * skipped benchmarks. ReportWholeText scales the text's byte and token counts by the iterations
 * run.
 */
#include "bench/micro/MicroInput.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "persistence/ErrorList.h"
#include "platform/TextFile.h"

namespace micro {
namespace {

constexpr const char* kDefaultText = "/usr/share/fpcsrc/3.2.2/compiler";

std::string Environment(const char* name, const char* fallback) {
  const char* value = std::getenv(name);
  // An unset variable and an empty one both fall back.
  return value != nullptr && *value != '\0' ? value : fallback;
}

// A file stands for itself; a folder for its *.pas files in name order, read as one text.
std::vector<std::filesystem::path> TextFiles(const std::filesystem::path& source) {
  // Anything that is not a folder, including a path that does not exist, is returned as the one
  // file to read.
  if (!std::filesystem::is_directory(source)) return {source};
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(source))
    if (entry.is_regular_file() && entry.path().extension() == ".pas") files.push_back(entry.path());
  // Only the folder's own entries count, not its subfolders; sorting keeps the joined text the
  // same from run to run.
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

tMicroInput::tMicroInput() {
  LoadText();
  LoadRuleSet();
}

void tMicroInput::LoadText() {
  TextSource = Environment("TALVEX_MICRO_INPUT", kDefaultText);
  try {
    std::string bytes;
    for (const std::filesystem::path& file : TextFiles(TextSource))
      bytes += textfile::ReadBytes(FromUtf8(file.string()));
    // Text with no bytes counts as no input, so a folder without .pas files sets TextError.
    if (bytes.empty()) throw std::runtime_error("no Pascal text in " + TextSource);
    Bytes = bytes.size();
    Lines = textfile::DecodeLines(bytes);
    // Tokens is loaded from the member Lines, which it views and which must therefore stay alive.
    Tokens.LoadLines(Lines);
  } catch (const std::exception& e) {
    TextError = std::string("no input text (") + e.what() +
                "): install fpc-source-3.2.2 or set TALVEX_MICRO_INPUT to a Pascal file or folder";
  }
}

void tMicroInput::LoadRuleSet() {
  RulesSource = Environment("TALVEX_BENCH_RULES", TALVEX_MICRO_RULES);
  try {
    auto ruleSet = tZolBaseProperty::MakeRoot<tBeautifierFile>();
    tErrorList errors;
    ruleSet->SetErrors(&errors);
    // The error list is attached only while Open runs; a read failure, then the first listed
    // error, then a failed Open each reject the rule set.
    const bool opened = ruleSet->Open(FromUtf8(RulesSource));
    ruleSet->SetErrors(nullptr);
    if (!ruleSet->ReadFailure().empty()) throw std::runtime_error(ToUtf8(ruleSet->ReadFailure()));
    if (!errors.empty())  // a rule file the benchmarks measure with must read cleanly
      throw std::runtime_error("line " + std::to_string(errors.front().LineIndex) + ": " +
                               ToUtf8(errors.front().Message));
    if (!opened) throw std::runtime_error("cannot be read");
    // RuleSet is kept only when every check passed; on any failure it stays null.
    RuleSet = std::move(ruleSet);
  } catch (const std::exception& e) {
    RulesError = "no rule set (" + RulesSource + ": " + e.what() + ")";
  }
}

tMicroInput& Input() {
  static tMicroInput input;
  return input;
}

bool NeedText(benchmark::State& state) {
  if (Input().TextError.empty()) return true;
  state.SkipWithError(Input().TextError.c_str());
  return false;
}

bool NeedRuleSet(benchmark::State& state) {
  // The text is checked first, because the rule benchmarks also run over the text.
  if (!NeedText(state)) return false;
  if (Input().RulesError.empty()) return true;
  state.SkipWithError(Input().RulesError.c_str());
  return false;
}

void ReportWholeText(benchmark::State& state) {
  const auto passes = static_cast<int64_t>(state.iterations());
  // One pass per iteration: for example, 50 iterations over 2,000,000 bytes report 100,000,000
  // bytes.
  state.SetBytesProcessed(passes * static_cast<int64_t>(Input().Bytes));
  state.SetItemsProcessed(passes * static_cast<int64_t>(Input().Tokens.Count()));
}

}  // namespace micro
