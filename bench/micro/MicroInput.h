// The input every micro-benchmark shares, loaded once when the program starts: real Pascal text
// (Free Pascal's compiler sources, or the file or folder named by TALVEX_MICRO_INPUT), the token
// list it splits into, and the benchmark rule set (bench/bench-rules.tvx, or the file named by
// TALVEX_BENCH_RULES). A benchmark whose input is missing skips itself and says why.
//
// Every benchmark makes whole passes over the text and reports them the same way: bytes per
// second are bytes of source text (as read from disk) per second, items per second are tokens
// of the text per second, so the steps compare directly with each other and with a whole run.
#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>
#include <memory>
#include <string>

#include "platform/Strings.h"
#include "rules/UnitFile.h"
#include "tokenizer/UnitSplitString.h"

namespace micro {

class tMicroInput {
 public:
  tMicroInput();
  tMicroInput(const tMicroInput&) = delete;
  tMicroInput& operator=(const tMicroInput&) = delete;

  std::string TextSource;  ///< the file or folder the text was read from
  std::string TextError;   ///< why there is no text; empty when it was read
  StringList Lines;        ///< the text, one entry per line
  size_t Bytes = 0;        ///< the text's size as read
  tSplitList Tokens;       ///< the text split once (it views Lines, declared before it)

  std::string RulesSource;
  std::string RulesError;  ///< why there is no rule set; empty when it was read
  std::unique_ptr<tBeautifierFile> RuleSet;

 private:
  void LoadText();
  void LoadRuleSet();
};

/// The shared input, loaded on the first call.
tMicroInput& Input();

/// Skips the benchmark with the reason when there is no text; true when it can run.
bool NeedText(benchmark::State& state);
/// Skips the benchmark with the reason when there is no text or no rule set.
bool NeedRuleSet(benchmark::State& state);
/// Reports one pass over the whole text per iteration as bytes and tokens per second.
void ReportWholeText(benchmark::State& state);

}  // namespace micro
