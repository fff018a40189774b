#!/usr/bin/env bash
# Formats the engine tests' corpus (real Free Pascal units, by the corpus rule files and the
# default style) with two threads in one process, in a talvex built with ThreadSanitizer; fails on
# any report of a data race, and when the output differs from a one-thread run.
#   bash scripts/tsan.sh            builds build-tsan/talvex first
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$root/build-tsan
cmake -S "$root" -B "$build" -G Ninja -DTALVEX_WERROR=ON -DTALVEX_TESTS=OFF -DTALVEX_EDITOR=OFF \
      -DTALVEX_SANITIZE_THREAD=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target talvex
talvex=$build/talvex

src=/usr/share/fpcsrc/3.2.2
work=$(mktemp -d /tmp/talvex-tsan.XXXXXX)
trap 'rm -rf "$work"' EXIT
# The corpus test's sources, every one of them copied so that the run may rewrite them.
grep -o '"[a-z-]*/[a-z/_0-9-]*\.\(pas\|pp\|inc\)"' "$root/tests/rules/corpus_test.cpp" | tr -d '"' |
  while read -r f; do
    mkdir -p "$work/src/$(dirname "$f")"
    cp "$src/$f" "$work/src/$f"
  done
cp -r "$work/src" "$work/pristine"

export TSAN_OPTIONS="halt_on_error=1 exitcode=66 second_deadlock_stack=1"
status=0
for rules in "$root"/tests/rules/data/corpus/*.tvx "$root/rules/default/TalvexBeautifier.tvx"; do
  for mode in --check --diff ""; do
    rm -rf "$work/src" && cp -r "$work/pristine" "$work/src"
    code=0
    (cd "$work" && "$talvex" --rules "$rules" $mode -j2 src >"$work/out2" 2>"$work/err2") || code=$?
    if [ "$code" -gt 2 ]; then
      echo "tsan: $(basename "$rules") ${mode:-(write)}: exit $code"
      cat "$work/err2"
      status=1
      continue
    fi
    cp -r "$work/src" "$work/written2"
    rm -rf "$work/src" && cp -r "$work/pristine" "$work/src"
    (cd "$work" && "$talvex" --rules "$rules" $mode -j1 src >"$work/out1" 2>"$work/err1") || true
    if ! cmp -s "$work/out1" "$work/out2" || ! cmp -s "$work/err1" "$work/err2" ||
       ! diff -r -q "$work/src" "$work/written2" >/dev/null; then
      echo "tsan: $(basename "$rules") ${mode:-(write)}: two threads gave other results than one"
      status=1
    fi
    rm -rf "$work/written2"
  done
  echo "tsan: $(basename "$rules"): no data race, same results with one and two threads"
done
exit $status
