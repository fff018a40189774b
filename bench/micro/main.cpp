// talvex-micro: Google Benchmark timings of the engine's hot steps on real Pascal text.
//   talvex-micro [--benchmark_filter=REGEX] [--benchmark_min_time=SECONDS] [other --benchmark_ flags]
// TALVEX_MICRO_INPUT names the text (a Pascal file, or a folder whose *.pas files are read as
// one text; Free Pascal's compiler sources by default), TALVEX_BENCH_RULES the rule file
// (bench/bench-rules.tvx by default).
#include <string>

#include "bench/micro/Benchmarks.h"
#include "bench/micro/MicroInput.h"

namespace {

std::string Describe(const micro::tMicroInput& input) {
  if (!input.TextError.empty()) return input.TextError;
  return input.TextSource + ": " + std::to_string(input.Bytes) + " bytes, " +
         std::to_string(input.Lines.size()) + " lines, " + std::to_string(input.Tokens.Count()) + " tokens";
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  const micro::tMicroInput& input = micro::Input();
  benchmark::AddCustomContext("input", Describe(input));
  benchmark::AddCustomContext("rules", input.RulesError.empty() ? input.RulesSource : input.RulesError);
  micro::RegisterSplitBenchmarks();
  micro::RegisterMatchBenchmarks();
  micro::RegisterRunBenchmarks();
  micro::RegisterWriteBenchmarks();
  micro::RegisterDiffBenchmarks();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
