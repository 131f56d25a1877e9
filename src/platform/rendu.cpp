#include "platform/rendu.hpp"

#include <glib.h>

namespace sorvenia::Rendu {

bool materielGraphique(const std::filesystem::path& dri) {
    std::error_code erreur;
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

namespace {
bool debugGdkPose = false;
}

void choisirAvantGtk() {
    if (avecGl()) return;
    g_setenv("GSK_RENDERER", "cairo", FALSE);
    // GDK reads its debug flags once, when the display opens.
    if (!g_getenv("GDK_DEBUG")) debugGdkPose = g_setenv("GDK_DEBUG", "gl-disable", FALSE);
}

namespace {
// The variable of the GL dispatch library that lists its drivers: a list naming no file
// leaves it none. A system without that library ignores it.
constexpr const char* kPilotesEgl = "__EGL_VENDOR_LIBRARY_FILENAMES";
}

SansGlIci::SansGlIci() {
    if (avecGl() || g_getenv(kPilotesEgl)) return;
    pose_ = g_setenv(kPilotesEgl, "", FALSE);
}

SansGlIci::~SansGlIci() {
    if (pose_) g_unsetenv(kPilotesEgl);
}

void apresDemarrageGtk() {
    if (debugGdkPose) g_unsetenv("GDK_DEBUG");
    debugGdkPose = false;
}

}  // namespace sorvenia::Rendu
