#include "engine/moteur.hpp"

#include <glib.h>

#include "engine/logique/pont.hpp"
#include "engine/logique/preparation_bloqueur.hpp"
#include "engine/logique/schema.hpp"
#include "engine/magasin_bloqueur.hpp"
#include "history/repli_http.hpp"
#include "interfaces/boucle.hpp"
#include "interfaces/trace.hpp"
#include "settings/chemins.hpp"
#include "settings/da.hpp"
#include "settings/permissions_sites.hpp"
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
    // Given an explicit length, GLib refuses NUL bytes too, so a file with one also reads as
    // empty.
    if (!g_utf8_validate(texte.data(), static_cast<gssize>(texte.size()), nullptr)) return {};
    return texte;
}

}  // namespace

Moteur::Moteur(Reglages& reglages, const Chemins& chemins, Fenetres fenetres, std::shared_ptr<RepliHttp> repli)
    : Moteur(reglages, chemins, creerMoteurWeb, std::move(fenetres), std::move(repli)) {}

Moteur::Moteur(Reglages& reglages, const Chemins& chemins, const FabriqueMoteurWeb& fabrique, Fenetres fenetres,
               std::shared_ptr<RepliHttp> repli)
    : reglages_(reglages),
      fenetres_(std::move(fenetres)),
      pages_(chemins.pages),
      schema_(std::make_shared<Schema>(chemins.pages, chemins.fichiers)),
      repli_(repli ? std::move(repli) : std::make_shared<RepliHttp>()) {
    const fs::path web = chemins.dossier / "web";
    ConfigurationMoteurWeb c;
    c.donnees = web / "donnees";
    c.cache = web / "cache";
    c.filtres = web / "filtres";
    // Beside the pages, as the build and the installation put them.
    c.filtresLivres = chemins.pages.parent_path() / "filtres";
    c.suffixeAgent = suffixeAgent;
    c.schema = "sorvenia";
    // The scheme handler may outlive the engine (views keep the context): it holds the
    // folder table, not the engine.
    c.repondre = [schema = schema_](const std::string& adresse) -> std::optional<ReponseSchema> {
        auto reponse = schema->repondre(adresse);
        if (!reponse) return std::nullopt;
        return ReponseSchema{std::move(reponse->typeMedia), std::move(reponse->contenu)};
    };
    c.repliHttp = repli_;
    c.gestionnaire = Pont::nomGestionnaire;
    c.monde = Pont::mondePrive;
    c.message = [this](VueWeb& vue, std::optional<std::string> corps) { recevoir(vue, corps); };
    c.notifications = [this] {
        OriginesNotifications o;
        // Looked up at each call; without `permissions_` both lists stay empty.
        if (permissions_) {
            o.permises = permissions_->origines(GenrePermission::notifications, true);
            o.refusees = permissions_->origines(GenrePermission::notifications, false);
        }
        return o;
    };
    // Copied out now, because `c` is moved away just below and the stores still need both paths.
    const fs::path filtres = c.filtres;
    const fs::path filtresLivres = c.filtresLivres;
    web_ = fabrique(std::move(c));
    magasin_ = std::make_unique<MagasinBloqueur>(*web_, filtres);
    magasinLivre_ = std::make_unique<MagasinBloqueur>(web_->livres(), filtresLivres);
    preparation_ = std::make_unique<PreparationBloqueur>(
        *magasin_, magasinLivre_.get(), [](std::function<void()> tache) { surLaBoucle(std::move(tache)); });

    // These calls need `web_`, and `majBloqueur` the preparation as well, so they come last.
    majScripts();
    majBloqueur();
    majApparence();
}

Moteur::~Moteur() = default;

FabriqueVues& Moteur::fabrique() { return *web_; }

std::size_t Moteur::demandesInternes() const { return schema_->demandes(); }

void Moteur::recevoir(VueWeb& vue, const std::optional<std::string>& corps) {
    // Without a window provider the message is handled with an empty list.
    Pont::recevoir(vue, corps, fenetres_ ? fenetres_() : std::vector<DestinatairePont*>{});
}

const std::string& Moteur::scriptGoogle() {
    // Read at first use and kept, an empty outcome included: a file that could not be read is not
    // tried again.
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
            const Teintes t = DA::teintes(reglages_);
            // The accent declaration goes in front, in the same script, so that it is in place
            // before the code after it runs.
            scripts.push_back({Pont::declarationAccent(DA::triplet(t.braise), DA::triplet(t.braiseClaire),
                                                       DA::triplet(t.sang)) +
                                   google,
                               "",
                               {}});
        }
    }
    web_->scripts(scripts);
}

void Moteur::majBloqueur() {
    // Starts from no lists, so that the exits below that attach nothing leave none in place.
    web_->filtres({});
    if (!reglages_.b("Bloqueur")) {
        // A preparation still running may have held the pages; with the blocker off they have
        // nothing to wait for.
        web_->retenir(false);
        return;
    }
    if (!regles_.empty()) {
        web_->filtres(regles_);
        return;
    }
    // One preparation at a time: its end attaches the lists if still wanted.
    if (preparation_->enCours()) return;
    // The preparation ends before the engine does (see the members' order).
    trace::marque("bloqueur : début");
    // Pages wait for lists a store holds; not for a compilation, which takes seconds.
    web_->retenir(true);
    preparation_->lancer(
        lireTexte(pages_ / "pubs.txt"),
        [this](PreparationBloqueur::Resultat resultat) {
            repris_ = resultat.repris;
            livre_ = resultat.livre;
            // Each store holds only the lists it loaded or compiled itself, so they are taken from
            // the one `livre` points to.
            auto listes = (resultat.livre ? *magasinLivre_ : *magasin_).prendre(resultat.identifiants);
            // Lists that stand in are better than none when the profile's store failed.
            if (!listes.empty() || !provisoires_) {
                regles_ = std::move(listes);
                provisoires_ = false;
            }
            // The blocker may have been switched off during the run; the lists then stay in
            // `regles_` for when it is on again.
            if (!regles_.empty() && reglages_.b("Bloqueur")) web_->filtres(regles_);
            web_->retenir(false);
            bloqueurCompile.emit(!regles_.empty() && !provisoires_);
        },
        [this](std::vector<std::string> identifiants) {
            regles_ = magasinLivre_->prendre(identifiants);
            // No identifiers means no lists: this becomes false, and the pages are let go
            // unfiltered while the compilation runs.
            provisoires_ = !regles_.empty();
            if (provisoires_ && reglages_.b("Bloqueur")) web_->filtres(regles_);
            web_->retenir(false);
        });
    trace::marque("bloqueur : lancé");
}

std::size_t Moteur::listesCompilees() const { return preparation_->compilations(); }

void Moteur::majApparence() { web_->apparenceSombre(reglages_.b("SitesSombres")); }

void Moteur::envoyer(VueWeb& vue, const nlohmann::json& message) {
    // A message for which `enveloppe` gives no script is not sent.
    if (auto script = Pont::enveloppe(message)) vue.evaluer(*script);
}

void Moteur::effacerDonnees(bool cookiesEtStockage, bool caches, std::chrono::microseconds periode,
                            std::function<void()> fin) {
    web_->effacerDonnees(cookiesEtStockage, caches, periode, std::move(fin));
}

}  // namespace sorvenia
