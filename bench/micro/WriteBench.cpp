// Writing: tSplitList::WriteLines of the whole split text into a separate, empty line list.
#include "bench/micro/Benchmarks.h"
#include "bench/micro/MicroInput.h"

namespace {

void WriteLines(benchmark::State& state) {
  if (!micro::NeedText(state)) return;
  tSplitList& tokens = micro::Input().Tokens;
  for (auto _ : state) {
    StringList output;
    tokens.WriteLines(output);
    benchmark::DoNotOptimize(output.data());
    state.PauseTiming();  // freeing the lines is not writing
    StringList().swap(output);
    state.ResumeTiming();
  }
  micro::ReportWholeText(state);
}

}  // namespace

void micro::RegisterWriteBenchmarks() {
  benchmark::RegisterBenchmark("write/WriteLines", WriteLines)->Unit(benchmark::kMillisecond);
}
