// The settings page in a real window on the real engine: the keyboard walks a group of
// choices while each choice brings a new snapshot, and an uploaded background is said to be
// in place only when the browser stored it.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "history/historique.hpp"
#include "support/banc_fenetres.hpp"
#include "support/dossier_temp.hpp"
#include "window/fenetre.hpp"
#include "app/entrees_x11.hpp"  // last: X macros

namespace sorvenia {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class ParametresE2e : public test::BancFenetres {
protected:
    ParametresE2e() {
        reglages().poser("Bloqueur", false);  // the page never needs the host list compiled
        moteur();
    }

    // A window on the settings page, loaded and told the state.
    Fenetre& fenetre() {
        auto& f = ouvrir({Fenetre::pageParametres});
        auto& o = *f.onglets().onglets()[0];
        EXPECT_TRUE(attendre([&] { return o.vue && !o.charge; }));
        EXPECT_TRUE(attendre([&] { return page(f, "window.sorvenia.etat !== null") == "true"; }));
        return f;
    }
    std::string page(Fenetre& f, const std::string& expression) {
        return evaluer(*f.onglets().onglets()[0]->vue, expression).value_or("<erreur>");
    }
};

// Each step stores the choice; the snapshots that follow must leave the keyboard on the
// chosen control, or the second step goes nowhere.
TEST_F(ParametresE2e, LesFlechesParcourentLesChoixPasAPas) {
    reglages().poser("FondFichier", "fond.png");  // the "Image" background may be chosen
    const struct {
        const char* groupe;
        const char* cle;
        const char* depart;
        std::vector<const char*> etapes;
    } cas[] = {
        {"accent", "Accent", "#e5384a", {"#ff6a3d", "#e8b33a"}},
        {"fond", "Fond", "nuit", {"anime", "image"}},
    };
    test::EntreesX11 x;
    Fenetre& f = fenetre();
    x.focaliser(f);
    for (const auto& c : cas) {
        const std::string radio = std::string("document.querySelector('input[name=") + c.groupe + "][value=\"";
        ASSERT_EQ(page(f, radio + c.depart + "\"]').checked"), "true") << c.groupe;
        page(f, radio + c.depart + "\"]').focus()");
        for (const char* attendu : c.etapes) {
            x.taper({XK_Right});
            const std::string vu = std::string("window.sorvenia.etat.reglages.") + c.cle + " === '" + attendu + "'";
            EXPECT_TRUE(attendre([&] { return reglages().s(c.cle) == attendu && page(f, vu) == "true"; }))
                << c.groupe << " " << attendu << ": " << reglages().s(c.cle).value_or("-");
            EXPECT_EQ(page(f, "document.activeElement.name + ' ' + document.activeElement.value"),
                      std::string("\"") + c.groupe + " " + attendu + "\"");
        }
    }
}

// Clearing through the card's own controls: nothing goes before the confirmation, which names
// the choice; then the visits of the period go and the older one stays.
TEST_F(ParametresE2e, EffacerDemandeConfirmationPuisNeRetireQueLaPeriode) {
    using namespace std::chrono;
    const auto maintenant = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    const std::int64_t ancienne = maintenant - 3LL * 86'400'000, recente = maintenant - 60'000;
    test::DossierTemp::ecrire(historique().fichier(),
                              "{\"t\":" + std::to_string(ancienne) + ",\"u\":\"https://ancien.localhost/\",\"ti\":\"Ancien\"}\n"
                              "{\"t\":" + std::to_string(recente) + ",\"u\":\"https://recent.localhost/\",\"ti\":\"Récent\"}\n");
    ASSERT_EQ(historique().chercher("").size(), 2u);
    Fenetre& f = fenetre();
    const std::string question = "document.getElementById('effacerQuestion').textContent";
    const std::string ouverte = "!document.getElementById('confirmerEffacer').hidden";
    // Only the history is ticked, for the last hour.
    EXPECT_EQ(page(f, "[...document.querySelectorAll('input[name=quoi]:checked, input[name=periode]:checked')]"
                      ".map(c => c.value)"),
              R"(["heure","historique"])");
    page(f, "document.querySelector('input[name=periode][value=jour]').click();"
            "document.querySelector('input[name=quoi][value=cookies]').click();"
            "document.getElementById('effacer').click()");
    EXPECT_EQ(page(f, ouverte), "true");
    EXPECT_EQ(page(f, question), "\"Effacer l'historique et les données des sites des dernières 24 heures, et tous les cookies ?\"");
    page(f, "document.getElementById('effacerNon').click()");
    EXPECT_EQ(page(f, ouverte), "false");
    laisserTourner(200ms);
    EXPECT_TRUE(donneesEffacees_.empty());
    EXPECT_EQ(historique().chercher("").size(), 2u);

    page(f, "document.getElementById('effacer').click(); document.getElementById('effacerOui').click()");
    EXPECT_TRUE(attendre([&] { return page(f, "document.getElementById('efface').textContent") == "\"C'est effacé.\""; }));
    ASSERT_EQ(donneesEffacees_.size(), 1u);
    EXPECT_EQ(donneesEffacees_[0], (DonneesEffacees{true, false, hours(24)}));
    const auto restent = historique().chercher("");
    ASSERT_EQ(restent.size(), 1u);
    EXPECT_EQ(restent[0].u, "https://ancien.localhost/");
    EXPECT_EQ(page(f, ouverte), "false");
}

// Chosen as a user would (the file input's files), stored, then refused by the folder: the
// page's text follows what the browser did, not what the page sent.
TEST_F(ParametresE2e, ImagePoseeSeulementQuandLeNavigateurLaGarde) {
    const struct {
        const char* type;
        bool nomPris;  // a folder holds the name the image would take
        const char* texte;
        std::vector<std::string> fichiers;
    } cas[] = {
        {"image/png", false, "Image posée sur ton accueil.", {"fond.png"}},
        {"image/gif", true, "L'image n'a pas pu être posée : ton ancien fond reste en place.", {"fond.gif", "fond.png"}},
    };
    Fenetre& f = fenetre();
    for (const auto& c : cas) {
        if (c.nomPris) fs::create_directories(chemins().fichiers / "fond.gif" / "occupe");
        page(f, std::string(R"(var octets = Uint8Array.from(atob('iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg=='),
                function (c) { return c.charCodeAt(0); });
              var t = new DataTransfer();
              t.items.add(new File([octets], 'fond', { type: ')") + c.type + R"(' }));
              var f = document.getElementById('image');
              f.files = t.files;
              f.dispatchEvent(new Event('change')); 0)");
        const std::string attendu = std::string("\"") + c.texte + "\"";
        EXPECT_TRUE(attendre([&] { return page(f, "document.getElementById('fondMessage').textContent") == attendu; }))
            << c.type << ": " << page(f, "document.getElementById('fondMessage').textContent");
        std::vector<std::string> noms;
        for (const auto& e : fs::directory_iterator(chemins().fichiers)) noms.push_back(e.path().filename());
        std::sort(noms.begin(), noms.end());
        EXPECT_EQ(noms, c.fichiers) << c.type;
        EXPECT_EQ(reglages().s("FondFichier"), "fond.png") << c.type;
    }
    EXPECT_EQ(f.bulle().etat().texte(), "Impossible d'enregistrer cette image : ton ancien fond reste en place.");
}

}  // namespace
}  // namespace sorvenia
