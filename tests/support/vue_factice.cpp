/*
 * Turns what the browser asks of a view into plain fields a test can read, and what a test plays
 * into signals and callbacks run at once on the caller's stack. A registry shared by the factory
 * and its views holds the live views, the downloads and the gesture counter: a view enters it when
 * built and leaves it when destroyed. Dialog methods hand back a shared `Reponses` that the
 * browser's completion fills, perhaps after the method has returned, so a test plays the dialog
 * first and reads the answer afterwards.
 */
#include "support/vue_factice.hpp"

#include <algorithm>
#include <utility>

#include <glib.h>
#include <gtest/gtest.h>
#include <gtkmm/drawingarea.h>

namespace sorvenia::test {

std::optional<std::string> TelechargementFactice::demarrer(const std::string& nomSuggere) {
    reponse.reset();
    // With no `destination` handler there is nobody to wait for, so the question counts as
    // settled, with an empty `reponse`.
    repondu = !destination;
    if (destination) {
        // The browser may answer after this object is gone; the weak pointer is tested before
        // `this` is touched.
        std::weak_ptr<int> vivant = vivant_;
        destination(nomSuggere, [this, vivant](std::optional<std::string> chemin) {
            if (vivant.expired()) return;
            EXPECT_FALSE(repondu) << "a download is answered once";
            repondu = true;
            reponse = std::move(chemin);
        });
    }
    // Empty both for a refusal and for an answer still to come; `repondu` tells them apart.
    return reponse;
}

VueFactice::VueFactice(std::shared_ptr<RegistreVues> registre, VueWeb* apparentee_)
    : apparentee(apparentee_), registre_(std::move(registre)) {
    registre_->vivantes.push_back(this);
}

VueFactice::~VueFactice() {
    auto& v = registre_->vivantes;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

// Only records the address: title, address and loading state stay put until the test plays the
// load, for instance with `visiter`.
void VueFactice::charger(const std::string& adresse) {
    // As the engine: what does not parse as an absolute URL is not loaded.
    if (g_uri_is_valid(adresse.c_str(), G_URI_FLAGS_NONE, nullptr)) chargements.push_back(adresse);
}

void VueFactice::evaluer(const std::string& script,
                         std::function<void(std::optional<std::string>)> fin) {
    scripts.push_back(script);
    if (fin) fin(std::nullopt);
}

void VueFactice::texteSaisi(std::chrono::milliseconds, std::function<void(std::optional<bool>)> fin) {
    ++questionsPosees;
    if (muette) {
        questions.push_back(std::move(fin));
    } else {
        fin(saisie);
    }
}

void VueFactice::repondre(std::optional<bool> reponse) {
    // Answers may unload the tab and so drop this view: it is freed on a later turn only.
    for (auto& fin : std::exchange(questions, {})) fin(reponse);
}

bool VueFactice::reprendreEtat(const std::string& e) {
    etatsRepris.push_back(e);
    if (refuseEtat) return false;
    etat = e;
    return true;
}

bool VueFactice::demanderImpression() {
    if (!impressionDemandee || !impressionDemandee()) return false;
    return imprimer();
}

Gtk::Widget* VueFactice::widget() {
    if (!widget_) {
        auto page = std::make_unique<Gtk::DrawingArea>();
        page->set_focusable(true);
        page->set_name("vue-factice");
        widget_ = std::move(page);
    }
    return widget_.get();
}

void VueFactice::poserTitre(const std::string& titre) {
    titre_ = titre;
    titreChange.emit();
}

void VueFactice::poserAdresse(std::optional<std::string> adresse) {
    adresse_ = std::move(adresse);
    adresseChange.emit();
}

void VueFactice::poserChargement(bool charge) {
    charge_ = charge;
    chargementChange.emit();
}

void VueFactice::poserHistorique(bool recul, bool avance) {
    recul_ = recul;
    avance_ = avance;
    // One notice serves both flags, so both are set before it goes out.
    reculChange.emit();
}

void VueFactice::expirer() {
    ++expirations;
    poserChargement(false);
}

void VueFactice::demarrerChargement(const std::string& adresse) {
    poserAdresse(adresse);
    poserChargement(true);
    chargementDemarre.emit();
}

void VueFactice::visiter(const std::string& adresse, const std::string& titre) {
    demarrerChargement(adresse);
    // The overload without argument: it emits `chargementEngage` and leaves the pending
    // `questions` alone.
    repondre();
    poserTitre(titre);
    poserChargement(false);
    reussir();
}

// Counted in the shared registry, so two views never give the same number; the first gesture is 1.
std::uint64_t VueFactice::toucher() { return ++registre_->gestes; }

VueWeb* VueFactice::ouvrirPopup(const DemandeFenetre& demande) {
    return nouvelleFenetre ? nouvelleFenetre(demande) : nullptr;
}

std::shared_ptr<Reponses> VueFactice::alerter(const std::string& message) {
    auto r = std::make_shared<Reponses>();
    alerte.emit(message, [r] { ++r->appels; });
    return r;
}

std::shared_ptr<Reponses> VueFactice::demanderPermission(std::vector<GenrePermission> genres) {
    struct Garde {
        std::shared_ptr<Reponses> r;
        bool fait = false;
        // Runs when the last copy of the completion goes. If no listener kept one, that is on
        // return from this method, and the caller already reads `appels` 1 and `confirme` false.
        ~Garde() {
            if (fait) return;
            ++r->appels;
            r->confirme = false;
            r->abandonnee = true;
        }
    };
    auto r = std::make_shared<Reponses>();
    auto g = std::make_shared<Garde>();
    g->r = r;
    permission.emit(genres, [g](bool oui) {
        ++g->r->appels;
        g->r->confirme = oui;
        g->fait = true;
    });
    return r;
}

std::shared_ptr<Reponses> VueFactice::confirmer(const std::string& message) {
    auto r = std::make_shared<Reponses>();
    confirmation.emit(message, [r](bool oui) {
        ++r->appels;
        r->confirme = oui;
    });
    return r;
}

std::shared_ptr<Reponses> VueFactice::inviter(const std::string& message, const std::string& defaut) {
    auto r = std::make_shared<Reponses>();
    invite.emit(message, defaut, [r](std::optional<std::string> texte) {
        ++r->appels;
        r->texte = std::move(texte);
    });
    return r;
}

void VueFactice::demanderDepart(std::function<void(bool)> fin) {
    if (!retient) {
        ++departs;
        return fin(true);
    }
    // Nobody listening: the engine lets the page go.
    if (questionDepart.empty()) return fin(true);
    questionDepart.emit([this, fin = std::move(fin)](bool partir) {
        ++departs;
        fin(partir);
    });
}

std::shared_ptr<Reponses> VueFactice::choisirFichiers(DemandeFichiers demande) {
    auto r = std::make_shared<Reponses>();
    choixFichiers.emit(demande, [r](std::optional<std::vector<std::string>> fichiers) {
        ++r->appels;
        // Two levels of optional: the outer one stays empty until an answer comes, the inner one
        // is empty when the answer holds no files.
        r->fichiers = std::move(fichiers);
    });
    return r;
}

TelechargementFactice& VueFactice::telecharger(const std::string& nomSuggere, std::optional<std::uint64_t> geste) {
    // Held by pointer, so the returned reference stays good when later downloads make the vector
    // grow.
    auto& t = *registre_->telechargements.emplace_back(std::make_unique<TelechargementFactice>());
    t.geste = geste;
    t.adresse = "https://fichiers.test/" + nomSuggere;
    // Emitted before `demarrer`, which reads `destination`: a listener can still set it here.
    telechargement.emit(t);
    t.demarrer(nomSuggere);
    return t;
}

FabriqueFactice::FabriqueFactice() : registre_(std::make_shared<RegistreVues>()) {}

std::unique_ptr<VueWeb> FabriqueFactice::creer(VueWeb* apparentee) {
    if (refuser) return nullptr;
    ++creees;
    return std::make_unique<VueFactice>(registre_, apparentee);
}

// Compares addresses without dereferencing `vue`, so a pointer to a destroyed view may be passed.
bool FabriqueFactice::vivante(const VueWeb* vue) const {
    const auto& v = registre_->vivantes;
    return std::find(v.begin(), v.end(), vue) != v.end();
}

// The newest view still alive: with A, B and C made in turn and C destroyed, this gives B.
VueFactice* FabriqueFactice::derniere() const {
    return registre_->vivantes.empty() ? nullptr : registre_->vivantes.back();
}

}  // namespace sorvenia::test

namespace sorvenia::test {

void FabriqueFactice::repondreIcone(const std::string& page) {
    const auto it = icones.find(page);
    const IconeSite icone = it == icones.end() ? nullptr : it->second;
    std::vector<std::function<void(IconeSite)>> fins;
    // Matching questions are taken out before any is answered: a callback may call `iconePage`
    // again, and its new question waits for the next `repondreIcone`.
    std::erase_if(questionsIcones, [&](auto& q) {
        if (q.first != page) return false;
        fins.push_back(std::move(q.second));
        return true;
    });
    for (auto& fin : fins) fin(icone);
}

}  // namespace sorvenia::test
