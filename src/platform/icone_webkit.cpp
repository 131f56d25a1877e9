/*
 * Scales a GdkTexture with cairo into either an ImageIcone or a square PNG. Both entry points
 * check the texture, fill a Travail with input and callback, and give it to lancer. A memory
 * texture is handled by faire on a GTask worker, then by donner back on the main loop; another
 * kind goes through both on the spot. The job passes from one thread to the other and is never
 * used by two at once, so it needs no lock.
 */
#include "platform/icone_webkit.hpp"

#include <algorithm>
#include <memory>
#include <vector>

#include <cairo.h>
#include <gdk/gdk.h>
#include <gio/gio.h>

#include "interfaces/gobjet.hpp"

namespace sorvenia {

namespace {

// Beyond this a side is no icon: its pixels alone would be hundreds of megabytes more.
constexpr int kCoteLu = 4096;

struct LibererSurface {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Surface = std::unique_ptr<cairo_surface_t, LibererSurface>;

// The texture's pixels fitted into a `largeur` × `hauteur` surface.
Surface reduite(GdkTexture* texture, int largeur, int hauteur) {
    const int l = gdk_texture_get_width(texture), h = gdk_texture_get_height(texture);
    // GDK's default memory layout is cairo's ARGB32, premultiplied, in native order.
    Surface source(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, l, h));
    // cairo reports failure through an error surface, not a null pointer. Unchecked, the download
    // below would write through null data.
    if (cairo_surface_status(source.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    // Writing pixels behind cairo's back needs a flush before and mark_dirty after, or cairo may
    // draw from what it held earlier.
    cairo_surface_flush(source.get());
    gdk_texture_download(texture, cairo_image_surface_get_data(source.get()),
                         static_cast<gsize>(cairo_image_surface_get_stride(source.get())));
    cairo_surface_mark_dirty(source.get());
    Surface cible(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, largeur, hauteur));
    if (cairo_surface_status(cible.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    cairo_t* cr = cairo_create(cible.get());
    // The longer side takes the target's longer side and the other follows: 64 × 32 into 32 × 32
    // gives 32 × 16. The floor of 1 keeps a thin image visible, since 4096 × 1 would otherwise
    // round to a height of 0. lisible has ruled out a zero divisor.
    const Dimensions d = Dimensions{std::max(1, l * std::max(largeur, hauteur) / std::max(l, h)),
                                    std::max(1, h * std::max(largeur, hauteur) / std::max(l, h))};
    // Centres the image: 32 × 16 in a 32 × 32 target moves down by 8. The margins stay
    // transparent, as a new surface starts cleared. Done before the scale so that the offset
    // counts target pixels.
    cairo_translate(cr, (largeur - d.largeur) / 2.0, (hauteur - d.hauteur) / 2.0);
    cairo_scale(cr, static_cast<double>(d.largeur) / l, static_cast<double>(d.hauteur) / h);
    cairo_set_source_surface(cr, source.get(), 0, 0);
    // The filter belongs to the source pattern, so it can only be set once the source is in place.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_rectangle(cr, 0, 0, l, h);
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_flush(cible.get());
    return cible;
}

// Asks only for the dimensions, so a refused texture costs no pixel memory. At the limit, 4096 ×
// 4096 at 4 bytes a pixel is 64 MiB.
bool lisible(GdkTexture* texture) {
    if (!texture) return false;
    const int l = gdk_texture_get_width(texture), h = gdk_texture_get_height(texture);
    return l > 0 && h > 0 && l <= kCoteLu && h <= kCoteLu;
}

// One job for the worker: what it reads, what it makes, and who gets it on the main loop.
struct Travail {
    GObjet<GdkTexture> texture;
    int taille = 0;  // the PNG's side; 0: the browser's icon
    IconeSite icone;
    std::optional<std::string> png;
    // Only one of the two callbacks is set, matching taille; donner relies on it.
    std::function<void(IconeSite)> finIcone;
    std::function<void(std::optional<std::string>)> finPng;
};

// Failure is not reported: icone stays null or png empty, and donner passes that on.
void faire(Travail& t) {
    GdkTexture* texture = t.texture.get();
    if (t.taille == 0) {
        const Dimensions d = reduire(gdk_texture_get_width(texture), gdk_texture_get_height(texture));
        if (Surface s = reduite(texture, d.largeur, d.hauteur)) {
            auto icone = std::make_shared<ImageIcone>();
            icone->largeur = d.largeur;
            icone->hauteur = d.hauteur;
            icone->pixels.resize(static_cast<std::size_t>(d.largeur) * static_cast<std::size_t>(d.hauteur));
            const unsigned char* donnees = cairo_image_surface_get_data(s.get());
            const int pas = cairo_image_surface_get_stride(s.get());
            // Copied row by row because cairo's stride is in bytes and may include padding, while
            // the icon's rows are packed. Row y starts at byte y × pas in the surface and at pixel
            // y × largeur in the icon.
            for (int y = 0; y < d.hauteur; ++y) {
                std::copy_n(reinterpret_cast<const std::uint32_t*>(donnees + static_cast<std::ptrdiff_t>(y) * pas),
                            d.largeur, icone->pixels.begin() + static_cast<std::ptrdiff_t>(y) * d.largeur);
            }
            t.icone = std::move(icone);
        }
    } else if (Surface s = reduite(texture, t.taille, t.taille)) {
        std::string png;
        // cairo calls this repeatedly with successive pieces, hence the append.
        auto ecrire = [](void* sortie, const unsigned char* octets, unsigned int n) {
            static_cast<std::string*>(sortie)->append(reinterpret_cast<const char*>(octets), n);
            return CAIRO_STATUS_SUCCESS;
        };
        // Stored only once the whole stream is written, so a partial PNG is never delivered.
        if (cairo_surface_write_to_png_stream(s.get(), ecrire, &png) == CAIRO_STATUS_SUCCESS) t.png = std::move(png);
    }
}

void travailler(GTask* tache, gpointer, gpointer donnee, GCancellable*) {
    faire(*static_cast<Travail*>(donnee));
    // TRUE even when faire produced nothing: this only ends the task so that rendre runs.
    g_task_return_boolean(tache, TRUE);
}

void donner(Travail& t) {
    if (t.finIcone) t.finIcone(std::move(t.icone));
    if (t.finPng) t.finPng(std::move(t.png));
}

// GTask calls this in the main context where the task was created. The job still belongs to the
// task, so it is lent to donner, not freed here.
void rendre(GObject*, GAsyncResult* resultat, gpointer) {
    donner(*static_cast<Travail*>(g_task_get_task_data(G_TASK(resultat))));
}

void lancer(std::unique_ptr<Travail> travail) {
    // Only pixels in memory may be read from another thread; the engine's icons are.
    if (!GDK_IS_MEMORY_TEXTURE(travail->texture.get())) {
        // Here the callback runs before lancer returns, so callers must have finished their own
        // setup beforehand.
        faire(*travail);
        donner(*travail);
        return;
    }
    auto tache = GObjet<GTask>::adopter(g_task_new(nullptr, nullptr, rendre, nullptr));
    // From here the task owns the job and deletes it with itself, after rendre has used it.
    g_task_set_task_data(tache.get(), travail.release(), [](gpointer t) { delete static_cast<Travail*>(t); });
    g_task_run_in_thread(tache.get(), travailler);  // holds itself until it has returned
}

}  // namespace

void reduireIcone(GdkTexture* texture, std::function<void(IconeSite)> fin) {
    if (!lisible(texture)) {
        fin(nullptr);
        return;
    }
    auto t = std::make_unique<Travail>();
    // The caller may drop its texture as soon as this returns, while the worker still reads it.
    t->texture = GObjet<GdkTexture>::retenir(texture);
    t->finIcone = std::move(fin);
    lancer(std::move(t));
}

void encoderIcone(GdkTexture* texture, int taille, std::function<void(std::optional<std::string>)> fin) {
    // A size of 0 must stop here: faire would take it for the browser's icon and make no PNG.
    if (!lisible(texture) || taille <= 0) {
        fin(std::nullopt);
        return;
    }
    auto t = std::make_unique<Travail>();
    t->texture = GObjet<GdkTexture>::retenir(texture);
    t->taille = taille;
    t->finPng = std::move(fin);
    lancer(std::move(t));
}

}  // namespace sorvenia
