// A whole run: BeautifyLines with the benchmark rule set, from the lines of the text to new lines
// (split, capitalise, rules of the sections in force, write), as talvex runs for one file, minus
// reading and writing the file.
#include "bench/micro/Benchmarks.h"
#include "bench/micro/MicroInput.h"
#include "platform/Error.h"
#include "rules/UnitApplyRules.h"

namespace {

void Beautify(benchmark::State& state) {
  if (!micro::NeedRuleSet(state)) return;
  micro::tMicroInput& input = micro::Input();
  try {
    for (auto _ : state) {
      StringList output;
      BeautifyLines(*input.RuleSet, input.Lines, output);
      benchmark::DoNotOptimize(output.data());
      state.PauseTiming();  // freeing the result is the caller's business
      StringList().swap(output);
      state.ResumeTiming();
    }
  } catch (const TalvexError& e) {
    state.SkipWithError(e.what());
    return;
  }
  micro::ReportWholeText(state);
}

}  // namespace

void micro::RegisterRunBenchmarks() {
  benchmark::RegisterBenchmark("run/BeautifyLines", Beautify)->Unit(benchmark::kMillisecond);
}
