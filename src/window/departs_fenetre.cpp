// A window closing with pages that would lose what was typed in them: one question first.

#include "window/fenetre.hpp"
#include "window/logique/departs.hpp"

namespace sorvenia {

void Fenetre::demanderFermetureFenetre() {
    if (fermee_ || sondage_) return;
    sondage_ = true;
    sonderDeparts(onglets_.onglets(), vivant_.garder([this](std::vector<std::weak_ptr<Onglet>> retenants) {
        sondage_ = false;
        if (retenants.empty() || !confirmerDepart(retenants, "Fermer la fenêtre ?", "Fermer la fenêtre",
                                                  vivant_.garder([this] { fermerFenetre(); }))) {
            fermerFenetre();
        }
    }));
}

bool Fenetre::confirmerDepart(const std::vector<std::weak_ptr<Onglet>>& retenants, const std::string& entete,
                              const std::string& confirmer, std::function<void()> alors, const std::string& ajout) {
    std::size_t nombre = 0;
    Onglet* premier = nullptr;
    for (const auto& faible : retenants) {
        auto o = faible.lock();
        if (!o || !o->vue) continue;
        ++nombre;
        if (!premier && onglets_.possede(*o->vue)) premier = o.get();
    }
    if (!premier) return false;
    onglets_.activer(*premier);
    present();
    dialogues_.question(*premier->vue, entete, texteDeparts(nombre) + (ajout.empty() ? "" : " " + ajout), confirmer,
                        [alors = std::move(alors)](bool oui) {
                            if (oui) alors();
                        });
    return true;
}

}  // namespace sorvenia
