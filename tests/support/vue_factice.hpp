#pragma once
// A web view without an engine: it records what the browser asks of it and lets a test play
// the page's part (title, address, loading state, dialogs, pop-ups, downloads).

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "interfaces/vue_web.hpp"

namespace sorvenia::test {

// What a factory and its views share, so that either may go first.
struct RegistreVues;

class TelechargementFactice : public Telechargement {
public:
    // What the browser answered when asked for the destination (asked once, by `demarrer`),
    // and whether it has answered yet (it may wait for the user).
    std::optional<std::string> reponse;
    bool repondu = false;
    std::optional<std::string> demarrer(const std::string& nomSuggere);
    void terminer() { fini.emit(); }
    void echouer(Echec pourquoi = Echec::autre) {
        echec = pourquoi;
        echoue.emit();
    }
    // The engine's progress notice, with these figures.
    void progresser(std::uint64_t recus, std::optional<std::uint64_t> total) {
        recus_ = recus;
        total_ = total;
        progression.emit();
    }
    std::uint64_t recus() const override { return recus_; }
    std::optional<std::uint64_t> total() const override { return total_; }
    // Cancelled as the engine does: it fails as such.
    void annuler() override {
        ++annulations;
        echouer(Echec::annule);
    }
    int annulations = 0;

private:
    std::uint64_t recus_ = 0;
    std::optional<std::uint64_t> total_;
    std::shared_ptr<int> vivant_ = std::make_shared<int>(0);
};

// Counts how often a page's completion was called: exactly once is the rule.
struct Reponses {
    int appels = 0;
    std::optional<bool> confirme;                          // confirmation answer
    std::optional<std::optional<std::vector<std::string>>> fichiers;  // file choice answer
    std::optional<std::optional<std::string>> texte;       // prompt answer
    bool abandonnee = false;  // a permission request whose every completion was dropped: refused
};

class VueFactice : public VueWeb {
public:
    VueFactice(std::shared_ptr<RegistreVues> registre, VueWeb* apparentee);
    ~VueFactice() override;

    // What the browser asked.
    std::vector<std::string> chargements;  // addresses given to `charger` that parse
    int retours = 0, avances = 0, rechargements = 0, rechargementsSansCache = 0, arrets = 0;
    int expirations = 0;  // loads given up for want of a response
    std::vector<Edition> editions;
    std::vector<std::string> scripts;
    VueWeb* const apparentee;  // the view this one was made for, if a pop-up

    void charger(const std::string& adresse) override;
    void retour() override { ++retours; }
    void avance() override { ++avances; }
    void recharger() override { ++rechargements; }
    void rechargerSansCache() override { ++rechargementsSansCache; }
    void arreter() override { ++arrets; }
    // As the engine: the hung load ends (its error page takes its place).
    void expirer() override;
    void evaluer(const std::string& script,
                 std::function<void(std::optional<std::string>)> fin) override;
    void editer(Edition e) override { editions.push_back(e); }
    double niveauZoom = 1.0;
    void poserZoom(double niveau) override { niveauZoom = niveau; }
    double zoom() const override { return niveauZoom; }
    // What `securite` says; a test sets it and emits `securiteChange`.
    Securite securiteFactice = Securite::aucune;
    Securite securite() const override { return securiteFactice; }

    // Find in page: each text searched, each step, each end; the selection the page holds.
    // The count comes when the test gives it (`correspondances.emit(n)`).
    std::vector<std::string> recherches;
    int suivants = 0, precedents = 0, finsRecherche = 0;
    std::optional<std::string> selection;
    void chercher(const std::string& texte) override { recherches.push_back(texte); }
    void chercherSuivant() override { ++suivants; }
    void chercherPrecedent() override { ++precedents; }
    void finirRecherche() override { ++finsRecherche; }
    void lireSelection(std::function<void(std::optional<std::string>)> fin) override { fin(selection); }

    // What unloading would lose, as the page sets it.
    ProcessusVue processusVu;  // what `processus` tells
    ProcessusVue processus() const override { return processusVu; }
    bool son = false, capte = false;
    bool joueDuSon() const override { return son; }
    bool capture() const override { return capte; }
    // The page's answer about typed text: given at once, unless `muette` keeps the questions
    // in `questions` until `repondre` (nothing: the time-out's answer).
    std::optional<bool> saisie = false;
    bool muette = false;
    int questionsPosees = 0;
    std::vector<std::function<void(std::optional<bool>)>> questions;
    void texteSaisi(std::chrono::milliseconds delai, std::function<void(std::optional<bool>)> fin) override;
    void repondre(std::optional<bool> reponse);

    // Reopening: the state the engine would save (none unless the test sets it), and the
    // states handed back, taken in place of a load unless `refuseEtat`.
    std::optional<std::string> etat;
    std::vector<std::string> etatsRepris;
    bool refuseEtat = false;
    std::optional<std::string> etatSession() const override { return etat; }
    bool reprendreEtat(const std::string& e) override;
    // Printing: dialogs opened, by the browser's command or the page's own request.
    int impressions = 0;
    bool imprimer() override {
        ++impressions;
        return true;
    }
    // The page calls `window.print()`: whether the browser let the dialog open.
    bool demanderImpression();
    // The developer tools: how often the browser asked to open or close them.
    int inspections = 0;
    void basculerInspecteur() override { ++inspections; }

    std::string titre() const override { return titre_; }
    std::optional<std::string> adresse() const override { return adresse_; }
    bool enChargement() const override { return charge_; }
    bool peutReculer() const override { return recul_; }
    bool peutAvancer() const override { return avance_; }
    // A focusable blank area, made on first use (needs a display).
    Gtk::Widget* widget() override;

    // The page's part; each emits the matching notice.
    void poserTitre(const std::string& titre);
    void poserAdresse(std::optional<std::string> adresse);
    void poserChargement(bool charge);
    void poserHistorique(bool recul, bool avance);
    // A main-frame load starts: address, loading on, load started; no response yet.
    void demarrerChargement(const std::string& adresse);
    void repondre() { chargementEngage.emit(); }  // the response arrives
    // A whole load: started, answered, title, loading off, load finished without error.
    void visiter(const std::string& adresse, const std::string& titre);
    // The load ends: failed (refused, stopped, an error page), or loaded.
    void finir() { chargementFini.emit(); }
    void reussir() {
        chargementReussi.emit();
        chargementFini.emit();
    }
    void fermerPage() { fermeture.emit(); }
    // The user presses a key or a button in the page: a new gesture, which the engine hands
    // with every request for a window until the next one.
    std::uint64_t toucher();
    // The page opens a window: what the browser gave back (null when refused or unhandled).
    // Without a request, as a click on a link: a new gesture and its one window.
    VueWeb* ouvrirPopup(const DemandeFenetre& demande);
    VueWeb* ouvrirPopup() { return ouvrirPopup({toucher()}); }
    std::shared_ptr<Reponses> alerter(const std::string& message);
    std::shared_ptr<Reponses> confirmer(const std::string& message);
    std::shared_ptr<Reponses> choisirFichiers(DemandeFichiers demande);
    std::shared_ptr<Reponses> inviter(const std::string& message, const std::string& defaut);
    // A page that asks before being left: closing its tab puts its question (`questionDepart`),
    // as the engine does; a probe says it would hold the user back. `departs` counts the
    // answers the browser got.
    bool retient = false;
    int departs = 0;
    void demanderDepart(std::function<void(bool)> fin) override;
    void sonderDepart(std::function<void(bool)> fin) override { fin(retient); }
    // The page asks for the camera, the position…: `confirme` is the answer. As the engine, a
    // request whose completions are all dropped unanswered counts as refused (`abandonnee`).
    std::shared_ptr<Reponses> demanderPermission(std::vector<GenrePermission> genres);
    // The page shows a notification: whether the browser put it on the desktop. `clics`
    // counts the user's clicks on it that reached the page.
    int clics = 0;
    bool notifier(const std::string& titre, const std::string& corps = {}) {
        return notification && notification(titre, corps, [compte = std::weak_ptr<int>(clicsVivants_), this] {
                   if (compte.lock()) ++clics;
               });
    }
    // The page starts or stops filming, recording or sharing the screen.
    void poserCapture(bool enCours) {
        capte = enCours;
        captureChange.emit();
    }
    // The engine has the page's icon (none: it has gone, a new page loads).
    IconeSite iconeFactice;
    IconeSite icone() const override { return iconeFactice; }
    void poserIcone(IconeSite icone) {
        iconeFactice = std::move(icone);
        iconeChange.emit();
    }
    // Starts a download from this view; the object outlives the view, as the engine's does.
    // As the engine: a download from this view, `geste` being the press that started it.
    TelechargementFactice& telecharger(const std::string& nomSuggere,
                                       std::optional<std::uint64_t> geste = std::nullopt);
    // The addresses the browser asked to download (a retry); each starts nothing by itself.
    std::vector<std::string> telechargementsDemandes;
    void lancerTelechargement(const std::string& adresse) override { telechargementsDemandes.push_back(adresse); }

private:
    std::shared_ptr<RegistreVues> registre_;
    std::string titre_;
    std::optional<std::string> adresse_;
    bool charge_ = false, recul_ = false, avance_ = false;
    std::unique_ptr<Gtk::Widget> widget_;
    std::shared_ptr<int> clicsVivants_ = std::make_shared<int>(0);  // what a late click checks
};

struct RegistreVues {
    std::vector<VueFactice*> vivantes;  // in order of creation
    std::vector<std::unique_ptr<TelechargementFactice>> telechargements;
    std::uint64_t gestes = 0;  // the last gesture's id, across the views
};

class FabriqueFactice : public FabriqueVues {
public:
    FabriqueFactice();
    std::unique_ptr<VueWeb> creer(VueWeb* apparentee = nullptr) override;

    // The engine's icons of visited pages: each question waits in `questionsIcones` until
    // `repondreIcone` answers every one for that page with `icones[page]` (none if absent).
    std::map<std::string, IconeSite> icones;
    std::vector<std::pair<std::string, std::function<void(IconeSite)>>> questionsIcones;
    void iconePage(const std::string& page, std::function<void(IconeSite)> fin) override {
        questionsIcones.emplace_back(page, std::move(fin));
    }
    void repondreIcone(const std::string& page);

    bool refuser = false;     // makes no view, as an engine that failed
    std::size_t creees = 0;   // views made so far
    // The views alive now, in order of creation.
    const std::vector<VueFactice*>& vivantes() const { return registre_->vivantes; }
    bool vivante(const VueWeb* vue) const;
    VueFactice* derniere() const;

private:
    std::shared_ptr<RegistreVues> registre_;
};

}  // namespace sorvenia::test
