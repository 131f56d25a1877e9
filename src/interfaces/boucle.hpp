#pragma once
// Work handed to the main loop, from the main thread or any other: it runs on a later turn,
// never inside the call that asked.

#include <functional>

#include <glib.h>

namespace sorvenia {

inline void surLaBoucle(std::function<void()> tache) {
    g_idle_add_full(
        G_PRIORITY_DEFAULT,
        [](gpointer f) -> gboolean {
            (*static_cast<std::function<void()>*>(f))();
            return G_SOURCE_REMOVE;
        },
        new std::function<void()>(std::move(tache)), [](gpointer f) { delete static_cast<std::function<void()>*>(f); });
}

}  // namespace sorvenia
