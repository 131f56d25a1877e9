/*
 * Holds the shell script that swaps the application folder and builds the command line that runs
 * it; nothing is started here.
 */
#include "update/remplacement.hpp"


namespace sorvenia::MiseAJour {
const std::string& scriptRemplacement() {
    // The wait polls about five times a second: $6 = 30 gives up after 150 rounds of 0.2 s. The
    // copy comes before the moves, so a failed copy leaves the installed folder untouched.
    static const std::string script = R"(APP=$2
NEW=$2.new
OLD=$2.old
STAGE=$4
REOPEN=$5
finish() {
  if [ "$REOPEN" = 1 ]; then "$APP/bin/sorvenia" </dev/null >/dev/null 2>&1 & fi
  exit "$1"
}
n=0
while kill -0 "$1" 2>/dev/null; do
  n=$((n + 1))
  if [ "$n" -gt $(($6 * 5)) ]; then finish 1; fi
  sleep 0.2
done
rm -rf "$NEW" "$OLD"
if ! cp -a "$3" "$NEW"; then rm -rf "$NEW"; finish 1; fi
if ! mv "$APP" "$OLD"; then rm -rf "$NEW"; finish 1; fi
if mv "$NEW" "$APP"; then
  rm -rf "$OLD" "$STAGE"
else
  mv "$OLD" "$APP"
  finish 1
fi
finish 0)";
    return script;
}

std::vector<std::string> commandeRemplacement(pid_t processus, const std::string& application,
                                              const std::string& nouvelle, const std::string& etape, bool rouvrir,
                                              unsigned attenteMax) {
    // The "sh" after the script becomes $0, which puts the process number in $1.
    return {"/bin/sh", "-c", scriptRemplacement(), "sh", std::to_string(processus), application, nouvelle, etape,
            rouvrir ? "1" : "0", std::to_string(attenteMax)};
}

}  // namespace sorvenia::MiseAJour
