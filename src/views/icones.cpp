#include "views/icones.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include <gdkmm/general.h>
#include <gdkmm/pixbuf.h>
#include <glibmm/error.h>
#include <gtkmm/icontheme.h>

namespace sorvenia {

namespace {

// The desktop's symbolic icons of the same meaning as each symbol.
constexpr std::array<std::pair<std::string_view, std::string_view>, 17> table{{
    {"globe", "web-browser-symbolic"},
    {"gearshape", "emblem-system-symbolic"},
    {"clock.arrow.circlepath", "document-open-recent-symbolic"},
    {"clock", "document-open-recent-symbolic"},
    {"chevron.left", "go-previous-symbolic"},
    {"chevron.right", "go-next-symbolic"},
    {"chevron.up", "go-up-symbolic"},
    {"chevron.down", "go-down-symbolic"},
    {"arrow.clockwise", "view-refresh-symbolic"},
    {"xmark", "window-close-symbolic"},
    {"star", "non-starred-symbolic"},
    {"star.fill", "starred-symbolic"},
    {"shield", "security-low-symbolic"},
    {"shield.fill", "security-high-symbolic"},
    {"waveform", "audio-x-generic-symbolic"},
    {"magnifyingglass", "system-search-symbolic"},
    {"arrow.down.circle", "folder-download-symbolic"},
}};

constexpr std::size_t tailleCache = 64;  // a few symbols × sizes × tints; never reached in practice
// Every tab's icon and a list of suggestions, at two sizes; beyond, the oldest goes.
constexpr std::size_t tailleReduites = 128;

}  // namespace

std::string_view nomIcone(std::string_view symbole) {
    for (const auto& [s, nom] : table)
        if (s == symbole) return nom;
    return {};
}

std::span<const std::pair<std::string_view, std::string_view>> tableIcones() { return table; }

Icones::Icones(Chercheur chercheur) : chercheur_(std::move(chercheur)) {}

Icones::Chercheur Icones::duTheme() {
    return [](const std::string& nom, int taille) -> std::string {
        auto affichage = Gdk::Display::get_default();
        if (!affichage) return {};
        auto theme = Gtk::IconTheme::get_for_display(affichage);
        if (!theme->has_icon(nom)) return {};
        auto icone = theme->lookup_icon(nom, taille, 1, Gtk::TextDirection::NONE,
                                        Gtk::IconLookupFlags::FORCE_SYMBOLIC);
        auto fichier = icone ? icone->get_file() : Glib::RefPtr<Gio::File>{};
        return fichier ? fichier->get_path() : std::string{};
    };
}

void Icones::dessiner(const Cairo::RefPtr<Cairo::Context>& cr, std::string_view symbole, const Rectangle& boite,
                      int taille, const Couleur& couleur, int echelle) {
    auto img = image(symbole, taille, couleur, std::max(1, echelle));
    if (!img) return;
    cr->save();
    cr->set_source(img, boite.milieuX() - taille / 2.0, boite.milieuY() - taille / 2.0);
    cr->paint();
    cr->restore();
}

Cairo::RefPtr<Cairo::ImageSurface> Icones::image(std::string_view symbole, int taille, const Couleur& couleur,
                                                 int echelle) {
    const std::string cle = std::string(symbole) + '/' + std::to_string(taille) + '/' + std::to_string(echelle) +
                            '/' + DA::triplet(couleur);
    if (auto trouve = cache_.find(cle); trouve != cache_.end()) return trouve->second;
    if (cache_.size() >= tailleCache) cache_.clear();

    Cairo::RefPtr<Cairo::ImageSurface> surface;
    const std::string_view nom = nomIcone(symbole);
    const int pixels = taille * echelle;
    const std::string chemin = nom.empty() ? std::string{} : chercheur_(std::string(nom), pixels);
    if (!chemin.empty()) {
        try {
            auto pixbuf = Gdk::Pixbuf::create_from_file(chemin, pixels, pixels, true);
            surface = Cairo::ImageSurface::create(Cairo::Surface::Format::ARGB32, pixels, pixels);
            auto c = Cairo::Context::create(surface);
            Gdk::Cairo::set_source_pixbuf(c, pixbuf, (pixels - pixbuf->get_width()) / 2.0,
                                          (pixels - pixbuf->get_height()) / 2.0);
            c->paint();
            // Keep the icon's shape (its alpha), take the colour.
            c->set_operator(Cairo::Context::Operator::ATOP);
            c->set_source_rgb(couleur.rouge(), couleur.vert(), couleur.bleu());
            c->paint();
            cairo_surface_set_device_scale(surface->cobj(), echelle, echelle);
        } catch (const Glib::Error&) {
            surface = {};  // unreadable file: drawn as a missing icon
        }
    }
    cache_.emplace(cle, surface);
    return surface;
}

void Icones::dessiner(const Cairo::RefPtr<Cairo::Context>& cr, const IconeSite& icone, const Rectangle& boite,
                      int taille, int echelle) {
    if (!icone || taille <= 0) return;
    echelle = std::max(1, echelle);
    auto img = image(icone, taille * echelle, echelle);
    if (!img) return;
    cr->save();
    cr->set_source(img, boite.milieuX() - taille / 2.0, boite.milieuY() - taille / 2.0);
    cr->paint();
    cr->restore();
}

Cairo::RefPtr<Cairo::ImageSurface> Icones::image(const IconeSite& icone, int pixels, int echelle) {
    for (const auto& r : reduites_) {
        if (r.pixels == pixels && !r.icone.owner_before(icone) && !icone.owner_before(r.icone)) return r.surface;
    }
    const ImageIcone& i = *icone;
    if (i.largeur <= 0 || i.hauteur <= 0 ||
        i.pixels.size() != static_cast<std::size_t>(i.largeur) * static_cast<std::size_t>(i.hauteur)) {
        return {};
    }
    // Cairo only reads a source: the shared pixels stay as they are.
    auto source = Cairo::ImageSurface::create(
        reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(i.pixels.data())), Cairo::Surface::Format::ARGB32,
        i.largeur, i.hauteur, i.largeur * 4);
    // Fitted to the square, its proportions kept, enlarged or reduced.
    const int grand = std::max(i.largeur, i.hauteur);
    const Dimensions cible{std::max(1, i.largeur * pixels / grand), std::max(1, i.hauteur * pixels / grand)};
    auto surface = Cairo::ImageSurface::create(Cairo::Surface::Format::ARGB32, pixels, pixels);
    {
        auto c = Cairo::Context::create(surface);
        c->translate((pixels - cible.largeur) / 2.0, (pixels - cible.hauteur) / 2.0);
        c->scale(static_cast<double>(cible.largeur) / i.largeur, static_cast<double>(cible.hauteur) / i.hauteur);
        c->set_source(source, 0, 0);
        auto motif = c->get_source();
        cairo_pattern_set_filter(motif->cobj(), CAIRO_FILTER_GOOD);
        cairo_pattern_set_extend(motif->cobj(), CAIRO_EXTEND_PAD);
        c->rectangle(0, 0, i.largeur, i.hauteur);
        c->fill();
    }
    surface->flush();
    cairo_surface_set_device_scale(surface->cobj(), echelle, echelle);
    std::erase_if(reduites_, [](const Reduite& r) { return r.icone.expired(); });
    if (reduites_.size() >= tailleReduites) reduites_.erase(reduites_.begin());
    reduites_.push_back({icone, pixels, surface});
    return surface;
}

}  // namespace sorvenia
