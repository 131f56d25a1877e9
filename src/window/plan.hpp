#pragma once
// A container that puts each child at a given frame, later children above earlier ones, on an
// optional plain background. Children without a frame fill it. Windows are laid out this way:
// every frame comes from the layout functions, none from the toolkit's own packing.

#include <functional>
#include <map>
#include <optional>

#include <gtkmm/widget.h>

#include "settings/da.hpp"
#include "window/logique/disposition.hpp"

namespace sorvenia {

class Plan : public Gtk::Widget {
public:
    Plan();
    ~Plan() override;

    void ajouter(Gtk::Widget& enfant);  // on top of the others
    void retirer(Gtk::Widget& enfant);
    void placer(Gtk::Widget& enfant, const Cadre& cadre);
    bool contient(const Gtk::Widget& enfant) const;

    // Called with the new size before the children are placed: the place to lay them out.
    std::function<void(int largeur, int hauteur)> avantPlacement;
    std::optional<Couleur> fond;

protected:
    Gtk::SizeRequestMode get_request_mode_vfunc() const override;
    void measure_vfunc(Gtk::Orientation orientation, int pour, int& minimum, int& naturel,
                       int& ligneMin, int& ligneNat) const override;
    void size_allocate_vfunc(int largeur, int hauteur, int ligne) override;
    void snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) override;

private:
    // Frames by child. The children themselves are the toolkit's list, so that a child
    // destroyed elsewhere is never reached through a stale pointer.
    std::map<const Gtk::Widget*, Cadre> cadres_;
};

}  // namespace sorvenia
