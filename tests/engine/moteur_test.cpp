// What the engine shell decides, on a fake web engine: the page scripts it installs and when
// it rebuilds them, the rule lists it attaches or detaches as "Bloqueur" changes (compiled
// once a run, taken from the store by a later run, kept when the store fails part way), the
// pages' appearance, and clearing web data.

#include "engine/moteur.hpp"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/logique/bloqueur.hpp"
#include "engine/logique/pont.hpp"
#include "engine/moteur_factice.hpp"
#include "settings/chemins.hpp"
#include "settings/da.hpp"
#include "settings/reglages.hpp"
#include "support/dossier_temp.hpp"

namespace sorvenia {
namespace {

namespace fs = std::filesystem;
using test::DossierTemp;
using test::MagasinFactice;
using test::MoteurFactice;

// "h0.example" ... enough hosts for `listes` lists of the usual size, the last half full.
std::string hotes(std::size_t listes) {
    std::string t;
    const std::size_t n = (listes - 1) * Bloqueur::reglesParListe + Bloqueur::reglesParListe / 2;
    for (std::size_t i = 0; i < n; ++i) t += "h" + std::to_string(i) + ".example\n";
    return t;
}

std::vector<std::string> filtres(const std::string& texte, const std::string& sauf = "") {
    std::vector<std::string> f;
    for (const auto& hote : Bloqueur::hotes(texte)) {
        if (hote != sauf) f.push_back(Bloqueur::filtre(hote));
    }
    return f;
}

class CoqueMoteur : public test::AvecDossierTemp {
protected:
    CoqueMoteur() : pages_(temp_ / "accueil"), reglages_(dossier() / "parametres.json") {
        fs::create_directories(pages_);
        DossierTemp::ecrire(pages_ / "index.html", "<title>accueil</title>");
        DossierTemp::ecrire(pages_ / "google.js", "window.__google = 1;");
        ecrirePubs("# essai\npub.localhost\n  traceur.localhost  \n");
    }

    void ecrirePubs(const std::string& texte) {
        pubs_ = texte;
        DossierTemp::ecrire(pages_ / "pubs.txt", texte);
    }

    // One run of the browser's engine, on the store earlier runs left.
    std::unique_ptr<Moteur> demarrer() {
        auto moteur = std::make_unique<Moteur>(reglages_, Chemins::sous(dossier(), pages_), [this](ConfigurationMoteurWeb c) {
            fs::create_directories(c.filtres);  // as the engine's store does
            auto m = std::make_unique<MoteurFactice>(std::move(c), magasin_);
            web_ = m.get();
            return m;
        });
        moteur->bloqueurCompile.connect([this](bool pret) { compiles_.push_back(pret); });
        return moteur;
    }

    std::vector<std::string> sources() const {
        std::vector<std::string> s;
        for (const auto& script : web_->scriptsPoses.back()) s.push_back(script.source);
        return s;
    }

    fs::path pages_;
    Reglages reglages_;
    std::string pubs_;
    MagasinFactice magasin_;
    MoteurFactice* web_ = nullptr;  // the running engine's
    std::vector<bool> compiles_;     // each notice of `bloqueurCompile`
};

TEST_F(CoqueMoteur, ConfigurationDuMoteurWeb) {
    auto moteur = demarrer();
    const ConfigurationMoteurWeb& c = web_->configuration;
    EXPECT_EQ(c.donnees, dossier() / "web" / "donnees");
    EXPECT_EQ(c.cache, dossier() / "web" / "cache");
    EXPECT_EQ(c.filtres, dossier() / "web" / "filtres");
    EXPECT_EQ(c.suffixeAgent, Moteur::suffixeAgent);
    EXPECT_EQ(c.schema, "sorvenia");
    EXPECT_EQ(c.gestionnaire, Pont::nomGestionnaire);
    EXPECT_EQ(c.monde, Pont::mondePrive);
    EXPECT_EQ(&moteur->fabrique(), static_cast<FabriqueVues*>(web_));

    // The scheme serves the pages folder, and outlives the shell (views keep the handler).
    const auto repondre = c.repondre;
    moteur.reset();
    const auto page = repondre("sorvenia://accueil/index.html");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->contenu, "<title>accueil</title>");
    EXPECT_FALSE(repondre("sorvenia://accueil/absente.html"));
}

// The bridge's two scripts reach internal pages only, the relay in the private world; the
// page script follows "GoogleSorvenia" and the accent, its file read once a run.
TEST_F(CoqueMoteur, ScriptsDesPages) {
    reglages_.poser("GoogleSorvenia", false);
    auto moteur = demarrer();
    ASSERT_EQ(web_->scriptsPoses.size(), 1u);
    const std::vector<ScriptPage> pont{{Pont::scriptPage(), "", {Pont::pagesInternes}},
                                       {Pont::scriptRelais(), Pont::mondePrive, {Pont::pagesInternes}}};
    EXPECT_EQ(web_->scriptsPoses.back(), pont);

    reglages_.poser("GoogleSorvenia", true);
    moteur->majScripts();
    const std::string accent =
        Pont::declarationAccent(DA::triplet(Teintes{}.braise), DA::triplet(Teintes{}.braiseClaire),
                                DA::triplet(Teintes{}.sang));
    auto attendus = pont;
    attendus.push_back({accent + "window.__google = 1;", "", {}});
    EXPECT_EQ(web_->scriptsPoses.back(), attendus);

    reglages_.poser("Accent", "#3366ff");
    DossierTemp::ecrire(pages_ / "google.js", "");
    moteur->majScripts();
    ASSERT_EQ(sources().size(), 3u);
    EXPECT_NE(sources()[2], attendus[2].source) << "the accent follows";
    EXPECT_TRUE(sources()[2].ends_with("window.__google = 1;")) << "the file is read once a run";

    reglages_.poser("GoogleSorvenia", false);
    moteur->majScripts();
    EXPECT_EQ(web_->scriptsPoses.back(), pont);
}

TEST_F(CoqueMoteur, GoogleJsVideRienNEstAjoute) {
    DossierTemp::ecrire(pages_ / "google.js", "");
    auto moteur = demarrer();
    EXPECT_EQ(sources().size(), 2u);
}

// Compiled once, attached when done; off and on again attaches the same lists, compiling
// nothing; another call while the work runs starts no second one.
TEST_F(CoqueMoteur, BloqueurCompileUneFoisEtSeCoupeSansRecompiler) {
    auto moteur = demarrer();
    EXPECT_EQ(web_->filtresEnPlace(), std::vector<std::string>{});
    EXPECT_FALSE(moteur->bloqueurPret());
    moteur->majBloqueur();
    web_->tourner();  // the first list is handed over on a turn of its own
    EXPECT_EQ(web_->enAttente(), 1u);
    web_->repondre();
    EXPECT_EQ(compiles_, std::vector<bool>{true});
    EXPECT_TRUE(moteur->bloqueurPret());
    EXPECT_FALSE(moteur->bloqueurRepris());
    EXPECT_EQ(web_->compilations, 1u);
    EXPECT_EQ(web_->reglesEnPlace(), filtres(pubs_));

    reglages_.poser("Bloqueur", false);
    moteur->majBloqueur();
    EXPECT_EQ(web_->filtresEnPlace(), std::vector<std::string>{});
    reglages_.poser("Bloqueur", true);
    moteur->majBloqueur();
    EXPECT_EQ(web_->reglesEnPlace(), filtres(pubs_));
    EXPECT_EQ(web_->compilations, 1u);
    EXPECT_EQ(moteur->listesCompilees(), 1u);
}

TEST_F(CoqueMoteur, EteintAuDepartRienNestCompileAvantDeLAllumer) {
    reglages_.poser("Bloqueur", false);
    auto moteur = demarrer();
    web_->repondre();
    EXPECT_EQ(web_->compilations, 0u);
    EXPECT_TRUE(compiles_.empty());
    EXPECT_EQ(web_->filtresEnPlace(), std::vector<std::string>{});

    reglages_.poser("Bloqueur", true);
    moteur->majBloqueur();
    web_->repondre();
    EXPECT_EQ(web_->reglesEnPlace(), filtres(pubs_));
}

TEST_F(CoqueMoteur, CoupePendantLaCompilationLaListeEstGardeeMaisPasPosee) {
    auto moteur = demarrer();
    reglages_.poser("Bloqueur", false);
    moteur->majBloqueur();
    web_->repondre();
    EXPECT_EQ(compiles_, std::vector<bool>{true});
    EXPECT_TRUE(moteur->bloqueurPret());
    EXPECT_EQ(web_->filtresEnPlace(), std::vector<std::string>{});

    reglages_.poser("Bloqueur", true);
    moteur->majBloqueur();
    EXPECT_EQ(web_->reglesEnPlace(), filtres(pubs_));
    EXPECT_EQ(web_->compilations, 1u);
}

// A later run with the same host list takes the lists from the store; an edited list is
// compiled again.
TEST_F(CoqueMoteur, ListeInchangeeRepriseDuMagasinListeModifieeRecompilee) {
    ecrirePubs(hotes(2));
    {
        auto premier = demarrer();
        web_->repondre();
        EXPECT_EQ(premier->listesCompilees(), 2u);
    }

    auto moteur = demarrer();
    web_->repondre();
    EXPECT_TRUE(moteur->bloqueurRepris());
    EXPECT_EQ(moteur->listesCompilees(), 0u);
    EXPECT_EQ(web_->reglesEnPlace(), filtres(pubs_));

    ecrirePubs("autre.localhost\n");
    moteur = demarrer();
    web_->repondre();
    EXPECT_FALSE(moteur->bloqueurRepris());
    EXPECT_EQ(moteur->listesCompilees(), 1u);
    EXPECT_EQ(web_->reglesEnPlace(), filtres(pubs_));
}

// Pages wait while a store loads the lists at start, and go as soon as the lists are
// attached; never for a compilation, nor once the blocker is switched off.
TEST_F(CoqueMoteur, LesPagesAttendentLesListesDUnMagasinPasUneCompilation) {
    using Retenues = std::vector<std::pair<bool, std::size_t>>;
    {
        auto premier = demarrer();  // nothing stored: it compiles, pages go at once
        EXPECT_EQ(web_->retenues, (Retenues{{true, 1}, {false, 1}}));
        web_->repondre();
        EXPECT_EQ(web_->filtresEnPlace().size(), 1u);
    }
    auto moteur = demarrer();
    EXPECT_EQ(web_->retenues, (Retenues{{true, 1}}));
    web_->repondre();
    ASSERT_TRUE(moteur->bloqueurRepris());
    // Released after the lists were attached (the second call of `filtres`).
    EXPECT_EQ(web_->retenues, (Retenues{{true, 1}, {false, 2}}));
    EXPECT_EQ(web_->filtresPoses[1], web_->filtresEnPlace());
    EXPECT_FALSE(web_->filtresEnPlace().empty());

    moteur = demarrer();
    reglages_.poser("Bloqueur", false);
    moteur->majBloqueur();
    EXPECT_EQ(web_->retenues.back().first, false);
}

// A host the engine refuses costs only itself: every other host is attached, in order.
TEST_F(CoqueMoteur, HoteRefuseSeulEcarte) {
    ecrirePubs(hotes(2) + "mauvais.example\n");
    const std::string mauvais = Bloqueur::filtre("mauvais.example");
    magasin_.juger = [&](const std::vector<std::string>& regles) {
        return std::find(regles.begin(), regles.end(), mauvais) != regles.end() ? IssueCompilation::refusee
                                                                                 : IssueCompilation::compilee;
    };
    auto moteur = demarrer();
    web_->repondre();
    EXPECT_EQ(compiles_, std::vector<bool>{true});
    EXPECT_EQ(web_->reglesEnPlace(), filtres(pubs_, "mauvais.example"));
}

// The store fails on the second of three lists: the first one blocks for the rest of the
// run (off and on again, nothing compiled); a store that fails at once leaves nothing, and
// the next call tries again.
TEST_F(CoqueMoteur, MagasinQuiCedeGardeLesListesFaitesOuReessaie) {
    ecrirePubs(hotes(3));
    const auto tous = filtres(pubs_);
    const std::vector<std::string> premiere(tous.begin(), tous.begin() + Bloqueur::reglesParListe);
    magasin_.juger = [](const std::vector<std::string>& regles) {
        return regles.front() == Bloqueur::filtre("h0.example") ? IssueCompilation::compilee : IssueCompilation::echec;
    };
    {
        auto moteur = demarrer();
        web_->repondre();
        EXPECT_EQ(compiles_, std::vector<bool>{true});
        EXPECT_EQ(moteur->listesCompilees(), 2u);
        EXPECT_EQ(web_->reglesEnPlace(), premiere);
        reglages_.poser("Bloqueur", false);
        moteur->majBloqueur();
        reglages_.poser("Bloqueur", true);
        moteur->majBloqueur();
        EXPECT_EQ(web_->reglesEnPlace(), premiere);
        EXPECT_EQ(moteur->listesCompilees(), 2u);
    }

    magasin_.listes.clear();
    fs::remove_all(dossier() / "web" / "filtres");
    magasin_.juger = [](const std::vector<std::string>&) { return IssueCompilation::echec; };
    compiles_.clear();
    auto moteur = demarrer();
    web_->repondre();
    EXPECT_EQ(compiles_, std::vector<bool>{false});
    EXPECT_FALSE(moteur->bloqueurPret());
    EXPECT_EQ(web_->filtresEnPlace(), std::vector<std::string>{});
    EXPECT_EQ(moteur->listesCompilees(), 1u) << "one failure stops the work";

    magasin_.juger = [](const std::vector<std::string>&) { return IssueCompilation::compilee; };
    moteur->majBloqueur();
    web_->repondre();
    EXPECT_EQ(compiles_, (std::vector<bool>{false, true}));
    EXPECT_EQ(web_->reglesEnPlace(), tous);
}

TEST_F(CoqueMoteur, ApparenceEtEffacementDesDonnees) {
    reglages_.poser("SitesSombres", false);
    auto moteur = demarrer();
    EXPECT_EQ(web_->apparences, std::vector<bool>{false});
    reglages_.poser("SitesSombres", true);
    moteur->majApparence();
    EXPECT_EQ(web_->apparences, (std::vector<bool>{false, true}));

    int fins = 0;
    moteur->effacerDonnees(true, false, std::chrono::hours(1), [&] { ++fins; });
    moteur->effacerDonnees(false, true, std::chrono::microseconds::zero(), [&] { ++fins; });
    ASSERT_EQ(web_->effacements.size(), 2u);
    EXPECT_TRUE(web_->effacements[0].cookiesEtStockage);
    EXPECT_FALSE(web_->effacements[0].caches);
    EXPECT_FALSE(web_->effacements[1].cookiesEtStockage);
    EXPECT_TRUE(web_->effacements[1].caches);
    EXPECT_EQ(web_->effacements[0].periode, std::chrono::hours(1));
    EXPECT_EQ(web_->effacements[1].periode, std::chrono::microseconds::zero());
    EXPECT_EQ(fins, 0) << "done when the engine says so";
    web_->effacements[1].fin();
    EXPECT_EQ(fins, 1);
}

}  // namespace
}  // namespace sorvenia
