#!/usr/bin/env bash
# Configures a build folder for Ninja: scripts/configure.sh BUILD [CMAKE OPTIONS...], of this tree or of the
# source folder that BRINDLE_SOURCE names (paths from this tree's root). A compiler cache,
# where the machine has one, makes repeated builds cheap; a machine without one builds without it.
set -euo pipefail
cd "$(dirname "$0")/.."
build="$1"
shift
launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake -S "${BRINDLE_SOURCE:-.}" -B "$build" -G Ninja "${launcher[@]}" "$@" >/dev/null
