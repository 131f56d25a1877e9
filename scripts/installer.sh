#!/usr/bin/env bash
# Installs SORVENIA for the current user from a build folder: the application folder under
# $XDG_DATA_HOME (default ~/.local/share)/sorvenia, its desktop entry and icons registered with
# the desktop, so that menus, "open with" and the default-browser choice know it.
# Usage: scripts/installer.sh [BUILD]     (BUILD defaults to ./build, already built)
set -euo pipefail

build=${1:-build}
donnees=${XDG_DATA_HOME:-$HOME/.local/share}
dossier=$donnees/sorvenia
case $dossier in
  *$'\n'*) echo "installer: a folder name with a line feed is not supported" >&2; exit 1 ;;
esac

mkdir -p "$donnees"
# Laid out beside the target first, then swapped in, so a failed install leaves the old one.
rm -rf "$dossier.new" "$dossier.old"
cmake --install "$build" --prefix "$dossier.new" >/dev/null
if [ -e "$dossier" ]; then mv "$dossier" "$dossier.old"; fi
if ! mv "$dossier.new" "$dossier"; then
  [ -e "$dossier.old" ] && mv "$dossier.old" "$dossier"
  exit 1
fi
rm -rf "$dossier.old"
# The versions the self-update installed beside it: this build replaces them all.
rm -rf "$dossier-versions"

# The entry points at this folder's executable: the path goes inside double quotes, with the
# characters the desktop entry format reserves there escaped, then escaped again as a string.
exe=$dossier/bin/sorvenia
cite=$(printf '%s' "$exe" | sed -e 's/[\\"`$]/\\&/g' -e 's/\\/\\\\/g' -e 's/%/%%/g')
mkdir -p "$donnees/applications"
entree=$donnees/applications/fr.sorvenia.Navigateur.desktop
sed "s|^Exec=.*|Exec=\"$(printf '%s' "$cite" | sed 's/[|&\\]/\\&/g')\" %U|" \
  "$dossier/share/applications/fr.sorvenia.Navigateur.desktop" >"$entree.tmp"
mv "$entree.tmp" "$entree"

mkdir -p "$donnees/icons"
cp -R "$dossier/share/icons/hicolor" "$donnees/icons/"
if command -v update-desktop-database >/dev/null; then
  update-desktop-database -q "$donnees/applications" || true
fi
if command -v gtk-update-icon-cache >/dev/null && [ -f "$donnees/icons/hicolor/index.theme" ]; then
  gtk-update-icon-cache -q -t "$donnees/icons/hicolor" || true
fi
echo "SORVENIA installé dans $dossier"
