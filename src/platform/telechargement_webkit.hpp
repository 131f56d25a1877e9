#pragma once
// One download on WebKitGTK: asks `destination` once the engine suggests a name, waits for the
// answer, refuses (cancels) when it is none, has the engine write under a partial name that the
// file leaves only once complete, and tells how it ended. A failure is never followed by
// a completion notice, although the engine reports both. Its progress is the engine's own
// notices ("received-data"), passed on as they come: the browser decides how often to show it.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "interfaces/gobjet.hpp"
#include "interfaces/vivant.hpp"
#include "interfaces/vue_web.hpp"

typedef struct _WebKitDownload WebKitDownload;

namespace sorvenia {

// Set on a download the browser itself asked for (`VueWeb::lancerTelechargement`).
inline constexpr const char* kMarqueNavigateur = "sorvenia-par-le-navigateur";

class TelechargementWebkit final : public Telechargement {
public:
    // `termine` is called once, from the main loop after the last notice, so that the owner
    // can let go of this object.
    TelechargementWebkit(WebKitDownload* telechargement, std::function<void(TelechargementWebkit*)> termine);
    ~TelechargementWebkit() override;
    TelechargementWebkit(const TelechargementWebkit&) = delete;
    TelechargementWebkit& operator=(const TelechargementWebkit&) = delete;

    WebKitDownload* webkit() const { return telechargement_.get(); }
    // Stops a download still running without telling anyone (its owner is going away).
    // The engine must not be asked to cancel a download that has ended: it crashes.
    void abandonner();

    std::uint64_t recus() const override;
    std::optional<std::uint64_t> total() const override;
    void annuler() override;

private:
    struct Rappels;
    void repondre(std::optional<std::string> chemin);
    // Lets a late answer know whether this object is still there.
    Vivant vivant_;
    bool repondu_ = false;
    std::string final_;  // the name the finished file takes; the engine writes a partial one
    GObjet<WebKitDownload> telechargement_;
    std::function<void(TelechargementWebkit*)> auTerme_;
    std::vector<ConnexionG> connexions_;
    bool echoue_ = false;
    bool termine_ = false;
    guint liberation_ = 0;
};

}  // namespace sorvenia
