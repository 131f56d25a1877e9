// The store of rule lists shipped beside the pages, made by the build tool: a fresh profile
// blocks from its very first page without compiling; an edited list has the shipped lists
// in force until its own are compiled; a shipped store the engine cannot read is compiled
// into the profile as before. The listed hosts live on a server of their own, which no
// request may reach.

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>

#include <glib.h>
#include <gtest/gtest.h>

#include "engine/logique/registre_bloqueur.hpp"
#include "engine/moteur.hpp"
#include "support/dossier_temp.hpp"
#include "support/webkit_banc.hpp"

namespace sorvenia {
namespace {

namespace fs = std::filesystem;
using test::DossierTemp;
using namespace std::chrono_literals;

constexpr const char* kListe = "# essai\npub.localhost\ntraceur.localhost\n";

// Every file of `dossier` with its size and time of change.
std::map<fs::path, std::pair<std::uintmax_t, fs::file_time_type>> etat(const fs::path& dossier) {
    std::map<fs::path, std::pair<std::uintmax_t, fs::file_time_type>> fichiers;
    for (const auto& f : fs::recursive_directory_iterator(dossier)) {
        if (f.is_regular_file()) fichiers[f.path()] = {f.file_size(), f.last_write_time()};
    }
    return fichiers;
}

class BloqueurLivreE2e : public test::BancWebkit {
protected:
    BloqueurLivreE2e() {
        for (const char* tour : {"p1", "p2"}) {
            const std::string t = tour;
            serveur_.page("/" + t + "/page.html", "text/html",
                          "<!doctype html><title>" + t + "</title><img src=\"" +
                              pubs_.adresse("/" + t + "/img?a", "pub.localhost") + "\"><img src=\"" +
                              pubs_.adresse("/" + t + "/img?b", "cdn.traceur.localhost") + "\"><img src=\"" +
                              pubs_.adresse("/" + t + "/img?c", "autre.localhost") + "\"><img src=\"" +
                              serveur_.adresse("/" + t + "/img", "libre.localhost") + "\">");
            serveur_.page("/" + t + "/img", "image/gif", "GIF89a");
            pubs_.page("/" + t + "/img", "image/gif", "GIF89a");
        }
    }

    // Where the engine shell looks for the shipped store: beside the pages.
    fs::path livres() const { return pages().parent_path() / "filtres"; }

    // Compiles `texte` into the shipped store with the build's own tool.
    bool compilerLivres(const std::string& texte) {
        const fs::path liste = temp_ / "livree.txt";
        DossierTemp::ecrire(liste, texte);
        const std::string outil = SORVENIA_COMPILER_BLOQUEUR;
        const fs::path dossier = livres();
        const gchar* argv[] = {outil.c_str(), liste.c_str(), dossier.c_str(), nullptr};
        gint statut = 0;
        gchar* sortie = nullptr;
        GError* erreur = nullptr;
        const bool lance = g_spawn_sync(nullptr, const_cast<gchar**>(argv), nullptr, G_SPAWN_STDOUT_TO_DEV_NULL,
                                        nullptr, nullptr, nullptr, &sortie, &statut, &erreur);
        const bool reussi = lance && g_spawn_check_wait_status(statut, nullptr);
        if (!reussi) ADD_FAILURE() << statut << " " << (erreur ? erreur->message : "") << (sortie ? sortie : "");
        if (erreur) g_error_free(erreur);
        g_free(sortie);
        return reussi;
    }

    // Loads round `tour`'s page; the hosts of the listed server it reached, by name.
    std::vector<std::string> atteints(VueWeb& vue, const std::string& tour) {
        EXPECT_TRUE(charger(vue, serveur_.adresse("/" + tour + "/page.html")));
        EXPECT_TRUE(attendre([&] { return serveur_.atteint("libre.localhost", "/" + tour); }, 5s)) << tour;
        std::vector<std::string> hotes;
        for (const char* hote : {"pub.localhost", "cdn.traceur.localhost", "autre.localhost"}) {
            if (pubs_.atteint(hote, "/" + tour)) hotes.push_back(hote);
        }
        return hotes;
    }

    test::ServeurLocal pubs_;
};

using Hotes = std::vector<std::string>;

// The first page of a fresh profile is asked for at once, before anything is ready.
TEST_F(BloqueurLivreE2e, ProfilNeufBloqueDesLaPremierePage) {
    ASSERT_TRUE(compilerLivres(kListe));
    DossierTemp::ecrire(pages() / "pubs.txt", kListe);
    const auto avant = etat(livres());
    ASSERT_FALSE(fs::exists(application() / "web"));  // a profile that never ran

    using Horloge = std::chrono::steady_clock;
    const auto debut = Horloge::now();
    Moteur moteur(reglages(), chemins());
    std::optional<Horloge::time_point> enPlace;
    moteur.bloqueurCompile.connect([&enPlace](bool) { enPlace = Horloge::now(); });
    auto vue = moteur.fabrique().creer();
    EXPECT_EQ(atteints(*vue, "p1"), (Hotes{"autre.localhost"}));
    EXPECT_EQ(pubs_.requetes().size(), 1u);
    ASSERT_TRUE(moteur.bloqueurPret() && enPlace);
    std::printf("[figure] shipped lists in force %.1f ms after the engine shell was made\n",
                std::chrono::duration<double, std::milli>(*enPlace - debut).count());
    EXPECT_TRUE(moteur.bloqueurLivre());
    EXPECT_EQ(moteur.listesCompilees(), 0u);
    // Only ever read: the build's folder, or an installed one the user cannot write.
    EXPECT_EQ(etat(livres()), avant);
}

// An edited list: the shipped lists block from the first page while the new one compiles
// into the profile's store, which then blocks its own hosts too.
TEST_F(BloqueurLivreE2e, ListeModifieeLesListesLivreesBloquentEnAttendant) {
    ASSERT_TRUE(compilerLivres(kListe));
    DossierTemp::ecrire(pages() / "pubs.txt", std::string(kListe) + "autre.localhost\n");
    Moteur moteur(reglages(), chemins());
    auto vue = moteur.fabrique().creer();
    const Hotes premiers = atteints(*vue, "p1");
    // The new host may or may not be in force yet; the shipped ones are.
    EXPECT_TRUE(premiers.empty() || premiers == Hotes{"autre.localhost"}) << premiers.size();
    ASSERT_TRUE(attendre([&] { return moteur.bloqueurPret(); }, 30s));
    EXPECT_FALSE(moteur.bloqueurLivre());
    EXPECT_FALSE(moteur.bloqueurProvisoire());
    EXPECT_EQ(moteur.listesCompilees(), 1u);
    EXPECT_EQ(atteints(*vue, "p2"), Hotes{});
}

// Lists the engine cannot read (another engine version wrote them, say): compiled into the
// profile's store as without a shipped store, and pages are not kept waiting for them.
TEST_F(BloqueurLivreE2e, MagasinLivreIllisibleCompileDansLeProfil) {
    ASSERT_TRUE(compilerLivres(kListe));
    for (const auto& f : fs::directory_iterator(livres())) {
        if (f.path().filename() != Bloqueur::fichierRegistre) DossierTemp::ecrire(f.path(), "pas une liste");
    }
    DossierTemp::ecrire(pages() / "pubs.txt", kListe);
    Moteur moteur(reglages(), chemins());
    auto vue = moteur.fabrique().creer();
    EXPECT_TRUE(charger(*vue, serveur_.adresse("/p1/page.html")));
    ASSERT_TRUE(attendre([&] { return moteur.bloqueurPret(); }, 30s));
    EXPECT_FALSE(moteur.bloqueurLivre());
    EXPECT_EQ(moteur.listesCompilees(), 1u);
    EXPECT_EQ(atteints(*vue, "p2"), (Hotes{"autre.localhost"}));
}

// Held navigations neither load nor fail: an internal page, which never waits, loads in
// another view meanwhile; let go, the held one reaches its server and loads.
TEST_F(BloqueurLivreE2e, NavigationsRetenuesPartentAuFeuVert) {
    reglages().poser("Bloqueur", false);
    DossierTemp::ecrire(pages() / "essai.html", "<!doctype html><title>essai</title>");
    Moteur moteur(reglages(), chemins());
    moteur.plateforme().retenir(true);
    auto retenue = moteur.fabrique().creer();
    retenue->charger(serveur_.adresse("/p1/page.html"));
    auto interne = moteur.fabrique().creer();
    ASSERT_TRUE(charger(*interne, "sorvenia://accueil/essai.html"));
    EXPECT_FALSE(serveur_.atteint("127.0.0.1", "/p1"));
    moteur.plateforme().retenir(false);
    EXPECT_TRUE(attendre([&] { return serveur_.atteint("libre.localhost", "/p1"); }, 10s));
    EXPECT_TRUE(serveur_.atteint("127.0.0.1", "/p1/page.html"));
}

// The build's own shipped store goes with the list shipped beside it: a fresh profile on the
// build's pages compiles nothing.
TEST_F(BloqueurLivreE2e, LeMagasinDeLaConstructionVaAvecSaListe) {
    const fs::path accueil = fs::path(SORVENIA_BINARY_DIR) / "accueil";
    ASSERT_EQ(DossierTemp::lire(accueil / "pubs.txt"),
              DossierTemp::lire(fs::path(SORVENIA_SOURCE_DIR) / "src/accueil/pubs.txt"));
    Moteur moteur(reglages(), Chemins::sous(application(), accueil));
    ASSERT_TRUE(attendre([&] { return moteur.bloqueurPret(); }, 10s));
    EXPECT_TRUE(moteur.bloqueurLivre());
    EXPECT_EQ(moteur.listesCompilees(), 0u);
}

}  // namespace
}  // namespace sorvenia
