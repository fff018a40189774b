#!/usr/bin/env bash
# Judges a style (by default the shipped one) on Free Pascal's own sources:
#   bash bench/quality.sh [--keep] [RULES.tvx]
# Formats every *.pas, *.pp and *.inc of compiler/, rtl/ and packages/ of fpc-source-3.2.2 with
# `talvex --rules RULES --stdout FILE`, formats each result again, and reports
#   - failures: runs that ended in an error;
#   - token preservation: files whose tokens other than white space and line ends changed in
#     anything but the letter case of names (bench/quality/tokcmp.cpp; goal: none);
#   - idempotence: files that change when formatted a second time (goal: none);
#   - stability: the share of source lines left unchanged;
#   - compile equivalence: units compiled with fpc (no debug information) from the sources and
#     from the formatted sources give the same machine code (objdump -d of every object file).
# Installs fpc and fpc-source-3.2.2 when missing and builds talvex into build-quality/.
# Environment: TALVEX_QUALITY_JOBS (default 2), TALVEX_QUALITY_FILES (a file of source paths
# relative to the source root, to judge a subset), TALVEX_QUALITY_SOURCES (default
# /usr/share/fpcsrc/3.2.2). With --keep the work folder (formatted tree, lists of the files
# behind every figure) is kept and named at the end.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
keep=0
if [ "${1:-}" = --keep ]; then keep=1; shift; fi
rules=$(realpath "${1:-$root/rules/default/TalvexBeautifier.tvx}")
src=${TALVEX_QUALITY_SOURCES:-/usr/share/fpcsrc/3.2.2}
jobs=${TALVEX_QUALITY_JOBS:-2}
started=$(date +%s)

bash "$root/scripts/deps.sh" engine fpc fpc-source-3.2.2 binutils diffutils

build=$root/build-quality
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTALVEX_TESTS=OFF -DTALVEX_EDITOR=OFF >/dev/null
cmake --build "$build" --target talvex -j2 >/dev/null
talvex=$build/talvex
[ -x "$talvex" ] || talvex=$build/app/talvex

work=$(mktemp -d /tmp/talvex-quality.XXXXXX)
if [ "$keep" = 0 ]; then trap 'rm -rf "$work"' EXIT; fi
g++ -O2 -std=c++17 -o "$work/tokcmp" "$root/bench/quality/tokcmp.cpp"

if [ -n "${TALVEX_QUALITY_FILES:-}" ]; then
  cp "$TALVEX_QUALITY_FILES" "$work/files"
else
  (cd "$src" && find compiler rtl packages -type f \( -name '*.pas' -o -name '*.pp' -o -name '*.inc' \) | sort) > "$work/files"
fi

# One line per file: PATH RESULT TOKENS SECOND_RUN LINES CHANGED_LINES
judge() {
  local rel=$1 in=$src/$1 out=$work/fmt/$1
  mkdir -p "$(dirname "$out")"
  if ! "$talvex" --rules "$rules" --stdout "$in" > "$out" 2> "$out.err"; then
    cp "$in" "$out"
    echo "$rel failed - - 0 0"
    return
  fi
  rm -f "$out.err"
  local tokens=same again=same lines changed
  "$work/tokcmp" "$in" "$out" > /dev/null || tokens=changed
  if ! "$talvex" --rules "$rules" --stdout "$out" > "$out.again" 2>/dev/null; then
    again=failed
  elif ! cmp -s "$out" "$out.again"; then
    again=changed
  else
    rm -f "$out.again"
  fi
  lines=$(wc -l < "$in")
  changed=$(diff --strip-trailing-cr --unchanged-line-format= --old-line-format='-
' --new-line-format= "$in" "$out" | wc -l || true)
  echo "$rel ok $tokens $again $lines $changed"
}
export -f judge
export src work talvex rules

echo "talvex: $talvex"
echo "rules:  $rules"
echo "corpus: $src ($(wc -l < "$work/files") files), $jobs jobs"
xargs -a "$work/files" -P "$jobs" -n 25 bash -c 'for f; do judge "$f"; done' _ > "$work/results"
formatted=$(date +%s)

awk -v w="$work" '
  { n++ }
  $2 == "failed" { failed++; print $1 > (w "/failed"); next }
  { lines += $5; changed += $6 }
  $3 == "changed" { tok++; print $1 > (w "/tokens-changed") }
  $4 != "same" { again++; print $1 > (w "/second-run-changed") }
  END {
    printf "files:               %d\n", n
    printf "failed runs:         %d\n", failed
    printf "tokens changed:      %d files (goal 0)\n", tok
    printf "second run changed:  %d files (goal 0)\n", again
    printf "stability:           %.1f%% of %d source lines unchanged\n", lines ? 100 * (lines - changed) / lines : 0, lines
  }' "$work/results"
for list in failed tokens-changed second-run-changed; do
  if [ -s "$work/$list" ]; then
    echo "  $list (first 10):"
    head -10 "$work/$list" | sed 's/^/    /'
  fi
done
if [ -s "$work/tokens-changed" ]; then
  echo "  first token differences:"
  head -5 "$work/tokens-changed" | while read -r f; do
    "$work/tokcmp" "$src/$f" "$work/fmt/$f" | sed "s|^$src/|    |" || true
  done
fi

# Compile equivalence: each unit with the folders it needs (relative to the source root), compiled
# once from the sources and once from the formatted tree; every object file is disassembled.
units=(
  "packages/fcl-base/src/contnrs.pp" "packages/fcl-base/src/inifiles.pp"
  "packages/fcl-base/src/base64.pp" "packages/fcl-base/src/avl_tree.pp"
  "packages/fcl-base/src/blowfish.pp" "packages/fcl-base/src/custapp.pp"
  "packages/fcl-base/src/fpexprpars.pp" "packages/fcl-base/src/maskutils.pp"
  "packages/fcl-base/src/streamex.pp" "packages/fcl-base/src/uriparser.pp"
  "packages/fcl-base/src/csvreadwrite.pp" "packages/fcl-base/src/idea.pp"
  "packages/fcl-base/src/ascii85.pp" "packages/fcl-base/src/gettext.pp"
  "packages/fcl-base/src/fptemplate.pp" "packages/fcl-base/src/syncobjs.pp"
  "packages/fcl-base/src/rttiutils.pp" "packages/fcl-base/src/fptimer.pp"
  "packages/fcl-base/src/fpobserver.pp" "packages/fcl-json/src/fpjson.pp"
  "packages/fcl-json/src/jsonparser.pp" "packages/fcl-json/src/fpjsonrtti.pp"
  "packages/hash/src/md5.pp" "packages/hash/src/sha1.pp" "packages/hash/src/crc.pas"
  "packages/fcl-xml/src/xmlread.pp" "packages/fcl-xml/src/xmlwrite.pp"
  "packages/fcl-xml/src/xpath.pp" "packages/paszlib/src/zdeflate.pas"
  "packages/paszlib/src/zinflate.pas" "packages/fcl-passrc/src/pparser.pp"
  "packages/fcl-process/src/process.pp" "packages/fcl-image/src/fpreadpng.pp"
  "packages/rtl-objpas/src/inc/variants.pp" "packages/fcl-registry/src/registry.pp"
  "packages/numlib/src/typ.pas" "packages/fcl-web/src/base/httpdefs.pp"
  "packages/rtl-extra/src/inc/matrix.pp"
  "compiler/cfileutl.pas -dx86_64 compiler/x86_64 compiler/x86"
  "compiler/widestr.pas -dx86_64 compiler/x86_64 compiler/x86"
  "compiler/crefs.pas -dx86_64 compiler/x86_64 compiler/x86"
  "compiler/cstreams.pas -dx86_64 compiler/x86_64 compiler/x86"
  "compiler/cmsgs.pas -dx86_64 compiler/x86_64 compiler/x86"
  "compiler/tokens.pas -dx86_64 compiler/x86_64 compiler/x86"
)
compile() {  # compile TREE OUT UNIT [-dDEFINE] [EXTRA_FOLDER...]
  local tree=$1 out=$2 unit=$3; shift 3
  local dir folder flags=(-g- -O2 -FU"$out")
  dir=$(dirname "$tree/$unit")
  for folder in "$dir" "$dir/../inc" "$dir/unix" "$dir/linux"; do flags+=(-Fu"$folder" -Fi"$folder"); done
  for folder in "$@"; do
    case $folder in
      -d*) flags+=("$folder") ;;
      *) flags+=(-Fu"$tree/$folder" -Fi"$tree/$folder") ;;
    esac
  done
  mkdir -p "$out"
  fpc "${flags[@]}" "$tree/$unit" > "$out.log" 2>&1
}
same=0 differ=0 broken=0
: > "$work/compile-report"
for entry in "${units[@]}"; do
  read -r unit extra <<< "$entry"
  name=$(basename "$unit")
  [ -f "$work/fmt/$unit" ] || continue  # not among the files judged
  # shellcheck disable=SC2086
  if ! compile "$src" "$work/obj/before/$name" "$unit" $extra; then
    echo "  $unit: does not compile from the sources (skipped)" >> "$work/compile-report"
    continue
  fi
  # shellcheck disable=SC2086
  if ! compile "$work/fmt" "$work/obj/after/$name" "$unit" $extra; then
    broken=$((broken + 1))
    echo "  $unit: the formatted sources do not compile: $(grep -m1 -E 'Error|Fatal' "$work/obj/after/$name.log")" >> "$work/compile-report"
    continue
  fi
  result=same
  for o in "$work/obj/before/$name"/*.o; do
    a=$(objdump -d "$o" | tail -n +3 | md5sum)
    b=$( (objdump -d "$work/obj/after/$name/$(basename "$o")" 2>/dev/null || echo missing) | tail -n +3 | md5sum)
    if [ "$a" != "$b" ]; then
      result=differ
      echo "  $unit: $(basename "$o") differs" >> "$work/compile-report"
    fi
  done
  if [ "$result" = same ]; then same=$((same + 1)); else differ=$((differ + 1)); fi
done
mkdir -p "$work/obj/before"
objects=$(find "$work/obj/before" -name '*.o' | wc -l)
echo "compile equivalence: $same units same machine code, $differ differ, $broken do not compile ($objects object files)"
cat "$work/compile-report"
finished=$(date +%s)
echo "time: formatting $((formatted - started)) s, total $((finished - started)) s"
if [ "$keep" = 1 ]; then echo "work folder: $work"; fi
