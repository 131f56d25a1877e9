#pragma once
// A web engine without WebKit: it records the scripts, rule lists, appearance and data
// clearing the engine shell asks for, keeps a store of compiled lists that outlives it (a
// later run finds what an earlier one compiled), and answers compilations and loads only
// when the test says so, in the order they were asked.

#include <deque>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glib.h>
#include <nlohmann/json.hpp>

#include "interfaces/moteur_web.hpp"

namespace sorvenia::test {

// A compiled list: the url-filters of its rules.
struct FiltreFactice : FiltreContenu {
    std::string identifiant;
    std::vector<std::string> regles;
};

// The engine's store of compiled lists, on disk in the real one: it outlives each engine.
struct MagasinFactice {
    std::map<std::string, std::vector<std::string>> listes;
    // What the engine makes of a list; every list compiles by default.
    std::function<IssueCompilation(const std::vector<std::string>&)> juger =
        [](const std::vector<std::string>&) { return IssueCompilation::compilee; };
};

class MoteurFactice : public MoteurWeb {
public:
    MoteurFactice(ConfigurationMoteurWeb configuration, MagasinFactice& magasin)
        : configuration(std::move(configuration)), magasin_(magasin) {}

    const ConfigurationMoteurWeb configuration;
    std::vector<std::vector<ScriptPage>> scriptsPoses;  // each call of `scripts`
    std::vector<std::vector<std::string>> filtresPoses;  // each call of `filtres`: the identifiers
    std::vector<bool> apparences;
    struct Effacement {
        bool cookiesEtStockage;
        bool caches;
        std::chrono::microseconds periode;
        std::function<void()> fin;
    };
    std::vector<Effacement> effacements;
    std::size_t compilations = 0;

    std::unique_ptr<VueWeb> creer(VueWeb*) override { return nullptr; }

    void scripts(const std::vector<ScriptPage>& s) override { scriptsPoses.push_back(s); }

    void compiler(const std::string& identifiant, const std::string& json,
                  std::function<void(std::shared_ptr<FiltreContenu>, IssueCompilation)> fin) override {
        ++compilations;
        std::vector<std::string> regles;
        for (const auto& r : nlohmann::json::parse(json)) regles.push_back(r["trigger"]["url-filter"]);
        attente_.push_back([this, identifiant, regles, fin] {
            const IssueCompilation issue = magasin_.juger(regles);
            if (issue != IssueCompilation::compilee) return fin(nullptr, issue);
            magasin_.listes[identifiant] = regles;
            fin(liste(identifiant), issue);
        });
    }

    void charger(const std::string& identifiant, std::function<void(std::shared_ptr<FiltreContenu>)> fin) override {
        attente_.push_back([this, identifiant, fin] {
            fin(magasin_.listes.count(identifiant) ? liste(identifiant) : nullptr);
        });
    }

    // The shipped store holds nothing here.
    MagasinFiltres& livres() override { return livres_; }

    void filtres(std::vector<std::shared_ptr<FiltreContenu>> listes) override {
        std::vector<std::string> identifiants;
        for (const auto& l : listes) identifiants.push_back(dynamic_cast<const FiltreFactice&>(*l).identifiant);
        filtresPoses.push_back(identifiants);
    }

    // Each call of `retenir`, with how many calls of `filtres` came before it.
    std::vector<std::pair<bool, std::size_t>> retenues;
    void retenir(bool r) override { retenues.emplace_back(r, filtresPoses.size()); }

    void apparenceSombre(bool sombre) override { apparences.push_back(sombre); }

    void effacerDonnees(bool cookiesEtStockage, bool caches, std::chrono::microseconds periode,
                        std::function<void()> fin) override {
        effacements.push_back({cookiesEtStockage, caches, periode, std::move(fin)});
    }
    std::vector<std::string> sitesEffaces;
    void effacerSite(const std::string& hote, std::function<void()> fin) override {
        sitesEffaces.push_back(hote);
        if (fin) fin();
    }

    // The rule lists attached to the views now.
    std::vector<std::string> filtresEnPlace() const {
        return filtresPoses.empty() ? std::vector<std::string>{} : filtresPoses.back();
    }
    // The url-filters of every list attached now, one list after the other.
    std::vector<std::string> reglesEnPlace() const {
        std::vector<std::string> tout;
        for (const auto& id : filtresEnPlace()) {
            const auto& l = magasin_.listes.at(id);
            tout.insert(tout.end(), l.begin(), l.end());
        }
        return tout;
    }

    // Answers the compilations and loads asked so far, and those they set off, in order,
    // with the main loop's pending turns between them (the shell defers some of its work).
    void repondre() {
        for (;;) {
            tourner();
            if (attente_.empty()) return;
            auto suite = std::move(attente_.front());
            attente_.pop_front();
            suite();
        }
    }
    std::size_t enAttente() const { return attente_.size(); }
    // Runs the main loop's pending turns, answering nothing.
    static void tourner() {
        while (g_main_context_iteration(nullptr, FALSE)) {
        }
    }

private:
    std::shared_ptr<FiltreContenu> liste(const std::string& identifiant) const {
        auto f = std::make_shared<FiltreFactice>();
        f->identifiant = identifiant;
        f->regles = magasin_.listes.at(identifiant);
        return f;
    }

    struct Vide final : MagasinFiltres {
        explicit Vide(MoteurFactice& m) : moteur(m) {}
        void compiler(const std::string&, const std::string&,
                      std::function<void(std::shared_ptr<FiltreContenu>, IssueCompilation)> fin) override {
            moteur.attente_.push_back([fin] { fin(nullptr, IssueCompilation::echec); });
        }
        void charger(const std::string&, std::function<void(std::shared_ptr<FiltreContenu>)> fin) override {
            moteur.attente_.push_back([fin] { fin(nullptr); });
        }
        MoteurFactice& moteur;
    };

    MagasinFactice& magasin_;
    std::deque<std::function<void()>> attente_;
    Vide livres_{*this};
};

}  // namespace sorvenia::test
