#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang into build-fuzz/ and runs each for SECONDS
# (default 30), one after the other, starting from the seeds of fuzz/corpus/<target>/ (the two
# targets that take Pascal sources share fuzz/corpus/pascal/). The seeds are copied to a scratch
# folder first, so a run never adds to them. Every crash, leak, timeout
# (10 s) and out-of-memory (2 GB resident, 1 GB in one allocation) is kept under
# build-fuzz/findings/<target>/ and listed at the end; the script then exits 1.
#   bash scripts/fuzz.sh [SECONDS] [TARGET...]     targets: split_write rule_file pattern_match
#                                                  default_style (all by default)
# A finding is replayed with build-fuzz/fuzz/fuzz_<target> FILE, and shrunk with
#   build-fuzz/fuzz/fuzz_<target> -minimize_crash=1 -runs=10000 FILE
# Without a clang++ that builds and runs a libFuzzer program with AddressSanitizer and
# UndefinedBehaviorSanitizer (Debian: clang and libclang-rt-dev, installed here when missing and
# apt-get is at hand), it says so and exits 2, having fuzzed nothing.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
seconds=${1:-30}
[ $# -gt 0 ] && shift
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(split_write rule_file pattern_match default_style)

work=$(mktemp -d /tmp/talvex-fuzz.XXXXXX)
trap 'rm -rf "$work"' EXIT

# Whether clang++ builds a libFuzzer program with both sanitizers, and the program runs.
fuzzer_toolchain() {
  printf '%s\n' '#include <cstddef>' '#include <cstdint>' \
    'extern "C" int LLVMFuzzerTestOneInput(const uint8_t*, size_t) { return 0; }' >"$work/probe.cpp"
  clang++ -fsanitize=fuzzer,address,undefined "$work/probe.cpp" -o "$work/probe" >"$work/probe.log" 2>&1 &&
    "$work/probe" -runs=1 >>"$work/probe.log" 2>&1
}
if ! fuzzer_toolchain; then
  command -v apt-get >/dev/null && command -v dpkg-query >/dev/null &&
    { bash "$root/scripts/deps.sh" engine clang libclang-rt-dev || true; }
  if ! fuzzer_toolchain; then
    echo "fuzz: no fuzzing here: clang++ does not build and run a libFuzzer program with" \
         "-fsanitize=fuzzer,address,undefined (Debian: apt-get install clang libclang-rt-dev)" >&2
    sed 's/^/  /' "$work/probe.log" | head -5 >&2
    exit 2
  fi
fi

build=$root/build-fuzz
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DTALVEX_FUZZ=ON -DTALVEX_TESTS=OFF \
  -DTALVEX_EDITOR=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
nice -n 10 cmake --build "$build" --target "${targets[@]/#/fuzz_}"

export ASAN_OPTIONS=detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
failed=()
for target in "${targets[@]}"; do
  corpus=$work/$target
  findings=$build/findings/$target
  mkdir -p "$corpus" "$findings"
  case $target in
    split_write | default_style) seeds=pascal ;;  # both take Pascal sources
    *) seeds=$target ;;
  esac
  cp "$root/fuzz/corpus/$seeds/"* "$corpus/"
  dict=$root/fuzz/$seeds.dict
  echo "== fuzz_$target: ${seconds} s"
  code=0
  nice -n 10 "$build/fuzz/fuzz_$target" "$corpus" -dict="$dict" -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=2048 -malloc_limit_mb=1024 -print_final_stats=1 -artifact_prefix="$findings/" \
    >"$work/$target.log" 2>&1 || code=$?
  grep -E '^(#[0-9]+ +DONE|stat::number_of_executed_units|stat::peak_rss_mb)' "$work/$target.log" || true
  if [ "$code" -ne 0 ]; then
    echo "fuzz_$target: FINDING (exit $code)"
    grep -E '^(==[0-9]+==ERROR|SUMMARY|artifact_prefix|Test unit written|[a-z_]+: )' "$work/$target.log" | head -20
    cp "$work/$target.log" "$findings/last-run.log"
    failed+=("$target")
  else
    echo "fuzz_$target: nothing found"
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: findings in ${failed[*]} (under $build/findings/)"
  exit 1
fi
echo "fuzz: no finding in ${targets[*]}"
