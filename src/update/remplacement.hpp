#pragma once
// Installing the staged version beside the one in use once the browser has quit: a detached
// shell script waits for this process to end, then copies the staged folder into the versions
// folder under a partial name and renames it whole. The stable path is left alone: the next
// start tries the new version and makes it the one in use (bascule.hpp).

#include <string>
#include <sys/types.h>
#include <vector>

namespace sorvenia::MiseAJour {

// The script: fixed text; every path reaches it as an argument, never inside its text.
// $1 the browser's process, $2 the versions folder, $3 the new version (its folder's name),
// $4 the staged folder, $5 the staging folder, $6 "1" to start the application again
// afterwards, $7 the longest wait in seconds, $8 the stable path.
const std::string& scriptRemplacement();

// "/bin/sh", "-c", the script, "sh", then the arguments above.
std::vector<std::string> commandeRemplacement(pid_t processus, const std::string& versions, const std::string& version,
                                              const std::string& nouvelle, const std::string& etape, bool rouvrir,
                                              unsigned attenteMax, const std::string& stable);

}  // namespace sorvenia::MiseAJour
