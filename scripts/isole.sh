#!/usr/bin/env bash
# Runs a command inside a network namespace that has only loopback, with its own X server
# (Xvfb), its own session bus and a private runtime folder. Usage: isole.sh COMMAND...
set -euo pipefail
if [ "${SORVENIA_ISOLE:-}" != 1 ]; then
  if [ "$(id -u)" -eq 0 ]; then
    exec unshare --net env SORVENIA_ISOLE=1 "$0" "$@"
  fi
  exec unshare -rn env SORVENIA_ISOLE=1 "$0" "$@"
fi
ip link set lo up

runtime=$(mktemp -d /tmp/sorvenia-run.XXXXXX)
chmod 700 "$runtime"
export XDG_RUNTIME_DIR=$runtime

if [ -z "${DISPLAY:-}" ] || [ "${SORVENIA_XVFB:-1}" = 1 ]; then
  n=90
  while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
  Xvfb ":$n" -screen 0 1280x900x24 -nolisten tcp >"$runtime/xvfb.log" 2>&1 &
  xvfb=$!
  trap 'kill $xvfb 2>/dev/null || true; rm -rf "$runtime"' EXIT
  for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
  export DISPLAY=":$n"
fi
export WEBKIT_DISABLE_COMPOSITING_MODE=1
export GSK_RENDERER=${GSK_RENDERER:-cairo}
export NO_AT_BRIDGE=1
dbus-run-session -- "$@"
