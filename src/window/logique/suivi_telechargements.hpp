#pragma once
// Follows the downloads a tab's page starts: what the page starts on its own waits for the
// user's consent, each name stays reserved while it runs, the tab is counted as busy (so it
// is not unloaded) until the download ends, and the user is told how it went.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <sigc++/signal.h>

#include "interfaces/vivant.hpp"
#include "interfaces/vue_web.hpp"
#include "window/logique/onglet.hpp"
#include "window/logique/services.hpp"

namespace sorvenia {

class SuiviTelechargements {
public:
    using Notice = sigc::signal<void(const std::string&)>;
    using NoticeAction = sigc::signal<void(const std::string&, const std::string&, std::function<void()>)>;
    // The notices go out through the model's own signals, which outlive this object.
    SuiviTelechargements(const Services& services, Notice& notice, NoticeAction& noticeAction)
        : services_(services), notice_(notice), noticeAction_(noticeAction) {}
    SuiviTelechargements(const SuiviTelechargements&) = delete;
    SuiviTelechargements& operator=(const SuiviTelechargements&) = delete;

    // Hears the downloads of the tab's view; the connections join the tab's observations and
    // are cut with the view.
    void suivre(const std::shared_ptr<Onglet>& onglet, VueWeb& vue);

private:
    // One download, shared by the callbacks the engine keeps; it may outlive the view, the
    // tab and this object.
    struct Parcours;
    void prendre(const std::weak_ptr<Onglet>& onglet, Telechargement& telechargement);
    static void nommer(const std::shared_ptr<Parcours>& parcours, std::optional<std::uint64_t> geste,
                       const std::string& nom, Telechargement::Reponse repondre);
    static void commencer(const std::shared_ptr<Parcours>& parcours, const std::string& nom,
                          const Telechargement::Reponse& repondre, bool accorde);
    static void finir(const std::shared_ptr<Parcours>& parcours);
    static void echouer(const std::shared_ptr<Parcours>& parcours, Telechargement::Echec echec);
    // Asks whether the tab's page may download what it started on its own.
    void demander(const std::shared_ptr<Onglet>& onglet);

    const Services& services_;
    Notice& notice_;
    NoticeAction& noticeAction_;
    Vivant vivant_;
};

}  // namespace sorvenia
