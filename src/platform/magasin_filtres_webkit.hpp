#pragma once
// The engine's store of compiled rule lists on one folder (WebKitUserContentFilterStore),
// and the lists it hands out. Needs no display and no web context: the engine holds two (the
// profile's and the shipped one), the build tool one.

#include <filesystem>
#include <memory>

#include "interfaces/moteur_web.hpp"

typedef struct _WebKitUserContentFilter WebKitUserContentFilter;

namespace sorvenia {

class FiltreWebkit final : public FiltreContenu {
public:
    explicit FiltreWebkit(WebKitUserContentFilter* filtre) : filtre_(filtre) {}  // takes it
    ~FiltreWebkit() override;
    FiltreWebkit(const FiltreWebkit&) = delete;
    FiltreWebkit& operator=(const FiltreWebkit&) = delete;
    WebKitUserContentFilter* get() const { return filtre_; }

private:
    WebKitUserContentFilter* filtre_;
};

class MagasinFiltresWebkit final : public MagasinFiltres {
public:
    // Makes nothing on disk: the folder is created by the first compilation.
    explicit MagasinFiltresWebkit(const std::filesystem::path& dossier);
    // Cancels what is under way: no completion runs afterwards.
    ~MagasinFiltresWebkit() override;
    MagasinFiltresWebkit(const MagasinFiltresWebkit&) = delete;
    MagasinFiltresWebkit& operator=(const MagasinFiltresWebkit&) = delete;

    void compiler(const std::string& identifiant, const std::string& json,
                  std::function<void(std::shared_ptr<FiltreContenu>, IssueCompilation)> fin) override;
    void charger(const std::string& identifiant, std::function<void(std::shared_ptr<FiltreContenu>)> fin) override;

private:
    struct Etat;
    std::shared_ptr<Etat> etat_;
};

}  // namespace sorvenia
