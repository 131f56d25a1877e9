#!/usr/bin/env bash
# Configures and builds one tree. Usage: build.sh [DIR] [extra cmake options]
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-build}; shift || true
cmake -S "$racine" -B "$racine/$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$racine/$dir" -j"$(nproc)"
