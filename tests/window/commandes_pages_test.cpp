// The internal pages' commands without a window: what every window hears and in which order,
// and the answers that come back later finding their window gone, or the commands themselves.

#include "window/logique/commandes_pages.hpp"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "history/historique.hpp"
#include "settings/da.hpp"
#include "settings/permissions_sites.hpp"
#include "settings/reglages.hpp"
#include "support/dossier_temp.hpp"
#include "window/logique/onglets_fermes.hpp"
#include "window/logique/periode_effacement.hpp"
#include "support/horloge_factice.hpp"
#include "support/vue_factice.hpp"
#include "vpn/connexion_vpn.hpp"

namespace sorvenia::test {
namespace {

using nlohmann::json;

// A window as the commands see it: records what it is told, in one journal with the
// application-wide notices.
class ContexteFactice : public ContextePage {
public:
    // Keeps a reference to the fixture's journal, so the order between this window's messages and
    // the application-wide notices can be checked. The journal must outlive the window.
    explicit ContexteFactice(std::vector<std::string>& journal) : journal_(journal) {}
    void repondre(VueWeb&, const json& message) override {
        // The journal gets only the message's type, which is empty if it has none; the whole
        // message is kept in `reponses` for tests that look inside it.
        journal_.push_back("réponse " + message.value("type", std::string()));
        reponses.push_back(message);
    }
    void montrer(const std::string& notice) override { journal_.push_back("bulle " + notice); }
    EtatFenetre etatFenetre() const override {
        EtatFenetre e;
        e.daw = "Ableton Live";
        e.studioActif = true;
        return e;
    }
    void envoyerEtatAuxPagesInternes() override { journal_.push_back("pages"); }
    DemandeurVpn demandeurVpn() override { return {vivant_.temoin(), [](const NoticeVpn&) {}}; }
    Vivant::Temoin temoin() const override { return vivant_.temoin(); }
    // Ends the life that the witnesses given out by temoin() and demandeurVpn() follow, while the
    // object itself stays. An answer wrongly delivered after this therefore appears in the journal
    // instead of touching freed memory.
    void fermer() { vivant_.mourir(); }

    std::vector<json> reponses;

private:
    std::vector<std::string>& journal_;
    Vivant vivant_;
};

class CommandesPagesTest : public AvecDossierTemp {
protected:
    CommandesPagesTest() {
        actions.effacerDonnees = [this](bool cookies, bool caches, std::chrono::microseconds periode,
                                        std::function<void()> fin) {
            effacements.push_back(std::move(fin));
            donneesEffacees.push_back({cookies, caches, periode});
        };
        actions.chercherMiseAJour = [this](std::function<void(const std::string&)> fin) {
            recherches.push_back(std::move(fin));
        };
        actions.majScripts = [this] { journal.push_back("scripts"); };
        commandes = std::make_unique<CommandesPages>(
            CommandesPages::Dependances{reglages, historique, horloge, dossier() / "fichiers", actions});
        commandes->etatChange.connect([this] { journal.push_back("état partout"); });
        commandes->accentChange.connect([this] { journal.push_back("accent"); });
        commandes->raccourcisChange.connect([this] { journal.push_back("étoiles"); });
    }

    std::vector<std::string> journal;
    Reglages reglages{dossier() / "parametres.json", pages()};
    Historique historique{dossier() / "historique.jsonl"};
    HorlogeFactice horloge;
    ActionsPages actions;
    std::vector<std::function<void()>> effacements;
    struct DonneesEffacees {
        bool cookies, caches;
        std::chrono::microseconds periode;
        friend bool operator==(const DonneesEffacees&, const DonneesEffacees&) = default;
    };
    std::vector<DonneesEffacees> donneesEffacees;
    std::vector<std::function<void(const std::string&)>> recherches;
    std::unique_ptr<CommandesPages> commandes;
    FabriqueFactice fabrique;
    std::unique_ptr<VueWeb> vue = fabrique.creer();
    ContexteFactice fenetre{journal};
};

// All rows run on the same fixture, so settings changed by one row stay for the next ones and for
// the checks after the loop. An empty journal means that neither the windows nor the requester
// heard anything.
TEST_F(CommandesPagesTest, ChaqueChangementPrevientLesFenetresPuisRepondAuDemandeur) {
    const struct {
        json message;
        std::vector<std::string> journal;
    } cas[] = {
        // Scripts first, so that every window redraws with pages already carrying the accent.
        {{{"type", "changer"}, {"cle", "Accent"}, {"valeur", "#3B82F6"}}, {"scripts", "accent", "réponse etat"}},
        {{{"type", "changer"}, {"cle", "Fond"}, {"valeur", "anime"}}, {"état partout", "réponse etat"}},
        {{{"type", "changer"}, {"cle", "SitesSombres"}, {"valeur", false}}, {"réponse etat"}},
        {{{"type", "raccourcis"}, {"liste", json::array({{{"type", "site"}, {"url", "https://a.fr/"}}})}},
         {"état partout", "étoiles"}},
        {{{"type", "sites"}, {"op", "retirer"}, {"element", {{"url", "https://absent.fr/"}}}}, {"réponse etat"}},
        {{{"type", "defaut"}}, {}},  // nothing can make us the default here: nothing said
        {{{"type", "inconnu"}}, {"réponse etat"}},
    };
    for (const auto& c : cas) {
        journal.clear();
        commandes->recevoir(fenetre, *vue, c.message);
        EXPECT_EQ(journal, c.journal) << c.message;
    }
    // The accent was sent in capitals by the first row, and is compared here with the hues of its
    // lower-case form.
    EXPECT_EQ(DA::teintes(reglages), DA::teintes("#3b82f6"));
    // The snapshot: the settings' accent, this window's studio line.
    const json e = fenetre.reponses.front();
    // The first answer is the one to the accent change, since `reponses` isn't cleared between
    // rows. #3b82f6 is 59, 130, 246 in decimal, so the expected text is not simply the accent's
    // raw channels.
    EXPECT_EQ(e["couleurs"]["acc"], "60, 130, 245");
    EXPECT_EQ(e["ajouts"]["studio"], "Ableton Live");
    EXPECT_EQ(e["vpn"], "eteint");
}

TEST(PeriodeEffacement, CommeLaPageLesNomme) {
    using namespace std::chrono;
    EXPECT_EQ(dureeEffacement("heure"), microseconds(3'600'000'000));
    EXPECT_EQ(dureeEffacement("jour"), microseconds(86'400'000'000));
    EXPECT_EQ(dureeEffacement("semaine"), microseconds(604'800'000'000));
    // Everything: the engine's zero span, for "tout" and for a page that says nothing known.
    for (const char* autre : {"tout", "", "Heure", "mois", "heure "}) {
        EXPECT_EQ(dureeEffacement(autre), microseconds::zero()) << autre;
    }
}

// What each choice of the clearing card removes: the visits since the start of its period
// (the fake clock's now), and the engine's data types over the same span.
TEST_F(CommandesPagesTest, EffacerSurUnePeriode) {
    using namespace std::chrono;
    const auto maintenant = duration_cast<milliseconds>(horloge.maintenant().time_since_epoch()).count();
    const std::int64_t il_y_a_2_min = maintenant - 2 * 60'000, il_y_a_2_h = maintenant - 2 * 3'600'000,
                       il_y_a_2_j = maintenant - 2 * 86'400'000, il_y_a_30_j = maintenant - 30LL * 86'400'000;
    const struct {
        json message;
        DonneesEffacees donnees;
        std::vector<std::int64_t> restent;  // oldest first
    } cas[] = {
        {{{"type", "effacer"}, {"quoi", {"historique"}}, {"periode", "heure"}},
         {false, false, hours(1)},
         {il_y_a_30_j, il_y_a_2_j, il_y_a_2_h}},
        {{{"type", "effacer"}, {"quoi", {"historique", "cookies"}}, {"periode", "jour"}},
         {true, false, hours(24)},
         {il_y_a_30_j, il_y_a_2_j}},
        {{{"type", "effacer"}, {"quoi", {"cache", "historique"}}, {"periode", "semaine"}},
         {false, true, hours(168)},
         {il_y_a_30_j}},
        // Not the history: every visit stays whatever the period.
        {{{"type", "effacer"}, {"quoi", {"cookies", "cache"}}, {"periode", "semaine"}},
         {true, true, hours(168)},
         {il_y_a_30_j, il_y_a_2_j, il_y_a_2_h, il_y_a_2_min}},
        // No period, or one unknown, or not a text: everything, as before periods existed.
        {{{"type", "effacer"}, {"quoi", {"historique", "cookies", "cache"}}}, {true, true, microseconds::zero()}, {}},
        {{{"type", "effacer"}, {"quoi", {"historique"}}, {"periode", "siecle"}}, {false, false, microseconds::zero()}, {}},
        {{{"type", "effacer"}, {"quoi", {"historique"}}, {"periode", 3600}}, {false, false, microseconds::zero()}, {}},
        {{{"type", "effacer"}, {"quoi", {"historique"}}, {"periode", "tout"}}, {false, false, microseconds::zero()}, {}},
    };
    for (const auto& c : cas) {
        std::string texte;
        for (const auto t : {il_y_a_30_j, il_y_a_2_j, il_y_a_2_h, il_y_a_2_min}) {
            texte += json{{"t", t}, {"u", "https://a.fr/" + std::to_string(t)}, {"ti", "A"}}.dump() + "\n";
        }
        historique.effacer();
        DossierTemp::ecrire(historique.fichier(), texte);
        // A store of its own, which reads the file afresh.
        Historique aVider{historique.fichier()};
        CommandesPages effaceur(CommandesPages::Dependances{reglages, aVider, horloge, dossier() / "fichiers", actions});
        donneesEffacees.clear();
        effacements.clear();
        fenetre.reponses.clear();
        effaceur.recevoir(fenetre, *vue, c.message);
        ASSERT_EQ(donneesEffacees.size(), 1u) << c.message;
        EXPECT_EQ(donneesEffacees[0], c.donnees) << c.message;
        // What stays is what the file holds once read again.
        std::vector<std::int64_t> restent;
        Historique apres{historique.fichier()};
        for (const auto& e : apres.chercher("", 100)) restent.insert(restent.begin(), e.t);
        EXPECT_EQ(restent, c.restent) << c.message;
        EXPECT_TRUE(fenetre.reponses.empty()) << c.message;  // not before the engine is done
        effacements[0]();
        ASSERT_EQ(fenetre.reponses.size(), 1u);
        EXPECT_EQ(fenetre.reponses[0], json({{"type", "efface"}}));
    }
}

// Clearing the history also forgets the tabs and windows closed during its period, whose
// back/forward lists hold its pages, so Ctrl+Shift+T cannot bring them back; older ones stay.
TEST_F(CommandesPagesTest, EffacerLHistoireOublieLesOngletsFermesDeLaPeriode) {
    using namespace std::chrono;
    OngletsFermes fermes{horloge};
    CommandesPages c(
        CommandesPages::Dependances{reglages, historique, horloge, dossier() / "fichiers", actions, {}, {}, {}, &fermes});
    auto fermer = [&](const std::string& url) {
        OngletFerme o;
        o.url = url;
        fermes.empiler(std::move(o));
        FenetreFermee f;
        f.onglets.push_back(OngletFerme{.url = url + "fenetre"});
        fermes.empiler(std::move(f));
    };
    auto restent = [&] {
        std::vector<std::string> u;
        for (const auto& o : fermes.onglets()) u.push_back(o.url);
        for (const auto& f : fermes.fenetres()) u.push_back(f.onglets.front().url);
        return u;
    };
    fermer("https://ancien.fr/");
    horloge.avancer(hours(2));
    fermer("https://recent.fr/");
    horloge.avancer(minutes(5));

    c.recevoir(fenetre, *vue, {{"type", "effacer"}, {"quoi", {"cookies", "cache"}}, {"periode", "heure"}});
    EXPECT_EQ(restent().size(), 4u);  // no history asked: the stacks stay
    c.recevoir(fenetre, *vue, {{"type", "effacer"}, {"quoi", {"historique"}}, {"periode", "heure"}});
    EXPECT_EQ(restent(), (std::vector<std::string>{"https://ancien.fr/", "https://ancien.fr/fenetre"}));
    c.recevoir(fenetre, *vue, {{"type", "oublierTout"}});
    EXPECT_TRUE(fermes.sansOnglet());
    EXPECT_TRUE(fermes.sansFenetre());

    fermer("https://encore.fr/");
    c.recevoir(fenetre, *vue, {{"type", "effacer"}, {"quoi", {"historique"}}});  // everything
    EXPECT_TRUE(restent().empty());
}

TEST_F(CommandesPagesTest, UneReponseTardiveNeTrouvePlusSaFenetre) {
    commandes->recevoir(fenetre, *vue, {{"type", "effacer"}, {"quoi", {"cookies"}}});
    commandes->recevoir(fenetre, *vue, {{"type", "majs"}});
    // Both requests must have reached their action and still be waiting; the indexing below relies
    // on it.
    ASSERT_EQ(effacements.size(), 1u);
    ASSERT_EQ(recherches.size(), 1u);
    journal.clear();
    fenetre.fermer();
    effacements[0]();
    recherches[0]("a-jour");
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // journal.
    EXPECT_TRUE(journal.empty()) << journal.front();

    // Nor after the commands themselves went (the application ending).
    ContexteFactice autre{journal};
    // This second window stays open, so silence afterwards can only come from the commands being
    // gone. Its callback is at index 1 because the first one is still in the list.
    commandes->recevoir(autre, *vue, {{"type", "effacer"}, {"quoi", json::array()}});
    commandes.reset();
    effacements[1]();
    EXPECT_TRUE(journal.empty());
}

// The history page asks a page at a time; a request without "avant" and "nombre", as an
// earlier page sends it, still gets the newest 600 visits with their times, addresses and
// titles. "Oublier ce site" takes every visit of that site.
TEST_F(CommandesPagesTest, HistoriqueParPagesEtCommeAvant) {
    std::string texte;
    for (int i = 1; i <= 700; ++i) {
        texte += json{{"t", i}, {"u", "https://s" + std::to_string(i % 7) + ".fr/" + std::to_string(i)}, {"ti", "T"}}.dump() + "\n";
    }
    DossierTemp::ecrire(historique.fichier(), texte);
    Historique plein{historique.fichier()};
    CommandesPages c(CommandesPages::Dependances{reglages, plein, horloge, dossier() / "fichiers", actions});
    auto demander = [&](const json& message) {
        fenetre.reponses.clear();
        c.recevoir(fenetre, *vue, message);
        EXPECT_EQ(fenetre.reponses.size(), 1u) << message;
        return fenetre.reponses.empty() ? json() : fenetre.reponses.back();
    };

    const json ancienne = demander({{"type", "historique"}, {"q", ""}});
    ASSERT_EQ(ancienne["entrees"].size(), 600u);
    EXPECT_EQ(ancienne["type"], "historique");
    EXPECT_EQ(ancienne["entrees"][0]["t"], 700);
    EXPECT_EQ(ancienne["entrees"][0]["u"], "https://s0.fr/700");
    EXPECT_EQ(ancienne["entrees"][0]["ti"], "T");
    EXPECT_EQ(ancienne["entrees"][599]["t"], 101);
    const json suite = ancienne["suite"];
    ASSERT_TRUE(suite.is_number());

    const struct {
        json message;
        std::size_t nombre;
        std::int64_t premier;  // the time of the first visit given
        bool encore;
    } cas[] = {
        {{{"type", "historique"}, {"q", ""}, {"avant", suite}}, 100, 100, false},
        {{{"type", "historique"}, {"q", ""}, {"avant", suite}, {"nombre", 30}}, 30, 100, true},
        {{{"type", "historique"}, {"q", ""}, {"nombre", 0}}, 1, 700, true},
        {{{"type", "historique"}, {"q", ""}, {"nombre", 100000}}, 600, 700, true},
        {{{"type", "historique"}, {"q", ""}, {"nombre", "30"}}, 600, 700, true},
        {{{"type", "historique"}, {"q", ""}, {"avant", "x"}, {"nombre", 2}}, 2, 700, true},
        {{{"type", "historique"}, {"q", ""}, {"avant", -5}}, 0, 0, false},
        {{{"type", "historique"}, {"q", "s3.fr"}, {"nombre", 2}}, 2, 696, true},
        {{{"type", "historique"}, {"q", "s3.fr"}, {"avant", suite}}, 14, 94, false},
    };
    for (const auto& k : cas) {
        const json r = demander(k.message);
        ASSERT_EQ(r["entrees"].size(), k.nombre) << k.message;
        if (k.nombre) {
            EXPECT_EQ(r["entrees"][0]["t"], k.premier) << k.message;
        }
        EXPECT_EQ(r["suite"].is_number(), k.encore) << k.message;
        EXPECT_EQ(r["q"], k.message["q"]);
    }

    c.recevoir(fenetre, *vue, {{"type", "oublierSite"}, {"u", "https://www.s3.fr/ailleurs"}});
    EXPECT_TRUE(plein.chercher("s3.fr", SIZE_MAX).empty());
    EXPECT_EQ(plein.chercher("", SIZE_MAX).size(), 600u);
    EXPECT_EQ(Historique(historique.fichier()).chercher("", SIZE_MAX).size(), 600u);
}

// The settings page lists the remembered answers and takes one back: every window's pages
// get the new list, and the store asks again from then on. A choice remembered from a tab's
// prompt shows on them too.
TEST_F(CommandesPagesTest, LesChoixRetenusSeListentEtSeRetirent) {
    PermissionsSites permissions(dossier() / "permissions.json");
    CommandesPages c({reglages, historique, horloge, dossier() / "fichiers", actions, nullptr, nullptr, &permissions});
    int partout = 0;
    c.etatChange.connect([&] { ++partout; });
    permissions.retenir("http://127.0.0.1:8080", GenrePermission::camera, true);
    permissions.retenir("https://a.test", GenrePermission::notifications, false);
    EXPECT_EQ(partout, 2);
    EXPECT_EQ(c.etat(fenetre)["permissions"],
              json::parse(R"([
                {"site": "http://127.0.0.1:8080", "nom": "127.0.0.1:8080", "genre": "camera", "libelle": "Caméra", "autorise": true},
                {"site": "https://a.test", "nom": "a.test", "genre": "notifications", "libelle": "Notifications", "autorise": false}])"));

    const json malformes[] = {
        {{"type", "retirerPermission"}, {"site", "https://a.test"}, {"genre", "laser"}},
        {{"type", "retirerPermission"}, {"site", "https://b.test"}, {"genre", "notifications"}},
        {{"type", "retirerPermission"}, {"site", 3}, {"genre", "notifications"}},
        {{"type", "retirerPermission"}},
    };
    for (const auto& m : malformes) c.recevoir(fenetre, *vue, m);
    EXPECT_EQ(permissions.liste().size(), 2u);
    EXPECT_EQ(partout, 2);
    ASSERT_EQ(fenetre.reponses.size(), 4u);  // each answered with what is stored

    c.recevoir(fenetre, *vue, {{"type", "retirerPermission"}, {"site", "https://a.test"}, {"genre", "notifications"}});
    EXPECT_EQ(partout, 3);
    EXPECT_EQ(permissions.choix("https://a.test", GenrePermission::notifications), std::nullopt);
    EXPECT_EQ(fenetre.reponses.back()["permissions"].size(), 1u);
    EXPECT_EQ(PermissionsSites(dossier() / "permissions.json").liste().size(), 1u);
}

}  // namespace
}  // namespace sorvenia::test
