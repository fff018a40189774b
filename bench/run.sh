#!/usr/bin/env bash
# Measures talvex against ptop (Free Pascal's pretty printer) in the same run, interleaved:
#   bash bench/run.sh [RUNS]
# Cases: one large file (Free Pascal's compiler sources concatenated); the 193 compiler files with
# one process per file, and in one talvex --check process with -j1 (both against ptop, one process
# per file); the same one process with -j2 against -j1; a tree of about 2,084 files (every k-th
# Pascal source of rtl/ and packages/) with -j2 against -j1, given with --files-from; start-up on a
# one-line file (against a C program that only prints a line); and scale (the large file repeated
# 1, 4 and 12 times). Prints median wall times, the ratio peer/talvex (j1/j2 for threads) and peak
# memory. Installs fpc, fpc-source-3.2.2 and time when missing. Exits 1, after every figure, when
# talvex could not format a file (its messages are printed at the end).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
runs=${1:-5}
fpcsrc=/usr/share/fpcsrc/3.2.2
src=$fpcsrc/compiler
tree_target=2084  # files in the tree case
tree_goal_mb=150  # peak memory goal of the -j2 --check run on the tree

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
many=("$src"/*.pas)

# The tree: every k-th file of the sorted Pascal sources under rtl/ and packages/, k such that
# about $tree_target files are chosen.
find "$fpcsrc/rtl" "$fpcsrc/packages" -type f \( -iname '*.pas' -o -iname '*.pp' -o -iname '*.inc' \
  -o -iname '*.lpr' -o -iname '*.dpr' \) | LC_ALL=C sort > "$work/sources.txt"
sources=$(wc -l < "$work/sources.txt")
step=$(awk -v n="$sources" -v t="$tree_target" 'BEGIN {k = int(n / t + 0.5); print (k < 1 ? 1 : k)}')
awk -v k="$step" '(NR - 1) % k == 0' "$work/sources.txt" > "$work/tree.txt"
tree=$(wc -l < "$work/tree.txt")
tree_bytes=$(tr '\n' '\0' < "$work/tree.txt" | xargs -0 cat | wc -c)

now() { date +%s%N; }
median() { sort -n | awk '{a[NR]=$1} END {m=(NR%2)?a[(NR+1)/2]:(a[NR/2]+a[NR/2+1])/2; printf "%.4f", m/1e9}'; }

# A talvex run with the bench's rules. An exit above OK (0; 1 for --check: a file would change)
# means a file could not be formatted or a usage error: its messages are kept in $work/failures,
# told once each at the end, and the script exits 1 once every figure is printed.
talvex_run() {  # talvex_run OK ARG...
  local ok=$1 status=0; shift
  "$talvex" --rules "$rules" "$@" 2> "$work/talvex.err" || status=$?
  if [ "$status" -gt "$ok" ]; then
    if [ -s "$work/talvex.err" ]; then cat "$work/talvex.err"; else echo "talvex $*: exit $status"; fi >> "$work/failures"
  fi
}
talvex_check() { talvex_run 1 "-j$1" --check "${@:2}" > /dev/null; }  # talvex_check JOBS ARG...

# Commands: a case is a pair of shell snippets run alternately, $runs times each.
run_talvex_file() { talvex_run 0 --stdout "$1" > "$work/out.talvex"; }
run_ptop_file() { ptop "$1" "$work/out.ptop" > /dev/null; }
run_talvex_many() { for f in "${many[@]}"; do talvex_run 0 --stdout "$f" > "$work/out.talvex"; done; }
run_ptop_many() { for f in "${many[@]}"; do ptop "$f" "$work/out.ptop" > /dev/null; done; }
run_talvex_many_j1() { talvex_check 1 "${many[@]}"; }
run_talvex_many_j2() { talvex_check 2 "${many[@]}"; }
run_talvex_tree_j1() { talvex_check 1 --files-from "$work/tree.txt"; }
run_talvex_tree_j2() { talvex_check 2 --files-from "$work/tree.txt"; }
run_talvex_start() { for _ in $(seq 100); do talvex_run 0 --stdout "$work/one.pas" > /dev/null; done; }
run_floor_start() { for _ in $(seq 100); do "$work/floor" > /dev/null; done; }

compare() {  # compare NAME MINE_NAME PEER_NAME mine-fn peer-fn [arg]
  local name=$1 me=$2 peer=$3 mine=$4 theirs=$5 arg=${6:-}
  local a=() b=()
  for _ in $(seq "$runs"); do
    local t0; t0=$(now); $mine $arg; a+=($(( $(now) - t0 )))
    t0=$(now); $theirs $arg; b+=($(( $(now) - t0 )))
  done
  local ma mb
  ma=$(printf '%s\n' "${a[@]}" | median)
  mb=$(printf '%s\n' "${b[@]}" | median)
  printf '%-28s %-6s %9.4f s   %-6s %9.4f s   ratio %s/%s %7.2f\n' \
    "$name" "$me" "$ma" "$peer" "$mb" "$peer" "$me" "$(awk -v x="$mb" -v y="$ma" 'BEGIN {print (y > 0 ? x / y : 0)}')"
}
measure() { compare "$1" talvex "${@:2}"; }  # measure NAME PEER_NAME talvex-fn peer-fn [arg]

peak() {  # peak NAME command...
  local name=$1; shift
  /usr/bin/time -f "%M" -o "$work/mem" "$@" > /dev/null 2>&1 || true
  # time writes "Command exited with non-zero status N" before the figure when the command fails
  printf '%-28s peak memory %8.1f MB\n' "$name" "$(awk 'END {print $1 / 1024}' "$work/mem")"
}

size=$(stat -c %s "$work/large.pas")
echo "talvex: $talvex"
echo "rules:  $rules"
echo "large file: $size bytes, $(wc -l < "$work/large.pas") lines; $runs runs each, medians"
echo "tree: $tree of $sources Pascal sources in rtl/ and packages/ (one in $step), $tree_bytes bytes"
measure "large file" ptop run_talvex_file run_ptop_file "$work/large.pas"
measure "${#many[@]} files, process per file" ptop run_talvex_many run_ptop_many
measure "${#many[@]} files, one process -j1" ptop run_talvex_many_j1 run_ptop_many
compare "${#many[@]} files, one process" j2 j1 run_talvex_many_j2 run_talvex_many_j1
compare "tree ($tree files)" j2 j1 run_talvex_tree_j2 run_talvex_tree_j1
measure "start-up x100" floor run_talvex_start run_floor_start
for n in 1 4 12; do
  measure "scale x$n" ptop run_talvex_file run_ptop_file "$work/large$n.pas"
done
peak "talvex large file" "$talvex" --rules "$rules" --stdout "$work/large.pas"
peak "ptop large file" ptop "$work/large.pas" "$work/out.ptop"
awk -v s="$size" 'BEGIN {printf "%-28s memory goal %8.1f MB (6 x size + 10 MB)\n", "", (6 * s) / 1048576 + 10}'
peak "talvex tree -j2 --check" "$talvex" -j2 --check --rules "$rules" --files-from "$work/tree.txt"
printf '%-28s memory goal %8.1f MB\n' "" "$tree_goal_mb"

# Micro-benchmarks of the engine's steps on the same text and rules: splitting, rule matching, a
# whole run in memory, writing (bench/micro; bytes/s are bytes of source text per second).
cmake -S "$root" -B "$build" -DTALVEX_MICRO_BENCH=ON >/dev/null
if cmake --build "$build" --target talvex-micro -j2 >/dev/null; then
  echo
  TALVEX_MICRO_INPUT="$work/large.pas" TALVEX_BENCH_RULES="$rules" "$build/talvex-micro" --benchmark_min_time=0.1
else
  echo "micro-benchmarks: talvex-micro could not be built (is libbenchmark-dev installed?)" >&2
fi

if [ -s "$work/failures" ]; then
  echo "talvex could not format every file; the figures above include these refusals:" >&2
  awk '!seen[$0]++' "$work/failures" >&2
  exit 1
fi
