#!/usr/bin/env bash
# Installs what is missing, builds, and launches the browser with any addresses given.
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
"$racine/scripts/setup.sh"
"$racine/scripts/build.sh" build
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  # No desktop here: show it on a virtual screen rather than fail.
  exec xvfb-run -a -s "-screen 0 1280x900x24" "$racine/build/sorvenia" "$@"
fi
exec "$racine/build/sorvenia" "$@"
