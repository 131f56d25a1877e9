#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: unit, gui and e2e on the normal build,
# then unit and gui again on the AddressSanitizer + UBSan build with leak detection, the gui
# tests there both one process per test and all in one process (which shows state one case
# leaves to the next); last, every fuzz target for a short while.
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
cd "$racine"
scripts/setup.sh

scripts/build.sh build

echo "== unit"
(cd build && ctest -L unit --output-on-failure -j2)
echo "== gui + e2e (Xvfb, loopback only)"
scripts/isole.sh bash -c 'cd build && ctest -L "gui|e2e" --output-on-failure'

scripts/build.sh build-asan -DSORVENIA_SANITIZE=ON -DSORVENIA_BENCH=OFF
# Leaks fail the run too. The suppressions hold only what libraries allocate once per process
# and keep to its end, never our code.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS=suppressions=$racine/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
echo "== unit + gui under sanitizers"
(cd build-asan && ctest -L unit --output-on-failure -j2)
# GLib and GTK are built without frame pointers: the quick unwinder stops at g_malloc, which
# would leave a library's allocation looking like any other. A few frames more name the library.
gui_asan="$ASAN_OPTIONS:fast_unwind_on_malloc=0:malloc_context_size=10"
scripts/isole.sh env ASAN_OPTIONS="$gui_asan" bash -c 'cd build-asan && ctest -L gui --output-on-failure'
echo "== gui tests in one process under sanitizers"
scripts/isole.sh env ASAN_OPTIONS="$gui_asan" build-asan/tests/tests_gui

echo "== fuzz targets (15 s each)"
scripts/fuzz.sh 15
