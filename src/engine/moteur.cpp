#include "engine/moteur.hpp"

#include <deque>

#include <glib.h>

#include "app/logique/trace.hpp"
#include "engine/logique/bloqueur.hpp"
#include "engine/logique/pont.hpp"
#include "engine/logique/registre_bloqueur.hpp"
#include "engine/logique/schema.hpp"
#include "platform/moteur_webkit.hpp"
#include "settings/chemins.hpp"
#include "settings/da.hpp"
#include "settings/fichier_atomique.hpp"
#include "settings/reglages.hpp"

namespace sorvenia {
namespace fs = std::filesystem;

namespace {

// The whole file when it is valid UTF-8; the empty text otherwise.
std::string lireTexte(const fs::path& fichier) {
    gchar* octets = nullptr;
    gsize taille = 0;
    if (!g_file_get_contents(fichier.c_str(), &octets, &taille, nullptr)) return {};
    std::string texte(octets, taille);
    g_free(octets);
    if (!g_utf8_validate(texte.data(), static_cast<gssize>(texte.size()), nullptr)) return {};
    return texte;
}

}  // namespace

Moteur::Moteur(Reglages& reglages, Fenetres fenetres)
    : reglages_(reglages),
      fenetres_(std::move(fenetres)),
      pages_(Chemins::pages()),
      schema_(std::make_shared<Schema>(Chemins::pages(), Chemins::fichiers())) {
    const fs::path web = Chemins::dossier() / "web";
    MoteurWebkit::Configuration c;
    c.donnees = web / "donnees";
    c.cache = web / "cache";
    c.filtres = web / "filtres";
    filtres_ = c.filtres;
    c.suffixeAgent = suffixeAgent;
    c.schema = "sorvenia";
    // The scheme handler may outlive the engine (views keep the context): it holds the
    // folder table, not the engine.
    c.repondre = [schema = schema_](const std::string& adresse) -> std::optional<ReponseSchema> {
        auto reponse = schema->repondre(adresse);
        if (!reponse) return std::nullopt;
        return ReponseSchema{std::move(reponse->typeMedia), std::move(reponse->contenu)};
    };
    c.gestionnaire = Pont::nomGestionnaire;
    c.monde = Pont::mondePrive;
    c.message = [this](VueWeb& vue, std::optional<std::string> corps) { recevoir(vue, corps); };
    webkit_ = std::make_unique<MoteurWebkit>(std::move(c));

    majScripts();
    majBloqueur();
    majApparence();
}

Moteur::~Moteur() { *vivant_ = false; }

Moteur& Moteur::partage() {
    // Lives until the process ends: views and timers may still refer to it at exit.
    static Moteur* moteur = new Moteur(Reglages::partages());
    return *moteur;
}

FabriqueVues& Moteur::fabrique() { return *webkit_; }

std::size_t Moteur::demandesInternes() const { return schema_->demandes(); }

void Moteur::recevoir(VueWeb& vue, const std::optional<std::string>& corps) {
    Pont::recevoir(vue, corps, fenetres_ ? fenetres_() : std::vector<DestinatairePont*>{});
}

const std::string& Moteur::scriptGoogle() {
    if (!scriptGoogle_) scriptGoogle_ = lireTexte(pages_ / "google.js");
    return *scriptGoogle_;
}

void Moteur::majScripts() {
    std::vector<ScriptPage> scripts;
    const std::vector<std::string> internes{Pont::pagesInternes};
    scripts.push_back({Pont::scriptPage(), "", internes});
    scripts.push_back({Pont::scriptRelais(), Pont::mondePrive, internes});
    if (reglages_.b("GoogleSorvenia")) {
        const std::string& google = scriptGoogle();
        if (!google.empty()) {
            scripts.push_back({Pont::declarationAccent(DA::triplet(DA::braise()), DA::triplet(DA::braiseClaire()),
                                                       DA::triplet(DA::sang())) +
                                   google,
                               "",
                               {}});
        }
    }
    webkit_->scripts(scripts);
}

struct Moteur::Compilation {
    // Lists still to compile, each with the rank of the list of the file it comes from.
    std::deque<std::pair<std::size_t, std::vector<std::string>>> restants;
    std::vector<std::shared_ptr<FiltreContenu>> faites;
    RegistreBloqueur registre;  // what the store holds so far
};

void Moteur::majBloqueur() {
    webkit_->filtres({});
    if (!reglages_.b("Bloqueur")) return;
    if (!regles_.empty()) {
        webkit_->filtres(regles_);
        return;
    }
    // One compilation at a time: its completion attaches the lists if still wanted.
    if (compilation_) return;
    compilation_ = true;
    auto texte = std::make_shared<const std::string>(lireTexte(pages_ / "pubs.txt"));
    const std::string empreinte = Bloqueur::empreinte(*texte);
    // The store keeps what earlier runs compiled: lists of an unchanged host list are loaded
    // rather than compiled again, which takes seconds of a core.
    const auto registre = lireTout(filtres_ / Bloqueur::fichierRegistre);
    auto enregistre = registre ? Bloqueur::lireRegistre(*registre) : std::nullopt;
    if (enregistre && enregistre->empreinte == empreinte) {
        reprendre(std::move(*enregistre), std::move(texte));
        return;
    }
    poursuivre(*texte, RegistreBloqueur{empreinte}, {});
}

void Moteur::reprendre(RegistreBloqueur registre, std::shared_ptr<const std::string> texte) {
    struct Chargement {
        std::vector<std::shared_ptr<FiltreContenu>> listes;
        std::size_t attendus = 0;
        bool manque = false;
    };
    auto chargement = std::make_shared<Chargement>();
    chargement->listes.resize(registre.identifiants.size());
    chargement->attendus = registre.identifiants.size();
    auto partage = std::make_shared<const RegistreBloqueur>(std::move(registre));
    std::weak_ptr<bool> vivant = vivant_;
    for (std::size_t i = 0; i < partage->identifiants.size(); ++i) {
        webkit_->charger(partage->identifiants[i], [this, vivant, chargement, partage, texte,
                                                    i](std::shared_ptr<FiltreContenu> liste) {
            if (!vivant.lock()) return;
            chargement->manque = chargement->manque || !liste;
            chargement->listes[i] = std::move(liste);
            if (--chargement->attendus > 0) return;
            if (chargement->manque) {
                // Gone, or written by another engine version: compile from the file after all.
                poursuivre(*texte, RegistreBloqueur{partage->empreinte}, {});
                return;
            }
            trace::marque("bloqueur repris du magasin");
            repris_ = partage->complet();
            poursuivre(*texte, *partage, std::move(chargement->listes));
        });
    }
}

void Moteur::poursuivre(const std::string& texte, RegistreBloqueur registre,
                        std::vector<std::shared_ptr<FiltreContenu>> faites) {
    auto compilation = std::make_shared<Compilation>();
    if (!registre.complet() || registre.lotsFaits == 0) {
        auto lots = Bloqueur::lots(Bloqueur::hotes(texte), Bloqueur::reglesParListe);
        if (registre.lotsFaits > 0 && registre.lotsTotal != lots.size()) {
            registre = RegistreBloqueur{registre.empreinte};  // not what we wrote: start again
            faites.clear();
        }
        if (registre.lotsFaits == 0) {
            // The lists about to be overwritten no longer match any record.
            std::error_code ignore;
            std::filesystem::remove(filtres_ / Bloqueur::fichierRegistre, ignore);
        }
        registre.lotsTotal = lots.size();
        for (std::size_t rang = registre.lotsFaits; rang < lots.size(); ++rang) {
            compilation->restants.emplace_back(rang, std::move(lots[rang]));
        }
    }
    compilation->registre = std::move(registre);
    compilation->faites = std::move(faites);
    compiler(std::move(compilation));
}

void Moteur::compiler(std::shared_ptr<Compilation> compilation) {
    if (compilation->restants.empty()) {
        if (!repris_) trace::marque("bloqueur compilé");
        compilation_ = false;
        regles_ = std::move(compilation->faites);
        if (!regles_.empty() && reglages_.b("Bloqueur")) webkit_->filtres(regles_);
        bloqueurCompile.emit(!regles_.empty());
        return;
    }
    const std::string identifiant = Bloqueur::identifiantListe(compilation->registre.essais++);
    ++compilees_;
    std::weak_ptr<bool> vivant = vivant_;
    webkit_->compiler(
        identifiant, Bloqueur::regles(compilation->restants.front().second),
        [this, vivant, compilation, identifiant](std::shared_ptr<FiltreContenu> liste, const std::string&) {
            if (!vivant.lock()) return;
            auto [rang, lot] = std::move(compilation->restants.front());
            compilation->restants.pop_front();
            RegistreBloqueur& registre = compilation->registre;
            if (liste) {
                compilation->faites.push_back(std::move(liste));
                registre.identifiants.push_back(identifiant);
            } else if (lot.size() > 1) {
                // A host the engine refuses costs only itself: the list is tried again in
                // halves until the faulty rule stands alone and is dropped.
                const auto milieu = lot.begin() + static_cast<std::ptrdiff_t>(lot.size() / 2);
                compilation->restants.emplace_front(rang, std::vector<std::string>(milieu, lot.end()));
                compilation->restants.emplace_front(rang, std::vector<std::string>(lot.begin(), milieu));
            }
            // A list of the file is done once nothing of it is left: the record then covers it.
            if (compilation->restants.empty() || compilation->restants.front().first != rang) {
                registre.lotsFaits = rang + 1;
                ecrireAtomique(filtres_ / Bloqueur::fichierRegistre, Bloqueur::ecrireRegistre(registre));
            }
            compiler(compilation);
        });
}

void Moteur::majApparence() { webkit_->apparenceSombre(reglages_.b("SitesSombres")); }

void Moteur::envoyer(VueWeb& vue, const nlohmann::json& message) {
    if (auto script = Pont::enveloppe(message)) vue.evaluer(*script);
}

void Moteur::effacerDonnees(bool cookiesEtStockage, bool caches, std::function<void()> fin) {
    webkit_->effacerDonnees(cookiesEtStockage, caches, std::move(fin));
}

}  // namespace sorvenia
