#!/usr/bin/env bash
# Configures and builds one tree. Usage: build.sh [DIR] [extra cmake options]
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-build}; shift || true
lanceur=()
if command -v ccache >/dev/null; then
  # Paths relative to the tree, so that every clone of it shares the cache; the debug
  # information would otherwise hash the build folder and miss between two clones.
  export CCACHE_BASEDIR=$racine
  export CCACHE_NOHASHDIR=1
  lanceur=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$racine" -B "$racine/$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${lanceur[@]}" "$@" >/dev/null
cmake --build "$racine/$dir" -j"$(nproc)"
