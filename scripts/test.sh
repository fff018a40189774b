#!/usr/bin/env bash
# Builds everything from nothing and runs the whole test suite: the plain build with warnings
# as errors (engine, command line, editor and controls under an X server), then the engine tests
# again under AddressSanitizer and UndefinedBehaviorSanitizer, a short run of each fuzz target (told
# and skipped where clang cannot build them), and a many-file run on two threads under
# ThreadSanitizer.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/scripts/deps.sh" all

cmake -S "$root" -B "$root/build" -G Ninja -DTALVEX_WERROR=ON -DTALVEX_TESTS=ON -DTALVEX_EDITOR=ON
cmake --build "$root/build"

cmake -S "$root" -B "$root/build-asan" -G Ninja -DTALVEX_WERROR=ON -DTALVEX_TESTS=ON \
      -DTALVEX_SANITIZE=ON -DTALVEX_EDITOR=OFF -DCMAKE_BUILD_TYPE=Debug
cmake --build "$root/build-asan"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
echo "== engine tests under AddressSanitizer and UndefinedBehaviorSanitizer"
ctest --test-dir "$root/build-asan" -L engine --output-on-failure -j2

echo "== fuzz targets, 20 seconds each"
fuzzed=0
bash "$root/scripts/fuzz.sh" 20 || fuzzed=$?
case $fuzzed in
  0) ;;
  2) echo "== fuzz targets SKIPPED: no clang++ with libFuzzer and the sanitizers (see above)" ;;
  *) exit "$fuzzed" ;;
esac

echo "== two threads under ThreadSanitizer"
bash "$root/scripts/tsan.sh"

echo "== all tests"
run=()
command -v xvfb-run >/dev/null && run=(xvfb-run -a -s "-screen 0 1280x1024x24")
"${run[@]}" ctest --test-dir "$root/build" --output-on-failure -j2
