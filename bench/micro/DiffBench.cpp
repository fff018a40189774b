// The unified diff of --diff, between the text and the text with some of its lines indented
// further: diff/UnifiedDiff/few changes ten lines spread over the text, diff/UnifiedDiff/every
// changes every line, as a first run over a code base that was never formatted does.
#include <algorithm>
#include <string>

#include "app/UnifiedDiff.h"
#include "bench/micro/Benchmarks.h"
#include "bench/micro/MicroInput.h"

namespace {

// The text as a file holds it, every step-th line indented by two more spaces.
std::string Indented(const StringList& lines, size_t step) {
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i)
    text += (step > 0 && i % step == step / 2 ? "  " : "") + ToUtf8(lines[i]) + "\r\n";
  return text;
}

void Diff(benchmark::State& state, bool everyLine) {
  if (!micro::NeedText(state)) return;
  const StringList& lines = micro::Input().Lines;
  const std::string before = Indented(lines, 0);
  const std::string after = Indented(lines, everyLine ? 1 : std::max<size_t>(lines.size() / 10, 1));
  for (auto _ : state) benchmark::DoNotOptimize(UnifiedDiff(before, after, "unit.pas"));
  micro::ReportWholeText(state);
}

}  // namespace

void micro::RegisterDiffBenchmarks() {
  benchmark::RegisterBenchmark("diff/UnifiedDiff/few", Diff, false)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("diff/UnifiedDiff/every", Diff, true)->Unit(benchmark::kMillisecond);
}
