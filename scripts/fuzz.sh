#!/usr/bin/env bash
# Builds the fuzz targets (clang, ASan + UBSan, in build-fuzz) and runs each for SECONDS
# (default 15) from a copy of its seed corpus, so the committed corpus never grows.
# Prints runs per second for each target; exits non-zero when one finds a fault.
# Usage: fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
secondes=${1:-15}; shift || true

lanceur=()
if command -v ccache >/dev/null; then
  export CCACHE_BASEDIR=$racine
  export CCACHE_NOHASHDIR=1  # the debug information would hash the build folder
  lanceur=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
CC=clang CXX=clang++ cmake -S "$racine" -B "$racine/build-fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSORVENIA_FUZZ=ON -DSORVENIA_TESTS=OFF -DSORVENIA_BENCH=OFF "${lanceur[@]}" >/dev/null
cmake --build "$racine/build-fuzz" -j"$(nproc)" --target fuzz

cibles=("$@")
if [ ${#cibles[@]} -eq 0 ]; then
  for f in "$racine"/fuzz/*_fuzz.cpp; do cibles+=("$(basename "$f" .cpp)"); done
fi

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
travail=$(mktemp -d)
# The targets' own files, in memory when the system offers it.
if [ -d /dev/shm ]; then fichiers=$(mktemp -d /dev/shm/sorvenia-fuzz.XXXXXX); else fichiers=$travail/fichiers; mkdir -p "$fichiers"; fi
export SORVENIA_FUZZ_DOSSIER=$fichiers
trap 'rm -rf "$travail" "$fichiers"' EXIT
echec=0
for cible in "${cibles[@]}"; do
  nom=${cible%_fuzz}
  corpus=$travail/$nom
  mkdir -p "$corpus" "$travail/fautes-$nom"
  if [ -d "$racine/fuzz/corpus/$nom" ]; then cp -r "$racine/fuzz/corpus/$nom/." "$corpus/"; fi
  journal=$travail/$nom.log
  if (cd "$travail/fautes-$nom" && "$racine/build-fuzz/fuzz/$cible" "$corpus" \
        -max_total_time="$secondes" -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 >"$journal" 2>&1); then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$journal")
    duree=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$journal")
    printf '%-20s %10s runs  %8s runs/s\n' "$nom" "${runs:-?}" "${duree:-?}"
  else
    echo "== $nom: FAULT"
    tail -n 60 "$journal"
    for f in "$travail/fautes-$nom"/*; do
      [ -e "$f" ] || continue
      mkdir -p "$racine/build-fuzz/fautes"
      cp "$f" "$racine/build-fuzz/fautes/$nom-$(basename "$f")"
      echo "input kept in build-fuzz/fautes/$nom-$(basename "$f")"
    done
    echec=1
  fi
done
exit $echec
