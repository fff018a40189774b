// Splitting: tSplitList::LoadLines of the whole text into a fresh token list.
#include <memory>

#include "bench/micro/Benchmarks.h"
#include "bench/micro/MicroInput.h"

namespace {

void LoadLines(benchmark::State& state) {
  if (!micro::NeedText(state)) return;
  const StringList& lines = micro::Input().Lines;
  for (auto _ : state) {
    auto tokens = std::make_unique<tSplitList>();
    tokens->LoadLines(lines);
    benchmark::DoNotOptimize(tokens->Count());
    state.PauseTiming();  // freeing the list is not splitting
    tokens.reset();
    state.ResumeTiming();
  }
  micro::ReportWholeText(state);
}

}  // namespace

void micro::RegisterSplitBenchmarks() {
  benchmark::RegisterBenchmark("split/LoadLines", LoadLines)->Unit(benchmark::kMillisecond);
}
