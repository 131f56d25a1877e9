// A site that asks for a password with HTTP authentication, on the real engine in a real
// window: the card in its tab names the site and its realm, a refused try says so, cancelling
// shows the site's own refusal, the right pair opens the page, and the password is written
// nowhere in the profile.

#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "support/banc_fenetres.hpp"
#include "window/fenetre.hpp"

namespace sorvenia {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class IdentificationE2e : public test::BancFenetres {
protected:
    IdentificationE2e() {
        serveur_.page("/coffre.html", "text/html", "<title>Coffre ouvert</title><p>dedans</p>");
        serveur_.proteger("/coffre.html", "Coffre de Léa", "lea", "Sesame-7391");
        moteur();
    }
    static bool charge(const Onglet& o) { return o.vue && !o.vue->enChargement() && !o.charge; }
    // Any file under `dossier` holding `texte`.
    static std::optional<fs::path> contient(const fs::path& dossier, const std::string& texte) {
        for (const auto& e : fs::recursive_directory_iterator(dossier, fs::directory_options::skip_permission_denied)) {
            if (!e.is_regular_file()) continue;
            std::ifstream f(e.path(), std::ios::binary);
            const std::string tout((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
            if (tout.find(texte) != std::string::npos) return e.path();
        }
        return std::nullopt;
    }
};

TEST_F(IdentificationE2e, LeSiteDemandeSonMotDePasseDansSonOnglet) {
    Services s = services();
    s.visite = [this](const std::string& u, const std::string& ti) { historique().ajouter(u, ti); };
    auto& f = ouvrir({serveur_.adresse("/coffre.html")}, s);
    auto& o = *f.onglets().onglets()[0];
    ASSERT_TRUE(attendre([&] { return f.dialogues().ouverts() == 1; }));
    auto apercu = [&] { return f.dialogues().apercu().at(0); };
    EXPECT_EQ(apercu().entete, "Connexion à 127.0.0.1:" + std::to_string(serveur_.port()));
    EXPECT_EQ(apercu().texte,
              "Le site indique : « Coffre de Léa ».\n"
              "La connexion n'est pas chiffrée : ton mot de passe passera en clair.");
    EXPECT_TRUE(apercu().motDePasse);  // typed hidden
    EXPECT_TRUE(apercu().montre);

    // A wrong pair: asked again, saying so; then cancelled: the site's own refusal.
    f.dialogues().ecrire("lea");
    f.dialogues().ecrire("faux", true);
    f.dialogues().repondre(GTK_RESPONSE_OK);
    ASSERT_TRUE(attendre([&] { return f.dialogues().ouverts() == 1 && apercu().texte.starts_with("Identifiant"); }));
    EXPECT_TRUE(apercu().texte.starts_with("Identifiant ou mot de passe incorrect.\n")) << apercu().texte;
    f.dialogues().repondre(GTK_RESPONSE_CANCEL);
    ASSERT_TRUE(attendre([&] { return charge(o) && o.titre == "Refusé"; })) << o.titre;

    // Reloaded, the right pair opens it; the engine keeps it for the run.
    f.onglets().recharger();
    ASSERT_TRUE(attendre([&] { return f.dialogues().ouverts() == 1; }));
    f.dialogues().ecrire("lea");
    f.dialogues().ecrire("Sesame-7391", true);
    f.dialogues().repondre(GTK_RESPONSE_OK);
    ASSERT_TRUE(attendre([&] { return charge(o) && o.titre == "Coffre ouvert"; })) << o.titre;
    f.onglets().ouvrir(serveur_.adresse("/coffre.html"));
    auto& autre = *f.onglets().onglets()[1];
    ASSERT_TRUE(attendre([&] { return charge(autre) && autre.titre == "Coffre ouvert"; }));
    EXPECT_EQ(f.dialogues().ouverts(), 0u);

    ASSERT_TRUE(attendre([&] { return !historique().chercher("coffre").empty(); }, 5s));
    f.onglets().sauverSession();
    reglages().enregistrer();
    laisserTourner(500ms);
    EXPECT_EQ(contient(application(), "Sesame-7391"), std::nullopt);
    EXPECT_EQ(contient(temp_.chemin(), "Sesame-7391"), std::nullopt);
}

}  // namespace
}  // namespace sorvenia
