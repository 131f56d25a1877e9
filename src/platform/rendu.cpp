#include "platform/rendu.hpp"

#include <glib.h>

#include "interfaces/environnement_propre.hpp"

namespace sorvenia::Rendu {

namespace {
// The variable of the GL dispatch library that lists its drivers: a list naming no file
// leaves it none. A system without that library ignores it.
constexpr const char* kPilotesEgl = "__EGL_VENDOR_LIBRARY_FILENAMES";
}  // namespace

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
    if (avecGl()) return;
    environnement::poserPourSoi("GSK_RENDERER", "cairo");
    // Read once by GDK as each process opens the display: here and in every web process,
    // which inherit it, GDK then never loads GL for itself (the engine's own GL, for WebGL,
    // is not GDK's).
    environnement::poserPourSoi("GDK_DEBUG", "gl-disable");
    // Set while no other thread runs (changing the environment is not safe beside threads that
    // read it); taken back once the engine's context is made (SansGlIci), which removes only.
    environnement::poserPourSoi(kPilotesEgl, "");
}

SansGlIci::SansGlIci() {
    // Where choisirAvantGtk() did not run first (an engine made on its own).
    if (!avecGl()) environnement::poserPourSoi(kPilotesEgl, "");
}

SansGlIci::~SansGlIci() { environnement::retirer(kPilotesEgl); }

}  // namespace sorvenia::Rendu
