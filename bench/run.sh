#!/usr/bin/env bash
# Measures talvex against ptop (Free Pascal's pretty printer) in the same run, interleaved:
#   bash bench/run.sh [RUNS]
# Cases: one large file (Free Pascal's compiler sources concatenated), many files (one process per
# file), start-up on a one-line file (against a C program that only prints a line), and scale (the
# large file repeated 1, 4 and 12 times). Prints median wall times, the ratio ptop/talvex and peak
# memory. Installs fpc, fpc-source-3.2.2 and time when missing.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
runs=${1:-5}
src=/usr/share/fpcsrc/3.2.2/compiler

bash "$root/scripts/deps.sh" engine fpc fpc-source-3.2.2 time gcc libbenchmark-dev

build=$root/build-bench
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTALVEX_TESTS=OFF -DTALVEX_EDITOR=OFF >/dev/null
cmake --build "$build" --target talvex >/dev/null
talvex=$build/talvex
rules=${TALVEX_BENCH_RULES:-$root/bench/bench-rules.tvx}

work=$(mktemp -d /tmp/talvex-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
cc -O2 -o "$work/floor" "$root/bench/floor.c"
cat "$src"/*.pas > "$work/large.pas"
printf 'program One; begin end.\n' > "$work/one.pas"
for n in 4 12; do
  for _ in $(seq "$n"); do cat "$work/large.pas"; done > "$work/large$n.pas"
done
cp "$work/large.pas" "$work/large1.pas"

now() { date +%s%N; }
median() { sort -n | awk '{a[NR]=$1} END {m=(NR%2)?a[(NR+1)/2]:(a[NR/2]+a[NR/2+1])/2; printf "%.4f", m/1e9}'; }

# Commands: a case is a pair of shell snippets run alternately, $runs times each.
run_talvex_file() { "$talvex" --rules "$rules" --stdout "$1" > "$work/out.talvex"; }
run_ptop_file() { ptop "$1" "$work/out.ptop" > /dev/null; }
run_talvex_many() { for f in "$src"/*.pas; do "$talvex" --rules "$rules" --stdout "$f" > "$work/out.talvex"; done; }
run_ptop_many() { for f in "$src"/*.pas; do ptop "$f" "$work/out.ptop" > /dev/null; done; }
run_talvex_start() { for _ in $(seq 100); do "$talvex" --rules "$rules" --stdout "$work/one.pas" > /dev/null; done; }
run_floor_start() { for _ in $(seq 100); do "$work/floor" > /dev/null; done; }

measure() {  # measure NAME PEER_NAME talvex-fn peer-fn [arg]
  local name=$1 peer=$2 mine=$3 theirs=$4 arg=${5:-}
  local a=() b=()
  for _ in $(seq "$runs"); do
    local t0; t0=$(now); $mine $arg; a+=($(( $(now) - t0 )))
    t0=$(now); $theirs $arg; b+=($(( $(now) - t0 )))
  done
  local ma mb
  ma=$(printf '%s\n' "${a[@]}" | median)
  mb=$(printf '%s\n' "${b[@]}" | median)
  printf '%-22s talvex %9.4f s   %-6s %9.4f s   ratio %s/talvex %7.2f\n' \
    "$name" "$ma" "$peer" "$mb" "$peer" "$(awk -v x="$mb" -v y="$ma" 'BEGIN {print (y > 0 ? x / y : 0)}')"
}

peak() {  # peak NAME command...
  local name=$1; shift
  /usr/bin/time -f "%M" -o "$work/mem" "$@" > /dev/null 2>&1 || true
  printf '%-22s peak memory %8.1f MB\n' "$name" "$(awk '{print $1 / 1024}' "$work/mem")"
}

size=$(stat -c %s "$work/large.pas")
echo "talvex: $talvex"
echo "rules:  $rules"
echo "large file: $size bytes, $(wc -l < "$work/large.pas") lines; $runs runs each, medians"
measure "large file" ptop run_talvex_file run_ptop_file "$work/large.pas"
measure "many files (193)" ptop run_talvex_many run_ptop_many
measure "start-up x100" floor run_talvex_start run_floor_start
for n in 1 4 12; do
  measure "scale x$n" ptop run_talvex_file run_ptop_file "$work/large$n.pas"
done
peak "talvex large file" "$talvex" --rules "$rules" --stdout "$work/large.pas"
peak "ptop large file" ptop "$work/large.pas" "$work/out.ptop"
awk -v s="$size" 'BEGIN {printf "%-22s memory goal %8.1f MB (6 x size + 10 MB)\n", "", (6 * s) / 1048576 + 10}'

# Micro-benchmarks of the engine's steps on the same text and rules: splitting, rule matching, a
# whole run in memory, writing (bench/micro; bytes/s are bytes of source text per second).
cmake -S "$root" -B "$build" -DTALVEX_MICRO_BENCH=ON >/dev/null
if cmake --build "$build" --target talvex-micro -j2 >/dev/null; then
  echo
  TALVEX_MICRO_INPUT="$work/large.pas" TALVEX_BENCH_RULES="$rules" "$build/talvex-micro" --benchmark_min_time=0.1
else
  echo "micro-benchmarks: talvex-micro could not be built (is libbenchmark-dev installed?)" >&2
fi
