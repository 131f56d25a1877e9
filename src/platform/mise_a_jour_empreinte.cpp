/*
 * Feeds the file to GLib's checksum in pieces of up to 1 MiB, so memory use does not grow with its
 * size.
 */
#include "platform/mise_a_jour_empreinte.hpp"

#include <cstdio>
#include <memory>
#include <vector>

#include <glib.h>

namespace sorvenia {

std::optional<std::string> empreinteSHA256(const std::filesystem::path& fichier) {
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(fichier.c_str(), "rb"), &std::fclose);
    if (!f) return std::nullopt;
    std::unique_ptr<GChecksum, void (*)(GChecksum*)> somme(g_checksum_new(G_CHECKSUM_SHA256), &g_checksum_free);
    std::vector<guchar> tampon(1 << 20);
    while (true) {
        const std::size_t lu = std::fread(tampon.data(), 1, tampon.size(), f.get());
        if (lu > 0) g_checksum_update(somme.get(), tampon.data(), static_cast<gssize>(lu));
        // A short read means either the end or an error; `ferror` tells which, so the hash of a
        // partial read is not returned.
        if (lu < tampon.size()) break;
    }
    if (std::ferror(f.get())) return std::nullopt;
    return std::string(g_checksum_get_string(somme.get()));
}

}  // namespace sorvenia
