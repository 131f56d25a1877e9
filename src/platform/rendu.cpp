/*
 * Looks for graphics device nodes and, finding none, selects the cairo renderer through the
 * environment.
 */
#include "platform/rendu.hpp"

#include <glib.h>

namespace sorvenia::Rendu {

bool materielGraphique(const std::filesystem::path& dri) {
    std::error_code erreur;
    // A missing directory sets `erreur` instead of throwing, so the loop is skipped and the answer
    // is false.
    for (std::filesystem::directory_iterator it(dri, erreur), fin; !erreur && it != fin; it.increment(erreur)) {
        const std::string nom = it->path().filename().string();
        if (nom.rfind("card", 0) == 0 || nom.rfind("renderD", 0) == 0) return true;
    }
    return false;
}

bool avecGl() {
    static const bool gl = materielGraphique();
    return gl;
}

void choisirAvantGtk() {
    if (!avecGl()) g_setenv("GSK_RENDERER", "cairo", FALSE);
}

}  // namespace sorvenia::Rendu
