/*
 * Works out from the running executable's path where the installed copy stands and whether it can
 * be replaced. The marker file decides that a folder is an application folder; disposition then
 * tells a versioned copy from a flat one by its parent's name and by what stands at the stable
 * path, and installable builds on that answer.
 */
#include "update/installation.hpp"

#include <unistd.h>

namespace sorvenia::MiseAJour {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view kSuffixeVersions = "-versions";

}  // namespace

fs::path marqueur(const fs::path& dossier) { return dossier / "share" / "sorvenia" / "dossier-application"; }

std::optional<fs::path> dossierApplication(const fs::path& executable) {
    if (!executable.is_absolute()) return std::nullopt;
    const fs::path bin = executable.parent_path();
    if (bin.filename() != "bin") return std::nullopt;
    const fs::path dossier = bin.parent_path();
    std::error_code erreur;
    if (dossier.parent_path() == dossier) return std::nullopt;  // never the root itself
    if (!fs::is_regular_file(marqueur(dossier), erreur)) return std::nullopt;
    return dossier;
}

fs::path dossierVersions(const fs::path& stable) {
    return stable.parent_path() / (stable.filename().string() + std::string(kSuffixeVersions));
}

std::optional<Disposition> disposition(const fs::path& executable, const std::string& versionConstruite) {
    const auto dossier = dossierApplication(executable);
    if (!dossier) return std::nullopt;
    const fs::path parent = dossier->parent_path();
    const std::string nomParent = parent.filename().string();
    // From sorvenia-versions/1.5.0, the parent's 17 characters less the 9 of the suffix give the
    // stable name "sorvenia"; a parent named just "-versions" would leave none.
    if (nomParent.size() > kSuffixeVersions.size() && nomParent.ends_with(kSuffixeVersions)) {
        const fs::path stable =
            parent.parent_path() / nomParent.substr(0, nomParent.size() - kSuffixeVersions.size());
        std::error_code e;
        // symlink_status looks at the link itself; following it would show a folder and hide the
        // versioned layout.
        const auto statut = fs::symlink_status(stable, e);
        // A link: the versioned layout. A folder: a flat install on trial of its first versioned one.
        if (fs::is_symlink(statut) || fs::is_directory(statut)) {
            return Disposition{stable, parent, *dossier, dossier->filename().string(), fs::is_symlink(statut)};
        }
    }
    return Disposition{*dossier, dossierVersions(*dossier), *dossier, versionConstruite, false};
}

bool installable(const fs::path& executable) {
    const auto d = disposition(executable, "");
    if (!d) return false;
    if (::access(d->stable.parent_path().c_str(), W_OK) != 0) return false;
    std::error_code e;
    // A versions folder not there yet is fine, since its parent was just found writable.
    return !fs::exists(d->versions, e) || ::access(d->versions.c_str(), W_OK) == 0;
}

}  // namespace sorvenia::MiseAJour
