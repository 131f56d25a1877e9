#!/usr/bin/env bash
# Regenerates src/accueil/pubs.txt from the EasyList and EasyPrivacy lists that Debian ships
# inside its webext-ublock-origin-firefox package: every rule that blocks a whole host
# ("||host^", alone or for third parties only) becomes one line, less the hosts that the same lists allow again.
# Usage: scripts/pubs.sh   (needs apt-get and dpkg-deb; writes nothing else)
set -euo pipefail

racine=$(cd "$(dirname "$0")/.." && pwd)
paquet=webext-ublock-origin-firefox
temp=$(mktemp -d)
trap 'rm -rf "$temp"' EXIT

cd "$temp"
# Fetched into a private folder the sandbox user cannot write: fetch as ourselves.
apt-get -o APT::Sandbox::User=root download "$paquet" >/dev/null
dpkg-deb -x ./*.deb paquet
version=$(dpkg-deb -f ./*.deb Version)
listes=$(find paquet -path '*/thirdparties/easylist' -type d | head -n 1)
[ -n "$listes" ] || { echo "no EasyList folder in $paquet" >&2; exit 1; }

# Hosts the lists take back ("@@||host^..." or "@@||host/..."): never blocked whole.
cat "$listes/easylist.txt" "$listes/easyprivacy.txt" | tr -d '\r' |
    sed -n 's/^@@||\([a-z0-9._-]*[a-z0-9]\)[\^/].*$/\1/p' | sort -u >permis
cat "$listes/easylist.txt" "$listes/easyprivacy.txt" | tr -d '\r' |
    sed -n 's/^||\([a-z0-9][a-z0-9._-]*[a-z0-9]\)\^\(\$third-party\)\{0,1\}$/\1/p' | grep '\.' | sort -u >hotes
comm -23 hotes permis >pubs

sortie="$racine/src/accueil/pubs.txt"
{
    echo "# Advertising and tracking hosts, blocked with their sub-domains."
    echo "# One host per line; lines starting with \"#\" are ignored."
    echo "#"
    echo "# Derived from EasyList and EasyPrivacy (https://easylist.to/) as shipped in Debian's"
    echo "# $paquet $version: the rules that block a whole host."
    echo "# Copyright (C) The EasyList authors. Licence: GPL-3.0-or-later or CC-BY-SA-3.0-or-later"
    echo "# (https://easylist.to/pages/licence.html); this derived list keeps the same terms."
    echo "# Regenerate with scripts/pubs.sh."
    echo "#"
    cat pubs
} >"$sortie"
echo "$(wc -l <pubs) hosts written to $sortie"
