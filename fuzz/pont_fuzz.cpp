// A message a page posts over the bridge: the first line of the input is the sending view's
// address, the rest the body. Decoded and handed to a fake window, it reaches the window only
// from an internal page, as a text that is not blank or as an object.
#include "commun.hpp"
#include "engine/logique/internes.hpp"
#include "engine/logique/pont.hpp"

using namespace sorvenia;

namespace {

class Vue final : public VueWeb {
public:
    std::optional<std::string> adresse_;
    void charger(const std::string&) override {}
    void retour() override {}
    void avance() override {}
    void recharger() override {}
    void arreter() override {}
    void expirer() override {}
    void evaluer(const std::string&, std::function<void(std::optional<std::string>)>) override {}
    std::string titre() const override { return {}; }
    std::optional<std::string> adresse() const override { return adresse_; }
    bool enChargement() const override { return false; }
    bool peutReculer() const override { return false; }
    bool peutAvancer() const override { return false; }
    Gtk::Widget* widget() override { return nullptr; }
};

class Fenetre final : public DestinatairePont {
public:
    const VueWeb* vue = nullptr;
    int recus = 0;
    bool possede(const VueWeb& v) const override { return &v == vue; }
    void ouvrirTexte(VueWeb& v, const std::string& texte) override {
        VERIFIER(&v == vue);
        VERIFIER(texte.find_first_not_of(" \t\n\r\f\v") != std::string::npos);
        ++recus;
    }
    void commande(VueWeb& v, const nlohmann::json& message) override {
        VERIFIER(&v == vue);
        VERIFIER(message.is_object());
        (void)message.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        ++recus;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t taille) {
    const auto [adresse, corps] = fuzz::couper(fuzz::texte(data, taille));
    Vue vue, autre;
    vue.adresse_ = adresse;
    Fenetre vide, fenetre;
    fenetre.vue = &vue;
    Pont::recevoir(vue, corps, {nullptr, &vide, &fenetre});
    VERIFIER(vide.recus == 0);
    VERIFIER(fenetre.recus <= 1);
    if (fenetre.recus == 1) VERIFIER(estInterne(adresse));
    Pont::recevoir(autre, corps, {&fenetre});
    VERIFIER(fenetre.recus <= 1);
    if (const auto script = Pont::enveloppe(nlohmann::json::parse(corps, nullptr, false))) VERIFIER(!script->empty());
    return 0;
}
