#!/usr/bin/env bash
# Keeps docs/architecture.md true to the code: fails when a path it names in backquotes (any
# text with a "/") no longer exists, or when a function or type named in a table row is no
# longer a word of the files that the same row names. "A::B" needs both words in one file; a
# name equal to a row file's base name (a unit name) also counts.
#
#   check_architecture.sh [ROOT [DOC]]   ROOT: the source tree (default: this one);
#                                        DOC: the page (default: ROOT/docs/architecture.md)
#   check_architecture.sh --self-test    shows that a missing file and a missing name both fail
set -uo pipefail

path_re='^[A-Za-z0-9_.-]+(/[A-Za-z0-9_.*-]*)+$'
name_re='^[A-Za-z_][A-Za-z0-9_]*(::[A-Za-z_~][A-Za-z0-9_]*)*$'

# Whether every word of NAME ("A::B" splits into A and B) stands in FILE as a whole word.
names_in() {
  local name=$1 file=$2 word
  for word in ${name//::/ }; do
    grep -qw -- "$word" "$file" || return 1
  done
}

check() {
  local root=$1 doc=$2 failures=0 number=0 line item name file found
  [[ -f $doc ]] || { echo "$doc: missing"; return 1; }
  while IFS= read -r line || [[ -n $line ]]; do
    number=$((number + 1))
    local -a items=() files=()
    while IFS= read -r item; do
      [[ -n $item ]] && items+=("${item//\`/}")
    done < <(grep -o '`[^`]*`' <<<"$line")
    for item in "${items[@]}"; do
      [[ $item =~ $path_re ]] || continue
      if [[ ! -e $root/$item ]]; then
        echo "$doc:$number: no file or folder $item"
        failures=$((failures + 1))
      elif [[ -f $root/$item ]]; then
        files+=("$root/$item")
      fi
    done
    [[ $line == '|'* ]] || continue
    for name in "${items[@]}"; do
      [[ $name =~ $name_re ]] || continue
      found=0
      for file in "${files[@]}"; do
        local base=${file##*/}
        if [[ $name == "${base%.*}" ]] || names_in "$name" "$file"; then
          found=1
          break
        fi
      done
      if ((found == 0)); then
        echo "$doc:$number: $name is in none of the row's files: ${files[*]#"$root/"}"
        failures=$((failures + 1))
      fi
    done
  done <"$doc"
  ((failures == 0))
}

self_test() {
  local dir
  dir=$(mktemp -d)
  trap 'rm -rf "$dir"' RETURN
  mkdir -p "$dir/unit"
  printf 'struct tThing { void Run(); };\n' >"$dir/unit/Thing.h"
  printf '| step | `unit/Thing.h` | `Thing`, `tThing::Run` |\n' >"$dir/good.md"
  printf 'See `unit/Gone.h`.\n' >"$dir/gone-file.md"
  printf '| step | `unit/Thing.h` | `tThing::Stop` |\n' >"$dir/gone-name.md"
  check "$dir" "$dir/good.md" || { echo "self-test: a true page failed"; return 1; }
  if check "$dir" "$dir/gone-file.md" >/dev/null; then echo "self-test: a missing file passed"; return 1; fi
  if check "$dir" "$dir/gone-name.md" >/dev/null; then echo "self-test: a missing name passed"; return 1; fi
  echo "self-test passed"
}

if [[ ${1:-} == --self-test ]]; then
  self_test
  exit
fi
root=${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
doc=${2:-$root/docs/architecture.md}
if check "$root" "$doc"; then
  echo "$doc names only what exists"
else
  exit 1
fi
