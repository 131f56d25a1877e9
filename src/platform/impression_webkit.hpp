#pragma once
// Printing a page: the desktop's print dialog over the page's window, starting from the
// choices made last time in this run (printer, file, pages, paper), which every view shares.

#include <memory>

#include "interfaces/gobjet.hpp"

typedef struct _WebKitPrintOperation WebKitPrintOperation;
typedef struct _WebKitWebView WebKitWebView;
typedef struct _GtkPrintSettings GtkPrintSettings;
typedef struct _GtkPageSetup GtkPageSetup;

namespace sorvenia {

struct ReglagesImpression {
    GObjet<GtkPrintSettings> parametres;  // none before the first print
    GObjet<GtkPageSetup> page;
    bool ouverte = false;  // a print dialog is open: at most one at a time
};

// Runs the dialog for `operation` on `vue`'s page and prints when the user says so; returns once the dialog
// is answered, the main loop turning meanwhile (the engine's dialog is modal). False when
// another one was open.
bool imprimer(WebKitWebView* vue, WebKitPrintOperation* operation, const std::shared_ptr<ReglagesImpression>& reglages);

}  // namespace sorvenia
