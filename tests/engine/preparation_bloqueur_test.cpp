// Getting the blocker's lists through a fake store whose compiler refuses some rules or
// fails outright: how many compilations each case costs, which hosts end up in the lists
// handed back, and what the next start finds.

#include "engine/logique/preparation_bloqueur.hpp"

#include <algorithm>
#include <deque>
#include <map>
#include <optional>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/logique/bloqueur.hpp"
#include "engine/logique/registre_bloqueur.hpp"

namespace sorvenia {
namespace {

using Filtres = std::vector<std::string>;  // a list's url-filters, in order

class MagasinFactice : public MagasinListes {
public:
    // What the engine makes of a list (its url-filters); every list compiles by default.
    std::function<IssueCompilation(const Filtres&)> juger = [](const Filtres&) { return IssueCompilation::compilee; };
    // A store that cannot be written keeps the record it had.
    bool registreFige = false;

    std::map<std::string, Filtres> listes;  // what the store holds, by identifier
    std::optional<std::string> registre;
    std::size_t chargements = 0;

    void compiler(const std::string& identifiant, const std::string& json,
                  std::function<void(IssueCompilation)> fin) override {
        Filtres filtres;
        for (const auto& regle : nlohmann::json::parse(json)) filtres.push_back(regle["trigger"]["url-filter"]);
        attente_.push_back([this, identifiant, filtres, fin] {
            const IssueCompilation issue = juger(filtres);
            if (issue == IssueCompilation::compilee) listes[identifiant] = filtres;
            fin(issue);
        });
    }
    void charger(const std::string& identifiant, std::function<void(bool)> fin) override {
        ++chargements;
        attente_.push_back([this, identifiant, fin] { fin(listes.count(identifiant) > 0); });
    }
    std::optional<std::string> lireRegistre() override { return registre; }
    void ecrireRegistre(const std::string& texte) override {
        if (!registreFige) registre = texte;
    }
    void effacerRegistre() override {
        if (!registreFige) registre.reset();
    }

    // Answers the requests in the order they came, until none is left or `plafond` were
    // answered (a run that would go on far longer than any sane one).
    void repondre(std::size_t plafond = 1'000'000) {
        for (std::size_t n = 0; n < plafond && !attente_.empty(); ++n) {
            auto suite = std::move(attente_.front());
            attente_.pop_front();
            suite();
        }
    }

    bool occupe() const { return !attente_.empty(); }

    // The url-filters of these lists, one after the other.
    Filtres contenu(const std::vector<std::string>& identifiants) const {
        Filtres tout;
        for (const auto& id : identifiants) {
            const Filtres& l = listes.at(id);
            tout.insert(tout.end(), l.begin(), l.end());
        }
        return tout;
    }

private:
    std::deque<std::function<void()>> attente_;
};

// "h0.example" ... one host a line, enough for `listes` lists of the usual size, the last
// one half full; `mauvais` in the middle of the second list when given.
std::string texte(std::size_t listes, const std::string& mauvais = "") {
    std::string t = "# pubs\n";
    const std::size_t n = (listes - 1) * Bloqueur::reglesParListe + Bloqueur::reglesParListe / 2;
    for (std::size_t i = 0; i < n; ++i) {
        if (!mauvais.empty() && i == Bloqueur::reglesParListe + Bloqueur::reglesParListe / 2) t += mauvais + "\n";
        t += "h" + std::to_string(i) + ".example\n";
    }
    return t;
}

Filtres filtres(const std::string& t, const std::string& sauf = "") {
    Filtres f;
    for (const auto& hote : Bloqueur::hotes(t)) {
        if (hote != sauf) f.push_back(Bloqueur::filtre(hote));
    }
    return f;
}

// One start of the browser: prepares the lists of `t` with everything the store answers.
struct Demarrage {
    std::optional<PreparationBloqueur::Resultat> resultat;
    std::size_t compilations = 0;
};

Demarrage demarrer(MagasinFactice& magasin, const std::string& t) {
    PreparationBloqueur preparation(magasin);
    Demarrage d;
    preparation.lancer(t, [&d](PreparationBloqueur::Resultat r) { d.resultat = std::move(r); });
    magasin.repondre();
    d.compilations = preparation.compilations();
    return d;
}

// A host the engine refuses is isolated at the price of about two compilations per halving;
// every other host is in the lists, once and in order, and the next start compiles nothing.
TEST(PreparationBloqueur, UnHoteRefuseNeCouteQueLuiMeme) {
    const std::string t = texte(3, "mauvais.example");
    MagasinFactice magasin;
    const std::string mauvais = Bloqueur::filtre("mauvais.example");
    magasin.juger = [&](const Filtres& f) {
        return std::find(f.begin(), f.end(), mauvais) != f.end() ? IssueCompilation::refusee : IssueCompilation::compilee;
    };
    const Demarrage premier = demarrer(magasin, t);
    ASSERT_TRUE(premier.resultat);
    EXPECT_TRUE(premier.resultat->complet);
    EXPECT_EQ(magasin.contenu(premier.resultat->identifiants), filtres(t, "mauvais.example"));
    EXPECT_GT(premier.compilations, 3u);
    EXPECT_LE(premier.compilations, 3u + 2 * 13);  // 4,000 rules halve 12 times down to one

    const Demarrage second = demarrer(magasin, t);
    ASSERT_TRUE(second.resultat);
    EXPECT_EQ(second.compilations, 0u);
    EXPECT_TRUE(second.resultat->repris);
    EXPECT_EQ(second.resultat->identifiants, premier.resultat->identifiants);
}

// A store that fails after `reussies` lists (full disk, unwritable folder): one failed
// compilation ends the work, the lists got stay, and the start after the store is mended
// loads them and compiles only the rest.
TEST(PreparationBloqueur, MagasinEnPanneArreteApresUnSeulEchec) {
    const std::string t = texte(3);
    for (const std::size_t reussies : {0u, 2u}) {
        SCOPED_TRACE(reussies);
        MagasinFactice magasin;
        std::size_t compilees = 0;
        magasin.juger = [&](const Filtres&) {
            return compilees++ < reussies ? IssueCompilation::compilee : IssueCompilation::echec;
        };
        const Demarrage panne = demarrer(magasin, t);
        ASSERT_TRUE(panne.resultat);
        EXPECT_EQ(panne.compilations, reussies + 1);
        EXPECT_FALSE(panne.resultat->complet);
        EXPECT_EQ(panne.resultat->identifiants.size(), reussies);
        const Filtres tous = filtres(t);
        EXPECT_EQ(magasin.contenu(panne.resultat->identifiants),
                  Filtres(tous.begin(), tous.begin() + static_cast<std::ptrdiff_t>(reussies * Bloqueur::reglesParListe)));
        const auto registre = magasin.registre ? Bloqueur::lireRegistre(*magasin.registre) : std::nullopt;
        EXPECT_EQ(registre ? registre->lotsFaits : 0u, reussies);

        magasin.juger = [](const Filtres&) { return IssueCompilation::compilee; };
        const Demarrage suivant = demarrer(magasin, t);
        ASSERT_TRUE(suivant.resultat);
        EXPECT_EQ(suivant.compilations, 3 - reussies);
        EXPECT_TRUE(suivant.resultat->complet);
        EXPECT_EQ(magasin.contenu(suivant.resultat->identifiants), filtres(t));
    }
}

// A run that ends while its second list compiles: nothing is answered to it any more, and
// the next start loads the first list and compiles the other two.
TEST(PreparationBloqueur, CompilationInterrompueRepriseOuElleEnEtait) {
    const std::string t = texte(3);
    MagasinFactice magasin;
    bool fini = false;
    {
        PreparationBloqueur preparation(magasin);
        preparation.lancer(t, [&fini](PreparationBloqueur::Resultat) { fini = true; });
        magasin.repondre(1);
        EXPECT_EQ(preparation.compilations(), 2u);
    }
    magasin.repondre();  // the second list's completion, after the run ended
    EXPECT_FALSE(fini);

    const Demarrage suivant = demarrer(magasin, t);
    ASSERT_TRUE(suivant.resultat);
    EXPECT_EQ(magasin.chargements, 1u);
    EXPECT_EQ(suivant.compilations, 2u);
    EXPECT_TRUE(suivant.resultat->complet);
    EXPECT_FALSE(suivant.resultat->repris);
    EXPECT_EQ(magasin.contenu(suivant.resultat->identifiants), filtres(t));
}

// An engine that refuses the rules' very form (every list, every rule alone): the work stops
// after a few dozen compilations instead of two per host, and the next start tries again.
TEST(PreparationBloqueur, MoteurQuiRefuseToutesLesReglesNeSeRuinePas) {
    const std::string t = texte(3);
    MagasinFactice magasin;
    magasin.juger = [](const Filtres&) { return IssueCompilation::refusee; };
    const Demarrage d = demarrer(magasin, t);
    ASSERT_TRUE(d.resultat);
    EXPECT_FALSE(d.resultat->complet);
    EXPECT_TRUE(d.resultat->identifiants.empty());
    EXPECT_LE(d.compilations, 13 + 3 * PreparationBloqueur::refusesMax);
    EXPECT_FALSE(magasin.registre);
}

// With a loop to defer to, `lancer` only reads the text: the hosts and the first list each
// come on a later turn of their own, and a run abandoned meanwhile leaves them nothing to do.
TEST(PreparationBloqueur, LeTravailLourdVientSurDesToursSuivants) {
    std::deque<std::function<void()>> tours;
    const auto plusTard = [&tours](std::function<void()> f) { tours.push_back(std::move(f)); };
    const auto tour = [&tours] {
        auto f = std::move(tours.front());
        tours.pop_front();
        f();
    };
    const std::string t = texte(3);  // 140 kB: read in two slices
    MagasinFactice magasin;
    std::optional<PreparationBloqueur::Resultat> resultat;
    PreparationBloqueur preparation(magasin, nullptr, plusTard);
    preparation.lancer(t, [&resultat](PreparationBloqueur::Resultat r) { resultat = std::move(r); });
    std::size_t n = 0;
    while (preparation.compilations() == 0) {
        ASSERT_EQ(tours.size(), 1u) << n;
        tour();
        ++n;
    }
    EXPECT_EQ(n, 3u);  // two slices of text, then the first list
    magasin.repondre();
    EXPECT_TRUE(tours.empty());
    ASSERT_TRUE(resultat);
    EXPECT_TRUE(resultat->complet);
    EXPECT_EQ(magasin.contenu(resultat->identifiants), filtres(t));

    MagasinFactice autre;
    {
        PreparationBloqueur abandonnee(autre, nullptr, plusTard);
        abandonnee.lancer(t, [](PreparationBloqueur::Resultat) { ADD_FAILURE() << "abandoned"; });
    }
    while (!tours.empty()) tour();
    EXPECT_FALSE(autre.occupe());
}

// A start with the store the build shipped, compiled from `livree`: what it hands out, in
// the meantime and at the end, and what it costs the profile's store.
TEST(PreparationBloqueur, MagasinLivre) {
    const std::string livree = texte(2);
    const std::string modifiee = livree + "ajout.example\n";
    struct Cas {
        const char* nom;
        std::string liste;     // the profile's pubs.txt
        bool livresLisibles;   // the engine reads the shipped lists
        bool livre;            // the answer is the shipped lists
        std::size_t compilations;
        std::optional<bool> enAttendant;  // nothing: not called; else whether lists stood in
    };
    const Cas cas[] = {
        {"liste livrée", livree, true, true, 0, std::nullopt},
        {"liste modifiée", modifiee, true, false, 2, true},
        {"listes livrées illisibles", livree, false, false, 2, false},
        {"liste modifiée, listes livrées illisibles", modifiee, false, false, 2, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        MagasinFactice livres;
        const Demarrage construction = demarrer(livres, livree);  // what the build tool does
        ASSERT_TRUE(construction.resultat && construction.resultat->complet);
        if (!c.livresLisibles) livres.listes.clear();

        MagasinFactice profil;
        for (int depart = 0; depart < 2; ++depart) {
            SCOPED_TRACE(depart);
            PreparationBloqueur preparation(profil, &livres);
            std::optional<PreparationBloqueur::Resultat> resultat;
            std::optional<std::vector<std::string>> remplacants;
            preparation.lancer(
                c.liste, [&](PreparationBloqueur::Resultat r) { resultat = std::move(r); },
                [&](std::vector<std::string> ids) {
                    EXPECT_FALSE(resultat) << "after the end";
                    EXPECT_FALSE(remplacants) << "twice";
                    remplacants = std::move(ids);
                });
            // Loading takes the engine milliseconds, compiling seconds.
            while (profil.occupe() || livres.occupe()) {
                livres.repondre();
                profil.repondre(1);
            }
            ASSERT_TRUE(resultat);
            EXPECT_TRUE(resultat->complet);
            EXPECT_EQ(resultat->livre, c.livre);
            EXPECT_EQ((c.livre ? livres : profil).contenu(resultat->identifiants), filtres(c.liste));
            if (c.livre) {
                EXPECT_FALSE(profil.registre);  // nothing written to the profile
            }
            // The second start finds the profile's lists, when it has any, and compiles nothing.
            EXPECT_EQ(preparation.compilations(), depart == 0 ? c.compilations : 0u);
            if (depart == 0 && c.enAttendant) {
                ASSERT_TRUE(remplacants);
                if (*c.enAttendant) {
                    EXPECT_EQ(livres.contenu(*remplacants), filtres(livree));
                } else {
                    EXPECT_TRUE(remplacants->empty());
                }
            } else {
                EXPECT_FALSE(remplacants);
            }
        }
    }
}

}  // namespace
}  // namespace sorvenia
