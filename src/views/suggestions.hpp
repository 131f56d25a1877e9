#pragma once
// The floating list under the address field: a rounded panel of rows, each with a symbol, a
// title and an optional address, one of which may be highlighted with the keys or the
// pointer. It lays out, draws, tracks the highlight and reports presses; where the rows come
// from and what choosing one does belong to its owner. Created hidden, with no rows.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtkmm/drawingarea.h>
#include <gtkmm/eventcontrollermotion.h>
#include <gtkmm/gestureclick.h>

#include "settings/da.hpp"
#include "views/figurant.hpp"
#include "views/icones.hpp"
#include "views/logique/ligne_suggestion.hpp"
#include "views/logique/rectangle.hpp"
#include "views/logique/suivi_pointeur.hpp"

namespace sorvenia {

class Suggestions : public Gtk::DrawingArea {
public:
    // The accent colours it draws with; the owner sets them and redraws.
    Teintes teintes;
    using Ligne = LigneSuggestion;

    Suggestions();
    ~Suggestions() override;

    // Shows `lignes` hung under `champ` (the field's frame in the list's parent), without a
    // highlight; hides the list when there are none.
    void montrer(std::vector<Ligne> lignes, const Rectangle& champ);
    void cacher();
    // The rows opening `url` now show this icon (a late answer): redrawn, nothing else moves.
    void poserIcone(const std::string& url, const IconeSite& icone);
    // Follows the field after a layout: the frame only, rows and highlight kept.
    void accrocher(const Rectangle& champ);
    bool visible() const { return get_visible(); }

    // Moves the highlight by `pas` rows (+1 down, -1 up): down from none reaches the first,
    // up from the first leaves none, down stops at the last.
    void deplacer(int pas);
    // The highlighted row's address, only while the list is shown.
    std::optional<std::string> selection() const;

    const std::vector<Ligne>& lignes() const { return lignes_; }
    int choix() const { return choix_; }
    // Where the owner puts the list in its parent.
    const Rectangle& cadre() const { return cadre_; }

    // Called with a row's address when the row is pressed. The list does not hide itself.
    std::function<void(const std::string&)> quandChoisie;
    // The frame changed; the rows or the highlight changed.
    sigc::signal<void()> deplacee;
    sigc::signal<void()> change;

    // The pointer, in the list's coordinates; the event controllers call these. `temps` is
    // the report's event time.
    void pointeur(double x, double y, std::uint32_t temps);
    void pression(double x, double y);

private:
    void dessiner(const Cairo::RefPtr<Cairo::Context>& cr, int largeur, int hauteur);
    void choisir(int choix);
    // The rows for screen readers: options named by title and address, the highlight selected.
    void majAccessibles();

    std::vector<Ligne> lignes_;
    int choix_ = -1;
    Rectangle cadre_;
    Icones icones_{Icones::duProgramme()};
    Glib::RefPtr<Gtk::EventControllerMotion> mouvement_;
    Glib::RefPtr<Gtk::GestureClick> clic_;
    std::vector<std::unique_ptr<Figurant>> options_;
    SuiviPointeur pointeur_;
};

}  // namespace sorvenia
