// The benchmarks of each step of a run, registered by main in the order a run takes them.
#pragma once

namespace micro {

void RegisterSplitBenchmarks();  ///< split/...
void RegisterMatchBenchmarks();  ///< match/...
void RegisterRunBenchmarks();    ///< run/...: a whole BeautifyLines
void RegisterWriteBenchmarks();  ///< write/...
void RegisterDiffBenchmarks();   ///< diff/...: the unified diff of --diff

}  // namespace micro
