// A window closing with pages that would lose what was typed in them: one question first.

#include "window/fenetre.hpp"
#include "window/logique/departs.hpp"
#include "window/logique/liste_telechargements.hpp"
#include "window/logique/texte_telechargements.hpp"

namespace sorvenia {

void Fenetre::demanderFermetureFenetre() {
    // `sondage_` stays set until the poll of the tabs answers, so repeated closing requests start
    // only one poll.
    if (fermee_ || sondage_) return;
    sondage_ = true;
    sonderDeparts(onglets_.onglets(), vivant_.garder([this](std::vector<std::weak_ptr<Onglet>> retenants) {
        sondage_ = false;
        // The last window: closing it quits, which cancels the downloads running.
        auto* liste = services_.telechargements;
        // With two windows open and three downloads running this is 0, and the downloads raise no
        // question.
        const std::size_t enCours = liste && liste_.toutes().size() == 1 ? liste->enCours() : 0;
        const std::string ajout = enCours ? texteTelechargementsEnCours(enCours) : std::string();
        const auto fermer = vivant_.garder([this] { fermerFenetre(); });
        const std::string entete = "Fermer la fenêtre ?", confirmer = "Fermer la fenêtre";
        // At most one question is asked: the one about typed text carries the downloads' sentence
        // in `ajout`. The downloads get their own only if no tab could be asked about.
        if (!retenants.empty() && confirmerDepart(retenants, entete, confirmer, fermer, ajout)) return;
        if (enCours && confirmerTelechargements(entete, ajout, confirmer, fermer)) return;
        fermerFenetre();
    }));
}

// False means that no question was shown and `alors` will not run, so the caller must go on by
// itself.
bool Fenetre::confirmerDepart(const std::vector<std::weak_ptr<Onglet>>& retenants, const std::string& entete,
                              const std::string& confirmer, std::function<void()> alors, const std::string& ajout) {
    std::size_t nombre = 0;
    Onglet* premier = nullptr;
    for (const auto& faible : retenants) {
        auto o = faible.lock();
        if (!o || !o->vue) continue;
        ++nombre;
        // Tabs may have closed or left this window during the poll; the question needs one that is
        // still here.
        if (!premier && onglets_.possede(*o->vue)) premier = o.get();
    }
    if (!premier) return false;
    // A dialog shows only over the active view, so the tab comes forward before the question.
    onglets_.activer(*premier);
    present();
    dialogues_.question(*premier->vue, entete, texteDeparts(nombre) + (ajout.empty() ? "" : " " + ajout), confirmer,
                        [alors = std::move(alors)](bool oui) {
                            if (oui) alors();
                        });
    return true;
}

}  // namespace sorvenia
