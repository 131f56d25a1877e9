/*
 * Builds the shell command that waits for a process to end, copies a new version in under a
 * temporary name, renames it into place and, when asked, starts the application again, even after
 * a failure.
 */
#include "update/remplacement.hpp"


namespace sorvenia::MiseAJour {
const std::string& scriptRemplacement() {
    // At 0.2 seconds a turn, $7 times 5 turns make a wait of about $7 seconds.
    static const std::string script = R"(VERSIONS=$2
DEST=$2/$3
PART=$2/$3.partiel
NEW=$4
STAGE=$5
REOPEN=$6
APP=$8
finish() {
  if [ "$REOPEN" = 1 ]; then "$APP/bin/sorvenia" </dev/null >/dev/null 2>&1 & fi
  exit "$1"
}
n=0
while kill -0 "$1" 2>/dev/null; do
  n=$((n + 1))
  if [ "$n" -gt $(($7 * 5)) ]; then finish 1; fi
  sleep 0.2
done
mkdir -p "$VERSIONS" || finish 1
rm -rf "$PART"
if ! cp -a "$NEW" "$PART"; then rm -rf "$PART"; finish 1; fi
rm -rf "$DEST"
if ! mv -T "$PART" "$DEST"; then rm -rf "$PART"; finish 1; fi
rm -rf "$STAGE"
finish 0)";
    return script;
}

std::vector<std::string> commandeRemplacement(pid_t processus, const std::string& versions, const std::string& version,
                                              const std::string& nouvelle, const std::string& etape, bool rouvrir,
                                              unsigned attenteMax, const std::string& stable) {
    // The extra "sh" becomes $0, so the process number is $1 and stable is $8; this order must
    // match the script's.
    return {"/bin/sh", "-c", scriptRemplacement(), "sh", std::to_string(processus), versions, version, nouvelle,
            etape, rouvrir ? "1" : "0", std::to_string(attenteMax), stable};
}

}  // namespace sorvenia::MiseAJour
