#!/usr/bin/env bash
# Builds the command-line program into build/ when needed, then runs it:
#   bash scripts/talvex.sh path/to/Unit.pas
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/scripts/deps.sh" engine
cmake -S "$root" -B "$root/build" -G Ninja -DTALVEX_TESTS=OFF >/dev/null
cmake --build "$root/build" --target talvex >&2
exec "$root/build/talvex" "$@"
