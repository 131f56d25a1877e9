#pragma once
// A page's alert, confirmation and file choice, as modal dialogs over its window. Each page
// completion is called exactly once: with the user's answer, or with "cancelled" when the
// window goes away before the user answers.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtkmm/window.h>

#include "interfaces/vue_web.hpp"

namespace sorvenia {

class Dialogues {
public:
    explicit Dialogues(Gtk::Window& parent);
    ~Dialogues();  // answers what is still open, as cancelled
    Dialogues(const Dialogues&) = delete;
    Dialogues& operator=(const Dialogues&) = delete;

    void alerte(const std::string& message, std::function<void()> fin);
    void confirmation(const std::string& message, std::function<void(bool)> fin);
    void fichiers(DemandeFichiers demande,
                  std::function<void(std::optional<std::vector<std::string>>)> fin);

    std::size_t ouverts() const { return ouverts_.size(); }
    // For tests: answers the oldest open dialog as the user would, by its response id.
    void repondre(int reponse);

private:
    struct Ouvert;
    void finir(Ouvert* ouvert, int reponse);

    Gtk::Window& parent_;
    std::vector<std::unique_ptr<Ouvert>> ouverts_;
};

}  // namespace sorvenia
