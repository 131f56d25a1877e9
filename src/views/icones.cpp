/*
 * Turns symbol names and sites' pixel images into square surfaces, keeps them, and paints them
 * centred in a box. A symbol goes from nomIcone to the finder, which answers with a resource path;
 * that path is checked, decoded by lirePng, tinted and cached under a text key. A site's icon is
 * scaled from its own pixels and cached by the identity of the shared image. Both kinds of surface
 * carry a device scale, so the drawing code works in points while the surfaces are made in pixels.
 */
#include "views/icones.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include <gio/gio.h>
#include <gtkmm/icontheme.h>

// The resource tools/symboles draws, compiled into the program (cmake/symboles.cmake).
extern "C" GResource* sorvenia_symboles_get_resource(void);

namespace sorvenia {

namespace {

// Searched from the top by nomIcone on exact equality, so "star" and "star.fill" do not collide.
// The count is part of the type and has to follow the number of rows.
constexpr std::array<std::pair<std::string_view, std::string_view>, 17> table{{
    {"globe", "sorvenia-globe-symbolic"},
    {"gearshape", "sorvenia-gearshape-symbolic"},
    {"clock.arrow.circlepath", "sorvenia-clock-arrow-circlepath-symbolic"},
    {"clock", "sorvenia-clock-symbolic"},
    {"chevron.left", "sorvenia-chevron-left-symbolic"},
    {"chevron.right", "sorvenia-chevron-right-symbolic"},
    {"chevron.up", "sorvenia-chevron-up-symbolic"},
    {"chevron.down", "sorvenia-chevron-down-symbolic"},
    {"arrow.clockwise", "sorvenia-arrow-clockwise-symbolic"},
    {"xmark", "sorvenia-xmark-symbolic"},
    {"star", "sorvenia-star-symbolic"},
    {"star.fill", "sorvenia-star-fill-symbolic"},
    {"shield", "sorvenia-shield-symbolic"},
    {"shield.fill", "sorvenia-shield-fill-symbolic"},
    {"waveform", "sorvenia-waveform-symbolic"},
    {"magnifyingglass", "sorvenia-magnifyingglass-symbolic"},
    {"arrow.down.circle", "sorvenia-arrow-down-circle-symbolic"},
}};

// The pixel sizes drawn, each in its theme folder, smallest first.
constexpr std::array<std::pair<int, std::string_view>, 4> dossiers{{
    {14, "14x14"}, {16, "16x16"}, {28, "14x14@2"}, {32, "32x32"}}};

// For "14x14@2" and "sorvenia-globe-symbolic" this gives
// "/fr/sorvenia/symboles/14x14@2/actions/sorvenia-globe-symbolic.symbolic.png".
std::string chemin(std::string_view dossier, const std::string& nom) {
    return std::string(kRessourcesSymboles) + '/' + std::string(dossier) + "/actions/" + nom + ".symbolic.png";
}

// The slash closing the root matters: without it a sibling folder whose name merely begins the
// same way would pass. An empty path fails at the prefix, before any resource lookup.
bool estSymboleLivre(const std::string& chemin) {
    const std::string racine = std::string(kRessourcesSymboles) + '/';
    return chemin.starts_with(racine) &&
           g_resources_get_info(chemin.c_str(), G_RESOURCE_LOOKUP_FLAGS_NONE, nullptr, nullptr, nullptr);
}

// Cairo's own PNG reader: the image loaders' modules stay out of it.
Cairo::RefPtr<Cairo::ImageSurface> lirePng(const std::string& chemin) {
    GBytes* octets = g_resources_lookup_data(chemin.c_str(), G_RESOURCE_LOOKUP_FLAGS_NONE, nullptr);
    if (!octets) return {};
    struct Lecture {
        const unsigned char* donnees;
        std::size_t reste;
    } lecture{};
    std::size_t taille = 0;
    lecture.donnees = static_cast<const unsigned char*>(g_bytes_get_data(octets, &taille));
    lecture.reste = taille;
    cairo_surface_t* s = cairo_image_surface_create_from_png_stream(
        [](void* l, unsigned char* dest, unsigned int n) {
            auto* lu = static_cast<Lecture*>(l);
            // Asking for more than is left is an error rather than a short read, so a truncated
            // PNG ends in a bad surface status, which lirePng turns into a null result.
            if (n > lu->reste) return CAIRO_STATUS_READ_ERROR;
            std::memcpy(dest, lu->donnees, n);
            lu->donnees += n;
            lu->reste -= n;
            return CAIRO_STATUS_SUCCESS;
        },
        &lecture);
    // The reader's pointer leads into these bytes, so they can go only now that cairo has finished
    // decoding the stream.
    g_bytes_unref(octets);
    // The wrapper takes over the reference cairo returned, even for a surface in error, so the
    // early return below releases it too.
    auto surface = Cairo::RefPtr<Cairo::ImageSurface>(new Cairo::ImageSurface(s, true));
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS || surface->get_width() <= 0) return {};
    return surface;
}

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

void poserSymboles(const Glib::RefPtr<Gdk::Display>& affichage) {
    if (!affichage) return;
    sorvenia_symboles_get_resource();  // links the resource in, which registers itself
    auto theme = Gtk::IconTheme::get_for_display(affichage);
    // The theme is the display's, shared with every window: marked once it knows our folder.
    static const GQuark marque = g_quark_from_static_string("sorvenia-symboles");
    // The mark sits on the theme object itself, so a second call for the same display stops here
    // instead of adding the path twice.
    if (g_object_get_qdata(G_OBJECT(theme->gobj()), marque)) return;
    g_object_set_qdata(G_OBJECT(theme->gobj()), marque, GINT_TO_POINTER(1));
    theme->add_resource_path(std::string(kRessourcesSymboles));
}

Icones::Chercheur Icones::duProgramme() {
    sorvenia_symboles_get_resource();
    return [](const std::string& nom, int pixels) -> std::string {
        // The size drawn for those pixels, else the nearest larger one, else the largest.
        auto d = std::find_if(dossiers.begin(), dossiers.end(), [&](const auto& e) { return e.first >= pixels; });
        // Asked for 20 pixels, the search stops at 28 and its folder "14x14@2"; asked for 48 it
        // finds nothing and falls back to 32, which image() then enlarges.
        if (d == dossiers.end()) d = dossiers.end() - 1;
        std::string c = chemin(d->second, nom);
        return estSymboleLivre(c) ? c : std::string{};
    };
}

void Icones::dessiner(const Cairo::RefPtr<Cairo::Context>& cr, std::string_view symbole, const Rectangle& boite,
                      int taille, const Couleur& couleur, int echelle) {
    auto img = image(symbole, taille, couleur, std::max(1, echelle));
    if (!img) return;
    cr->save();
    // The surface measures `taille` units whatever the scale, so half of it is taken off the
    // centre: for a centre at 20 and a size of 16, it starts at 12.
    cr->set_source(img, boite.milieuX() - taille / 2.0, boite.milieuY() - taille / 2.0);
    cr->paint();
    cr->restore();
}

Cairo::RefPtr<Cairo::ImageSurface> Icones::image(std::string_view symbole, int taille, const Couleur& couleur,
                                                 int echelle) {
    // Size and scale are both in the key because 16 at scale 2 and 32 at scale 1 have the same
    // pixels but different device scales. The colour is there because the tint is baked into the
    // surface.
    const std::string cle = std::string(symbole) + '/' + std::to_string(taille) + '/' + std::to_string(echelle) +
                            '/' + DA::triplet(couleur);
    // A null surface counts as found: a symbol that failed is not looked up again until the cache
    // is emptied.
    if (auto trouve = cache_.find(cle); trouve != cache_.end()) return trouve->second;
    // Emptying drops only the cache's references; a surface still held elsewhere, by a cairo
    // source for instance, stays alive.
    if (cache_.size() >= tailleCache) cache_.clear();

    Cairo::RefPtr<Cairo::ImageSurface> surface;
    const std::string_view nom = nomIcone(symbole);
    const int pixels = taille * echelle;
    const std::string trouve = nom.empty() ? std::string{} : chercheur_(std::string(nom), pixels);
    // Only the program's own images: nothing else decides what is decoded here.
    auto png = estSymboleLivre(trouve) ? lirePng(trouve) : Cairo::RefPtr<Cairo::ImageSurface>{};
    if (png) {
        surface = Cairo::ImageSurface::create(Cairo::Surface::Format::ARGB32, pixels, pixels);
        auto c = Cairo::Context::create(surface);
        // Drawn at these very pixels, so a scale only for a size not shipped.
        const double f = static_cast<double>(pixels) / std::max(png->get_width(), png->get_height());
        c->translate((pixels - png->get_width() * f) / 2, (pixels - png->get_height() * f) / 2);
        c->scale(f, f);
        c->set_source(png, 0, 0);
        cairo_pattern_set_filter(c->get_source()->cobj(), CAIRO_FILTER_GOOD);
        c->paint();
        // Keep the icon's shape (its alpha), take the colour.
        c->set_identity_matrix();
        c->set_operator(Cairo::Context::Operator::ATOP);
        c->set_source_rgb(couleur.rouge(), couleur.vert(), couleur.bleu());
        c->paint();
        surface->flush();
        // Set last, since the drawing above counts in raw pixels: from here on a 32-pixel surface
        // at scale 2 measures 16 units.
        cairo_surface_set_device_scale(surface->cobj(), echelle, echelle);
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
        // Neither owner coming before the other means both share one control block. The weak
        // pointer keeps that block alive after the icon dies, so a new icon at the same address
        // cannot match an old entry.
        if (r.pixels == pixels && !r.icone.owner_before(icone) && !icone.owner_before(r.icone)) return r.surface;
    }
    const ImageIcone& i = *icone;
    // Cairo will read `hauteur` rows of `largeur` 4-byte pixels straight from the vector, so a
    // count that disagrees would send it out of bounds. The product is made in size_t, where it
    // does not overflow as an int could.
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
    // A 64×32 icon for 32 pixels becomes 32×16, set 8 pixels down. The floor of 1 keeps a very
    // thin icon, say 200×1, from shrinking to nothing.
    const Dimensions cible{std::max(1, i.largeur * pixels / grand), std::max(1, i.hauteur * pixels / grand)};
    auto surface = Cairo::ImageSurface::create(Cairo::Surface::Format::ARGB32, pixels, pixels);
    {
        auto c = Cairo::Context::create(surface);
        c->translate((pixels - cible.largeur) / 2.0, (pixels - cible.hauteur) / 2.0);
        c->scale(static_cast<double>(cible.largeur) / i.largeur, static_cast<double>(cible.hauteur) / i.hauteur);
        c->set_source(source, 0, 0);
        auto motif = c->get_source();
        cairo_pattern_set_filter(motif->cobj(), CAIRO_FILTER_GOOD);
        // Padding repeats the edge pixels, so that filtering does not blend the border with
        // transparency. It would also smear them over the empty bands, which is why a rectangle is
        // filled rather than the whole surface painted.
        cairo_pattern_set_extend(motif->cobj(), CAIRO_EXTEND_PAD);
        c->rectangle(0, 0, i.largeur, i.hauteur);
        c->fill();
    }
    surface->flush();
    cairo_surface_set_device_scale(surface->cobj(), echelle, echelle);
    // Entries of dead icons go first, so a live one is evicted only when the list is still full.
    // The front is the earliest added, not the least recently drawn: a hit does not move its
    // entry.
    std::erase_if(reduites_, [](const Reduite& r) { return r.icone.expired(); });
    if (reduites_.size() >= tailleReduites) reduites_.erase(reduites_.begin());
    reduites_.push_back({icone, pixels, surface});
    return surface;
}

}  // namespace sorvenia
