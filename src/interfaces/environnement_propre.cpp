/*
 * Sets environment variables for this process and remembers their names, so that a copy of the
 * environment can be made without them. `poserPourSoi` records a name, `retirer` undoes that, and
 * a mutex guards the shared list.
 */
#include "interfaces/environnement_propre.hpp"

#include <glib.h>

#include <algorithm>
#include <mutex>

namespace sorvenia::environnement {

namespace {
std::mutex verrou;
std::vector<std::string>& liste() {
    static std::vector<std::string> noms;
    return noms;
}
}  // namespace

bool poserPourSoi(const std::string& nom, const std::string& valeur) {
    const std::lock_guard garde(verrou);
    // A variable that already exists is left alone and not recorded, so `retirer` will not unset
    // it.
    if (g_getenv(nom.c_str()) || !g_setenv(nom.c_str(), valeur.c_str(), FALSE)) return false;
    liste().push_back(nom);
    return true;
}

void retirer(const std::string& nom) {
    const std::lock_guard garde(verrou);
    auto& noms = liste();
    const auto it = std::find(noms.begin(), noms.end(), nom);
    if (it == noms.end()) return;
    noms.erase(it);
    g_unsetenv(nom.c_str());
}

std::vector<std::string> posees() {
    const std::lock_guard garde(verrou);
    return liste();
}

std::vector<std::string> sansLesNotres() {
    // `posees` takes the lock itself. The names are then removed from a copy, and the process
    // keeps its variables.
    const auto notres = posees();
    gchar** env = g_get_environ();
    for (const auto& nom : notres) env = g_environ_unsetenv(env, nom.c_str());
    std::vector<std::string> entrees;
    for (gchar** e = env; e && *e; ++e) entrees.emplace_back(*e);
    g_strfreev(env);
    return entrees;
}

}  // namespace sorvenia::environnement
