// Draws the browser's symbols as the toolkit's symbolic PNGs (the shape in the alpha channel,
// black standing for the widget's colour), laid out as an icon theme, and the resource list that
// compiles them into the program. Drawn here at each pixel size rather than read from the desktop's
// theme: the interface then never needs an SVG renderer to show them.
// Usage: sorvenia_dessiner_symboles DOSSIER   (writes DOSSIER/symboles.gresource.xml and the PNGs)

#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr double pi = 3.14159265358979323846;
constexpr double trait = 1.5;  // in the 16-unit grid every symbol is drawn on

using Dessin = std::function<void(cairo_t*)>;

void traits(cairo_t* cr, double largeur = trait) {
    cairo_set_line_width(cr, largeur);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

void ligne(cairo_t* cr, std::initializer_list<std::pair<double, double>> points) {
    bool premier = true;
    for (auto [x, y] : points) {
        if (premier) cairo_move_to(cr, x, y);
        else cairo_line_to(cr, x, y);
        premier = false;
    }
}

void cercle(cairo_t* cr, double x, double y, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * pi);
}

// A filled arrowhead whose tip is at (x, y), pointing along `angle`.
void pointe(cairo_t* cr, double x, double y, double angle, double longueur = 3.6, double demi = 2.4) {
    const double c = std::cos(angle), s = std::sin(angle);
    const double bx = x - c * longueur, by = y - s * longueur;
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, bx - s * demi, by + c * demi);
    cairo_line_to(cr, bx + s * demi, by - c * demi);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void chevron(cairo_t* cr, double angle) {
    // Drawn pointing right, then turned about the centre.
    cairo_translate(cr, 8, 8);
    cairo_rotate(cr, angle);
    ligne(cr, {{-2.25, -5}, {2.75, 0}, {-2.25, 5}});
    traits(cr, 1.75);
}

void etoile(cairo_t* cr, bool pleine) {
    for (int i = 0; i < 10; ++i) {
        const double a = -pi / 2 + i * pi / 5;
        const double r = i % 2 ? 2.85 : 6.75;
        if (i == 0) cairo_move_to(cr, 8 + r * std::cos(a), 8.6 + r * std::sin(a));
        else cairo_line_to(cr, 8 + r * std::cos(a), 8.6 + r * std::sin(a));
    }
    cairo_close_path(cr);
    if (pleine) {
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_width(cr, 1);
        cairo_fill_preserve(cr);
        cairo_stroke(cr);
    } else {
        traits(cr, 1.4);
    }
}

void bouclier(cairo_t* cr, bool plein) {
    cairo_move_to(cr, 8, 1.5);
    cairo_curve_to(cr, 9.9, 2.7, 11.8, 3.2, 13.5, 3.3);
    cairo_line_to(cr, 13.5, 7.5);
    cairo_curve_to(cr, 13.5, 10.9, 11.2, 13.2, 8, 14.6);
    cairo_curve_to(cr, 4.8, 13.2, 2.5, 10.9, 2.5, 7.5);
    cairo_line_to(cr, 2.5, 3.3);
    cairo_curve_to(cr, 4.2, 3.2, 6.1, 2.7, 8, 1.5);
    cairo_close_path(cr);
    if (plein) {
        cairo_set_line_width(cr, 1);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_fill_preserve(cr);
        cairo_stroke(cr);
    } else {
        traits(cr);
    }
}

void aiguilles(cairo_t* cr, double x, double y) {
    ligne(cr, {{x, y - 3.25}, {x, y}, {x + 2.4, y + 1.5}});
    traits(cr);
}

void roue(cairo_t* cr) {
    // Eight teeth around a ring; the hole is cut by the even-odd rule.
    constexpr int dents = 8;
    constexpr double exterieur = 7.1, interieur = 5.2;
    for (int i = 0; i < dents; ++i) {
        const double centre = i * 2 * pi / dents;
        const double dent = 0.23, pied = 0.36;  // half-widths in radians, at the tip and the root
        const double a[] = {centre - pied, centre - dent, centre + dent, centre + pied};
        const double r[] = {interieur, exterieur, exterieur, interieur};
        for (int k = 0; k < 4; ++k) {
            const double x = 8 + r[k] * std::cos(a[k]), y = 8 + r[k] * std::sin(a[k]);
            if (i == 0 && k == 0) cairo_move_to(cr, x, y);
            else cairo_line_to(cr, x, y);
        }
        cairo_arc(cr, 8, 8, interieur, centre + pied, centre + 2 * pi / dents - pied);
    }
    cairo_close_path(cr);
    cercle(cr, 8, 8, 2.4);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_fill(cr);
}

struct Symbole {
    std::string nom;
    Dessin dessin;
};

const std::vector<Symbole>& symboles() {
    static const std::vector<Symbole> liste{
        {"sorvenia-globe-symbolic",
         [](cairo_t* cr) {
             cercle(cr, 8, 8, 6.25);
             cairo_save(cr);
             cairo_translate(cr, 8, 8);
             cairo_scale(cr, 0.45, 1);
             cercle(cr, 0, 0, 6.25);
             cairo_restore(cr);
             ligne(cr, {{1.75, 8}, {14.25, 8}});
             traits(cr, 1.3);
         }},
        {"sorvenia-gearshape-symbolic", roue},
        {"sorvenia-clock-arrow-circlepath-symbolic",
         [](cairo_t* cr) {
             // The clock's rim turned back anticlockwise, its arrow at the left.
             cairo_arc(cr, 8.5, 8, 5.75, pi * 1.08, pi * 0.92 + 2 * pi);
             traits(cr);
             pointe(cr, 2.75, 10.6, pi * 0.62, 3.4, 2.3);
             aiguilles(cr, 8.5, 8);
         }},
        {"sorvenia-clock-symbolic",
         [](cairo_t* cr) {
             cercle(cr, 8, 8, 6.25);
             traits(cr);
             aiguilles(cr, 8, 8);
         }},
        {"sorvenia-chevron-left-symbolic", [](cairo_t* cr) { chevron(cr, pi); }},
        {"sorvenia-chevron-right-symbolic", [](cairo_t* cr) { chevron(cr, 0); }},
        {"sorvenia-chevron-up-symbolic", [](cairo_t* cr) { chevron(cr, -pi / 2); }},
        {"sorvenia-chevron-down-symbolic", [](cairo_t* cr) { chevron(cr, pi / 2); }},
        {"sorvenia-arrow-clockwise-symbolic",
         [](cairo_t* cr) {
             // Open at the top right; the head, at the top, points the way round.
             constexpr double fin = -pi * 0.65;
             cairo_arc(cr, 8, 8.5, 5.5, -pi / 6, fin + 2 * pi);
             traits(cr);
             const double sens = fin + pi / 2;
             pointe(cr, 8 + 5.5 * std::cos(fin) + 3.2 * std::cos(sens), 8.5 + 5.5 * std::sin(fin) + 3.2 * std::sin(sens),
                    sens, 3.6, 2.6);
         }},
        {"sorvenia-xmark-symbolic",
         [](cairo_t* cr) {
             ligne(cr, {{3.5, 3.5}, {12.5, 12.5}});
             ligne(cr, {{12.5, 3.5}, {3.5, 12.5}});
             traits(cr, 1.75);
         }},
        {"sorvenia-star-symbolic", [](cairo_t* cr) { etoile(cr, false); }},
        {"sorvenia-star-fill-symbolic", [](cairo_t* cr) { etoile(cr, true); }},
        {"sorvenia-shield-symbolic", [](cairo_t* cr) { bouclier(cr, false); }},
        {"sorvenia-shield-fill-symbolic", [](cairo_t* cr) { bouclier(cr, true); }},
        {"sorvenia-waveform-symbolic",
         [](cairo_t* cr) {
             const double hauteurs[] = {4, 9, 12, 7, 3};
             for (int i = 0; i < 5; ++i) {
                 const double x = 2.5 + i * 2.75, h = hauteurs[i] / 2;
                 ligne(cr, {{x, 8 - h}, {x, 8 + h}});
             }
             traits(cr, 1.4);
         }},
        {"sorvenia-magnifyingglass-symbolic",
         [](cairo_t* cr) {
             cercle(cr, 6.75, 6.75, 4.5);
             traits(cr);
             ligne(cr, {{10.2, 10.2}, {13.75, 13.75}});
             traits(cr, 2);
         }},
        {"sorvenia-arrow-down-circle-symbolic",
         [](cairo_t* cr) {
             cercle(cr, 8, 8, 6.25);
             traits(cr);
             ligne(cr, {{8, 4.5}, {8, 11}});
             ligne(cr, {{5.25, 8.5}, {8, 11.25}, {10.75, 8.5}});
             traits(cr);
         }},
    };
    return liste;
}

bool ecrire(const Symbole& s, int pixels, const std::filesystem::path& fichier) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixels, pixels);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, pixels / 16.0, pixels / 16.0);
    cairo_set_source_rgb(cr, 0, 0, 0);
    s.dessin(cr);
    cairo_destroy(cr);
    std::filesystem::create_directories(fichier.parent_path());
    const bool ok = cairo_surface_write_to_png(surface, fichier.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DOSSIER\n", argv[0]);
        return 2;
    }
    const std::filesystem::path dossier = argv[1];
    // The sizes the views draw at (14 points) and the toolkit's buttons ask for (16), at scales 1
    // and 2; the toolkit's theme reads only the folders its fallback theme names.
    struct Taille {
        int pixels;
        std::vector<std::string> dossiers;
    };
    const std::vector<Taille> tailles{
        {14, {"14x14"}}, {16, {"16x16"}}, {28, {"14x14@2"}}, {32, {"32x32", "16x16@2"}}};
    std::ofstream xml(dossier / "symboles.gresource.xml");
    xml << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gresources>\n"
           "  <gresource prefix=\"/fr/sorvenia/symboles\">\n";
    for (const auto& s : symboles()) {
        for (const auto& t : tailles) {
            const std::string fichier =
                std::to_string(t.pixels) + "px/" + s.nom + ".symbolic.png";
            if (!ecrire(s, t.pixels, dossier / fichier)) {
                std::fprintf(stderr, "%s: cannot write %s\n", argv[0], fichier.c_str());
                return 1;
            }
            for (const auto& d : t.dossiers)
                xml << "    <file alias=\"" << d << "/actions/" << s.nom << ".symbolic.png\">" << fichier
                    << "</file>\n";
        }
    }
    xml << "  </gresource>\n</gresources>\n";
    return xml.good() ? 0 : 1;
}
