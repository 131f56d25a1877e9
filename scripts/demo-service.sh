#!/usr/bin/env bash
# Starts the browser against the local stand-in of the online service and its relay, all on
# loopback inside scripts/isole.sh's namespace (the test CA is trusted there only).
# Usage: demo-service.sh [ADRESSE...]   (default: the service's account page)
# SORVENIA_XVFB=0 with DISPLAY set shows the browser on the current display.
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)

if [ "${SORVENIA_ISOLE:-}" != 1 ]; then
  "$racine/scripts/setup.sh"
  if [ ! -x "$racine/build/sorvenia" ] || [ ! -x "$racine/build/tools/sorvenia-service" ]; then
    "$racine/scripts/build.sh" build
  else
    cmake --build "$racine/build" -j"$(nproc)" --target sorvenia sorvenia-service >/dev/null
  fi
  exec "$racine/scripts/isole.sh" "$0" "$@"
fi

demo=$(mktemp -d /tmp/sorvenia-demo.XXXXXX)
pids=()
arreter() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$demo"
}
trap arreter EXIT

port_libre() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}
attendre_port() {
  for _ in $(seq 100); do
    (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null && return 0
    sleep 0.1
  done
  echo "demo: nothing listens on port $1" >&2
  return 1
}

"$racine/scripts/certificats.sh" serveur "$SORVENIA_TEST_CA" "$demo/certificats"
mkdir -p "$demo/archives"

# The relay: TLS (stunnel) in front of an HTTP CONNECT proxy (tinyproxy).
proxy=$(port_libre)
cat >"$demo/tinyproxy.conf" <<FIN
Port $proxy
Listen 127.0.0.1
Timeout 60
LogFile "$demo/tinyproxy.log"
LogLevel Info
Allow 127.0.0.1
DisableViaHeader Yes
FIN
tinyproxy -d -c "$demo/tinyproxy.conf" >"$demo/tinyproxy.sortie" 2>&1 &
pids+=($!)
attendre_port "$proxy"
relais=$(port_libre)
cat >"$demo/stunnel.conf" <<FIN
foreground = yes
pid =
output = $demo/stunnel.log
[relais]
accept = 127.0.0.1:$relais
connect = 127.0.0.1:$proxy
cert = $demo/certificats/serveur.pem
key = $demo/certificats/serveur.key
FIN
stunnel4 "$demo/stunnel.conf" >"$demo/stunnel.sortie" 2>&1 &
pids+=($!)
attendre_port "$relais"

"$racine/build/tools/sorvenia-service" --certificat "$demo/certificats/serveur.pem" \
  --cle "$demo/certificats/serveur.key" --archives "$demo/archives" \
  --relais "https://127.0.0.1:$relais" >"$demo/ports" 2>"$demo/service.log" &
pids+=($!)
for _ in $(seq 100); do grep -q '^controle ' "$demo/ports" && break; sleep 0.1; done
service=$(awk '$1 == "service" { print $2 }' "$demo/ports")
controle=$(awk '$1 == "controle" { print $2 }' "$demo/ports")
[ -n "$service" ] || { echo "demo: the service did not start" >&2; cat "$demo/service.log" >&2; exit 1; }

echo "demo: service https://localhost:$service (control http://127.0.0.1:$controle)," \
     "relay https://127.0.0.1:$relais, logs in $demo"
# By name, so that the relay's exception for the service does not cover pages on 127.0.0.1.
export SORVENIA_SERVICE=https://localhost:$service
[ $# -gt 0 ] || set -- "$SORVENIA_SERVICE/compte"
"$racine/build/sorvenia" "$@"
