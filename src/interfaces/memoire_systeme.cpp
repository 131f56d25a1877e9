/*
 * Answers how much memory is left by rereading /proc/meminfo on each request, and remembers when
 * GLib's memory monitor last warned. The system reader hands the file's text to the parser, which
 * picks out two lines and gives no figures unless both are well formed. The clock passed in dates
 * the warnings and must outlive the object.
 */
#include "interfaces/memoire_systeme.hpp"

#include <charconv>
#include <fstream>
#include <sstream>
#include <string>

#include <gio/gio.h>

#include "interfaces/gobjet.hpp"

namespace sorvenia {

namespace {

// "MemTotal:       24678064 kB": the figure after `nom`, in bytes.
std::optional<std::uint64_t> champ(std::string_view texte, std::string_view nom) {
    for (std::size_t debut = 0; debut < texte.size();) {
        const std::size_t fin = std::min(texte.find('\n', debut), texte.size());
        std::string_view ligne = texte.substr(debut, fin - debut);
        debut = fin + 1;
        // The colon must follow the name at once, so a longer name that starts the same way is
        // passed over.
        if (!ligne.starts_with(nom) || ligne.size() <= nom.size() || ligne[nom.size()] != ':') continue;
        ligne.remove_prefix(nom.size() + 1);
        while (!ligne.empty() && ligne.front() == ' ') ligne.remove_prefix(1);
        std::uint64_t ko = 0;
        const auto [reste, erreur] = std::from_chars(ligne.data(), ligne.data() + ligne.size(), ko);
        if (erreur != std::errc{} || reste == ligne.data()) return std::nullopt;
        if (std::string_view(reste, ligne.data() + ligne.size()) != " kB") return std::nullopt;
        // Refuses a figure whose product would wrap around; 24678064 kB gives 25270337536 bytes.
        if (ko > UINT64_MAX / 1024) return std::nullopt;
        return ko * 1024;
    }
    return std::nullopt;
}

class MemoireLinux final : public MemoireSysteme {
public:
    explicit MemoireLinux(Horloge& horloge) : horloge_(horloge) {
        moniteur_ = GObjet<GMemoryMonitor>::adopter(g_memory_monitor_dup_default());
        // The handler gets a raw `this`, so the connection must be cut before the object goes.
        // Without a monitor, derniere_ stays empty.
        if (moniteur_) alerte_ = ConnexionG(moniteur_.get(), "low-memory-warning", alerter, this);
    }

    std::optional<FiguresMemoire> figures() const override {
        std::ifstream f("/proc/meminfo");
        if (!f) return std::nullopt;
        std::ostringstream texte;
        texte << f.rdbuf();
        return lireMeminfo(texte.str());
    }

    std::optional<Horloge::Instant> derniereAlerte() const override { return derniere_; }

private:
    // Each warning overwrites the one before, whatever its level.
    static void alerter(GMemoryMonitor*, GMemoryMonitorWarningLevel, MemoireLinux* m) {
        m->derniere_ = m->horloge_.maintenant();
    }

    Horloge& horloge_;
    std::optional<Horloge::Instant> derniere_;
    GObjet<GMemoryMonitor> moniteur_;
    ConnexionG alerte_;  // after the monitor: cut before it is let go
};

}  // namespace

std::optional<FiguresMemoire> lireMeminfo(std::string_view texte) {
    const auto totale = champ(texte, "MemTotal");
    const auto disponible = champ(texte, "MemAvailable");
    // A zero total counts as unreadable, so a caller may divide by it.
    if (!totale || !disponible || *totale == 0) return std::nullopt;
    return FiguresMemoire{*disponible, *totale};
}

std::unique_ptr<MemoireSysteme> memoireDuSysteme(Horloge& horloge) { return std::make_unique<MemoireLinux>(horloge); }

}  // namespace sorvenia
