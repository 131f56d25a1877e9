// A process that only saves, for the kill tests. Each line read on stdin starts a writer: a
// child process (forked, so that a thousand of them start fast on a slow machine) that, in the
// profile folder given as argument, loops on a counter i, each turn through the real store code:
//   1. the settings "EssaiA", "EssaiB", "EssaiC" set to i, saved;
//   2. the session of three web tabs whose addresses and titles carry i, the tab i % 3
//      active, saved by the tab model;
//   3. one history line for "https://essai.test/<i>".
// The child reads the files afresh and starts from the counter the settings hold, plus one; it
// never stops by itself. On stdout: "enfant <pid>" when one is started, "pret <first i>" once
// it runs, "fait <i>" after each whole turn, and "fin" once it has died (everything it wrote
// is then in the pipe).

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "history/historique.hpp"
#include "interfaces/applications.hpp"
#include "interfaces/vue_web.hpp"
#include "settings/reglages.hpp"
#include "support/horloge_factice.hpp"
#include "window/logique/onglets.hpp"
#include "window/logique/studio.hpp"

namespace {

using namespace sorvenia;

// A view that loads nothing: the tabs only need to exist for the session to be saved.
class VueMuette : public VueWeb {
public:
    void charger(const std::string&) override {}
    void retour() override {}
    void avance() override {}
    void recharger() override {}
    void arreter() override {}
    void expirer() override {}
    void evaluer(const std::string&, std::function<void(std::optional<std::string>)> fin) override {
        if (fin) fin(std::nullopt);
    }
    std::string titre() const override { return ""; }
    std::optional<std::string> adresse() const override { return std::nullopt; }
    bool enChargement() const override { return false; }
    bool peutReculer() const override { return false; }
    bool peutAvancer() const override { return false; }
    Gtk::Widget* widget() override { return nullptr; }
};

class FabriqueMuette : public FabriqueVues {
public:
    std::unique_ptr<VueWeb> creer(VueWeb*) override { return std::make_unique<VueMuette>(); }
};

class AucuneApplication : public Applications {
public:
    void parcourir(const std::function<bool(const std::string&)>&) const override {}
};

void dire(const std::string& ligne) {
    const std::string texte = ligne + "\n";
    [[maybe_unused]] const auto n = ::write(STDOUT_FILENO, texte.data(), texte.size());
}

// The child's whole life.
[[noreturn]] void ecrire(const std::filesystem::path& dossier) {
    Historique historique(dossier / "historique.jsonl");
    Reglages reglages(dossier / "parametres.json");
    test::HorlogeFactice horloge;
    FabriqueMuette fabrique;
    AucuneApplication applications;
    DetecteurDaw studio(applications, horloge);
    Onglets onglets(Services{fabrique, reglages, horloge, studio, historique, dossier / "fichiers", {}, {}});
    for (int k = 0; k < 3; ++k) onglets.ouvrir("https://site" + std::to_string(k) + ".test/");

    std::int64_t i = reglages.n("EssaiA") + 1;
    dire("pret " + std::to_string(i));
    for (;; ++i) {
        const std::string n = std::to_string(i);
        for (const char* cle : {"EssaiA", "EssaiB", "EssaiC"}) reglages.poser(cle, i);
        reglages.enregistrer();

        for (std::size_t k = 0; k < 3; ++k) {
            Onglet& o = *onglets.onglets()[k];
            o.url = "https://site" + std::to_string(k) + ".test/" + n;
            // Titles of varying length, so that saves take long enough to be cut.
            o.titre = "Page " + n + " " + std::string(static_cast<std::size_t>(200 + (i * 37 + k * 101) % 3000), 'x');
        }
        onglets.activer(*onglets.onglets()[static_cast<std::size_t>(i % 3)]);
        onglets.sauverSession();

        historique.ajouter("https://essai.test/" + n, "Visite " + n);
        dire("fait " + n);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: ecrivain_tue DOSSIER  (one line on stdin per writer)\n");
        return 2;
    }
    const std::filesystem::path dossier = argv[1];
    char c;
    while (::read(STDIN_FILENO, &c, 1) == 1) {
        if (c != '\n') continue;
        const pid_t enfant = ::fork();
        if (enfant < 0) return 1;
        if (enfant == 0) ecrire(dossier);
        dire("enfant " + std::to_string(enfant));
        ::waitpid(enfant, nullptr, 0);
        dire("fin");
    }
    return 0;
}
