#include "platform/horloge_glib.hpp"

#include <glibmm/main.h>

namespace sorvenia {

namespace {

// Owns one main-loop source; destroying it removes the source, so the task never runs after
// its owner is gone. The task is shared with the source's slot so that it stays alive while
// it runs, even if the task itself destroys this handle.
class MinuterieGlib : public Minuterie {
public:
    MinuterieGlib(std::chrono::milliseconds delai, std::function<void()> tache, bool repete) {
        auto partagee = std::make_shared<std::function<void()>>(std::move(tache));
        const auto ms = static_cast<unsigned int>(std::max<std::int64_t>(0, delai.count()));
        connexion_ = Glib::signal_timeout().connect(
            [partagee, repete]() {
                auto garde = partagee;  // the slot may be destroyed by the task
                (*garde)();
                return repete;
            },
            ms);
    }
    ~MinuterieGlib() override { connexion_.disconnect(); }
    void annuler() override { connexion_.disconnect(); }

private:
    sigc::connection connexion_;
};

}  // namespace

Horloge::Instant HorlogeGlib::maintenant() const { return std::chrono::system_clock::now(); }

std::unique_ptr<Minuterie> HorlogeGlib::apres(std::chrono::milliseconds delai,
                                              std::function<void()> tache) {
    return std::make_unique<MinuterieGlib>(delai, std::move(tache), false);
}

std::unique_ptr<Minuterie> HorlogeGlib::chaque(std::chrono::milliseconds periode,
                                               std::function<void()> tache) {
    return std::make_unique<MinuterieGlib>(periode, std::move(tache), true);
}

Horloge& horlogeSysteme() {
    static HorlogeGlib horloge;
    return horloge;
}

}  // namespace sorvenia
