#include "support/attente.hpp"

#include <glib.h>

namespace sorvenia::test {

bool attendre(const std::function<bool()>& condition, std::chrono::milliseconds delai) {
    const auto limite = std::chrono::steady_clock::now() + delai;
    // Wakes the loop now and then so that the deadline is seen even when nothing happens.
    const guint reveil = g_timeout_add(10, [](gpointer) -> gboolean { return G_SOURCE_CONTINUE; }, nullptr);
    bool fait = false;
    while (!(fait = condition()) && std::chrono::steady_clock::now() < limite) {
        g_main_context_iteration(nullptr, TRUE);
    }
    g_source_remove(reveil);
    return fait;
}

void laisserTourner(std::chrono::milliseconds duree) {
    attendre([] { return false; }, duree);
}

}  // namespace sorvenia::test
