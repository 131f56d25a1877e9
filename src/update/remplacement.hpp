#pragma once
// Swapping the staged version in place of the running application folder once the browser has
// quit: a detached shell script waits for this process to end, copies the staged folder beside
// the installed one, moves the old one aside, the new one in, and rolls back on any failure.

#include <string>
#include <sys/types.h>
#include <vector>

namespace sorvenia::MiseAJour {

// The script: fixed text; every path reaches it as an argument, never inside its text.
// $1 the browser's process, $2 the application folder, $3 the staged folder, $4 the staging
// folder, $5 "1" to start the application again afterwards, $6 the longest wait in seconds.
const std::string& scriptRemplacement();

// "/bin/sh", "-c", the script, "sh", then the arguments above.
std::vector<std::string> commandeRemplacement(pid_t processus, const std::string& application,
                                              const std::string& nouvelle, const std::string& etape, bool rouvrir,
                                              unsigned attenteMax);

}  // namespace sorvenia::MiseAJour
