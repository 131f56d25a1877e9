#!/usr/bin/env bash
# Runs a command inside a network namespace that has only loopback, with its own X server
# (Xvfb), its own session bus and a private runtime folder, and its own mount namespace where a
# test CA is trusted: a bundle of the system CAs plus that CA is bind-mounted over the system
# bundle, for this namespace only. The CA is $SORVENIA_TEST_CA (a folder with ca.pem, ca.key)
# when set, else a fresh one; its folder is exported as SORVENIA_TEST_CA for the tests.
# Usage: isole.sh COMMAND...
set -euo pipefail
if [ "${SORVENIA_ISOLE:-}" != 1 ]; then
  if [ "$(id -u)" -eq 0 ]; then
    exec unshare --net --mount env SORVENIA_ISOLE=1 "$0" "$@"
  fi
  exec unshare -rnm env SORVENIA_ISOLE=1 "$0" "$@"
fi
ip link set lo up

runtime=$(mktemp -d /tmp/sorvenia-run.XXXXXX)
chmod 700 "$runtime"
trap 'rm -rf "$runtime"' EXIT
export XDG_RUNTIME_DIR=$runtime

if [ -z "${SORVENIA_TEST_CA:-}" ]; then
  "$(dirname "$0")/certificats.sh" autorite "$runtime/autorite"
  export SORVENIA_TEST_CA=$runtime/autorite
fi
systeme=/etc/ssl/certs/ca-certificates.crt
cat "$systeme" "$SORVENIA_TEST_CA/ca.pem" >"$runtime/ca-certificates.crt"
chmod 644 "$runtime/ca-certificates.crt"
mount --bind "$runtime/ca-certificates.crt" "$systeme"

if [ -z "${DISPLAY:-}" ] || [ "${SORVENIA_XVFB:-1}" = 1 ]; then
  n=90
  while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
  Xvfb ":$n" -screen 0 1280x900x24 -nolisten tcp >"$runtime/xvfb.log" 2>&1 &
  xvfb=$!
  trap 'kill $xvfb 2>/dev/null || true; rm -rf "$runtime"' EXIT
  # A busy machine may take a while to start it: the bound only catches a server that never comes.
  for _ in $(seq 300); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
  [ -e "/tmp/.X11-unix/X$n" ] || { echo "isole: Xvfb did not start" >&2; cat "$runtime/xvfb.log" >&2; exit 1; }
  export DISPLAY=":$n"
fi
export WEBKIT_DISABLE_COMPOSITING_MODE=1
export GSK_RENDERER=${GSK_RENDERER:-cairo}
export NO_AT_BRIDGE=1
dbus-run-session -- "$@"
