#include "platform/magasin_filtres_webkit.hpp"

#include <string_view>

#include <webkit/webkit.h>

#include "interfaces/gobjet.hpp"

namespace sorvenia {

FiltreWebkit::~FiltreWebkit() { webkit_user_content_filter_unref(filtre_); }

struct MagasinFiltresWebkit::Etat {
    std::filesystem::path dossier;
    GObjet<WebKitUserContentFilterStore> magasin;  // made at first use
    GObjet<GCancellable> annulation = GObjet<GCancellable>::adopter(g_cancellable_new());

    // The engine's store makes its folder as it starts: a shipped store that is not there
    // stays absent rather than appear empty beside the pages.
    WebKitUserContentFilterStore* ouvert() {
        if (!magasin) {
            magasin = GObjet<WebKitUserContentFilterStore>::adopter(webkit_user_content_filter_store_new(dossier.c_str()));
        }
        return magasin.get();
    }
};

MagasinFiltresWebkit::MagasinFiltresWebkit(const std::filesystem::path& dossier) : etat_(std::make_shared<Etat>()) {
    etat_->dossier = dossier;
}

MagasinFiltresWebkit::~MagasinFiltresWebkit() { g_cancellable_cancel(etat_->annulation.get()); }

std::unique_ptr<MagasinFiltres> creerMagasinFiltres(std::filesystem::path dossier) {
    return std::make_unique<MagasinFiltresWebkit>(dossier);
}

namespace {

// The store reports every failure to compile under the same code (INVALID_SOURCE, seen with
// 2.50 for a bad regular expression, bad JSON, a full disk and a store path that is a file
// alike); only the message tells them apart. The rules' faults each have their own ("Invalid
// or unsupported regular expression.", "Failed to parse the JSON String.", ...), while the
// store's failures to read or write its files carry one of these few fixed texts. A message
// we do not know counts as refused rules: the blocker bounds what splitting may cost, while
// refused rules taken for a broken store would leave every later list out for good.
IssueCompilation issue(const GError* erreur) {
    if (!g_error_matches(erreur, WEBKIT_USER_CONTENT_FILTER_ERROR, WEBKIT_USER_CONTENT_FILTER_ERROR_INVALID_SOURCE)) {
        return IssueCompilation::echec;
    }
    static constexpr std::string_view duMagasin[] = {
        "Unspecified error during compile.",
        "Unspecified error during lookup.",
        "Unspecified error during remove.",
        "Version of file does not match version of interpreter.",
    };
    for (std::string_view message : duMagasin) {
        if (message == erreur->message) return IssueCompilation::echec;
    }
    return IssueCompilation::refusee;
}

}  // namespace

void MagasinFiltresWebkit::compiler(const std::string& identifiant, const std::string& json,
                                    std::function<void(std::shared_ptr<FiltreContenu>, IssueCompilation)> fin) {
    struct Attente {
        std::weak_ptr<Etat> etat;
        std::function<void(std::shared_ptr<FiltreContenu>, IssueCompilation)> fin;
    };
    OctetsG octets(g_bytes_new(json.data(), json.size()));
    webkit_user_content_filter_store_save(
        etat_->ouvert(), identifiant.c_str(), octets.get(), etat_->annulation.get(),
        [](GObject* source, GAsyncResult* resultat, gpointer donnee) {
            std::unique_ptr<Attente> attente(static_cast<Attente*>(donnee));
            GError* brute = nullptr;
            WebKitUserContentFilter* filtre = webkit_user_content_filter_store_save_finish(
                WEBKIT_USER_CONTENT_FILTER_STORE(source), resultat, &brute);
            ErreurG erreur(brute);
            std::shared_ptr<FiltreContenu> compile = filtre ? std::make_shared<FiltreWebkit>(filtre) : nullptr;
            if (erreur && g_error_matches(erreur.get(), G_IO_ERROR, G_IO_ERROR_CANCELLED)) return;
            if (!attente->etat.lock() || !attente->fin) return;
            const IssueCompilation comment = compile ? IssueCompilation::compilee
                                             : erreur ? issue(erreur.get())
                                                      : IssueCompilation::echec;
            attente->fin(std::move(compile), comment);
        },
        new Attente{etat_, std::move(fin)});
}

void MagasinFiltresWebkit::charger(const std::string& identifiant,
                                   std::function<void(std::shared_ptr<FiltreContenu>)> fin) {
    struct Attente {
        std::weak_ptr<Etat> etat;
        std::function<void(std::shared_ptr<FiltreContenu>)> fin;
    };
    auto* attente = new Attente{etat_, std::move(fin)};
    std::error_code erreur;
    if (!etat_->magasin && !std::filesystem::is_directory(etat_->dossier, erreur)) {
        // Nothing to read: answered later all the same, as the store would.
        g_idle_add_full(
            G_PRIORITY_DEFAULT,
            [](gpointer d) -> gboolean {
                auto* a = static_cast<Attente*>(d);
                if (a->etat.lock() && a->fin) a->fin(nullptr);
                return G_SOURCE_REMOVE;
            },
            attente, [](gpointer d) { delete static_cast<Attente*>(d); });
        return;
    }
    webkit_user_content_filter_store_load(
        etat_->ouvert(), identifiant.c_str(), etat_->annulation.get(),
        [](GObject* source, GAsyncResult* resultat, gpointer donnee) {
            std::unique_ptr<Attente> attente(static_cast<Attente*>(donnee));
            GError* brute = nullptr;
            WebKitUserContentFilter* filtre = webkit_user_content_filter_store_load_finish(
                WEBKIT_USER_CONTENT_FILTER_STORE(source), resultat, &brute);
            ErreurG erreur(brute);
            std::shared_ptr<FiltreContenu> charge = filtre ? std::make_shared<FiltreWebkit>(filtre) : nullptr;
            if (erreur && g_error_matches(erreur.get(), G_IO_ERROR, G_IO_ERROR_CANCELLED)) return;
            if (!attente->etat.lock() || !attente->fin) return;
            attente->fin(std::move(charge));
        },
        attente);
}

}  // namespace sorvenia
