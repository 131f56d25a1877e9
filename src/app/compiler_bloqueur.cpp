// Build-time tool: compiles a host list into a store of the engine's compiled rule lists,
// the one shipped beside the pages, so that a fresh profile blocks from its first page.
// Runs the engine's own store, which needs no display,, as the browser would at start, and writes the
// folder in one move so that a run cut short leaves no half store behind.
//
//   sorvenia_compiler_bloqueur PUBS.TXT DOSSIER

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include <glib.h>

#include "engine/logique/preparation_bloqueur.hpp"
#include "engine/magasin_bloqueur.hpp"
#include "interfaces/moteur_web.hpp"
#include "settings/fichier_atomique.hpp"

namespace fs = std::filesystem;
using namespace sorvenia;

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage : %s PUBS.TXT DOSSIER\n", argv[0]);
        return 2;
    }
    const fs::path liste = argv[1];
    const fs::path dossier = argv[2];
    const auto texte = lireTout(liste);
    if (!texte || !g_utf8_validate(texte->data(), static_cast<gssize>(texte->size()), nullptr)) {
        std::fprintf(stderr, "%s : liste illisible\n", liste.c_str());
        return 1;
    }
    const fs::path provisoire = dossier.string() + ".tmp";
    std::error_code ignore;
    fs::remove_all(provisoire, ignore);

    bool complet = false;
    std::size_t listes = 0;
    {
        std::filesystem::create_directories(provisoire);
        auto moteur = creerMagasinFiltres(provisoire);  // the engine's store, no display
        MagasinBloqueur magasin(*moteur, provisoire);
        PreparationBloqueur preparation(magasin);
        GMainLoop* boucle = g_main_loop_new(nullptr, FALSE);
        preparation.lancer(*texte, [&](PreparationBloqueur::Resultat resultat) {
            complet = resultat.complet;
            listes = resultat.identifiants.size();
            g_main_loop_quit(boucle);
        });
        if (preparation.enCours()) g_main_loop_run(boucle);
        g_main_loop_unref(boucle);
    }
    if (!complet) {
        std::fprintf(stderr, "%s : la liste n'a pas pu être compilée en entier\n", liste.c_str());
        fs::remove_all(provisoire, ignore);
        return 1;
    }
    fs::remove_all(dossier, ignore);
    fs::rename(provisoire, dossier);
    std::printf("%s : %zu listes compilées dans %s\n", liste.c_str(), listes, dossier.c_str());
    return 0;
}
