#!/usr/bin/env bash
# Installs every Debian package the project needs that is not there yet.
set -euo pipefail

PAQUETS=(
  build-essential cmake pkg-config ccache
  libgtkmm-4.0-dev libwebkitgtk-6.0-dev libsoup-3.0-dev libarchive-dev libicu-dev libx11-dev
  desktop-file-utils
  nlohmann-json3-dev libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth x11-utils openbox dbus dbus-x11 iproute2 util-linux fonts-dejavu-core
  python3
  hunspell-fr hunspell-en-us
  openssl stunnel4 tinyproxy
  clang libclang-rt-14-dev
  nettle-dev
)

manquants=()
for p in "${PAQUETS[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    manquants+=("$p")
  fi
done
[ ${#manquants[@]} -eq 0 ] && exit 0

echo "setup: installing ${manquants[*]}"
if [ "$(id -u)" -eq 0 ]; then SUDO=(); else SUDO=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" apt-get update -qq
"${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${manquants[@]}"
