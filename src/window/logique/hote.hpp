#pragma once
// What the tab logic needs from the window that shows it. The GTK window implements it; tests
// record the calls.

#include <string>

namespace sorvenia {

class VueWeb;

class HoteOnglets {
public:
    virtual ~HoteOnglets() = default;
    virtual void placerVue(VueWeb& vue) = 0;   // into the web area, hidden
    virtual void retirerVue(VueWeb& vue) = 0;  // out of the view tree
    virtual void montrerVue(VueWeb& vue) = 0;  // visible over the whole area, keyboard focus
    virtual void cacherVue(VueWeb& vue) = 0;
    virtual void brancherVue(VueWeb& vue) = 0; // the page's dialogs
    virtual void afficher() = 0;               // toolbar, address field, title
    virtual void redessinerBandeau() = 0;
    virtual void majStudio() = 0;              // the studio button follows `studioActif`
    virtual void notifier(const std::string& message) = 0;  // the notice bubble
    virtual void envoyerEtatAuxPagesInternes() = 0;
    virtual void fermerFenetre() = 0;          // the last tab is gone
};

}  // namespace sorvenia
