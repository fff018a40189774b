#!/usr/bin/env bash
# Installs the Debian packages a build needs, only those that are missing.
#   deps.sh engine   what the command-line program needs
#   deps.sh all      also the tests, the editor, the benchmarks and the fuzz targets (clang)
#   deps.sh engine PACKAGE...   what the command-line program needs, and these packages
set -euo pipefail
packages=(cmake ninja-build g++ libicu-dev)
if [ "${1:-engine}" = all ]; then
  packages+=(libgtest-dev libgmock-dev libbenchmark-dev qt6-base-dev xvfb xauth patch fpc-source-3.2.2
             clang libclang-rt-dev)
fi
[ $# -gt 0 ] && shift
packages+=("$@")
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}" >&2
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
fi
