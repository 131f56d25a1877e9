/*
 * Checks a signed update manifest step by step and hands it back only when the checks have held;
 * otherwise the answer carries a reason. The envelope is opened first, then the key is looked up
 * and the signature checked, and only after that is the inner text parsed, its fields and address
 * tested, its expiry compared with the time given and its version with the installed one. The
 * address checks compare parsed parts with those of the service's base and can also be called on
 * their own.
 */
#include "update/manifeste.hpp"

#include <glib.h>
#include <nlohmann/json.hpp>

#include "update/version.hpp"

namespace sorvenia::MiseAJour {
namespace {

constexpr std::string_view kDossier = "/telechargement/";

struct Adresse {
    std::string schema, hote, chemin;
    int port = -1;
    bool requete = false, fragment = false, utilisateur = false;
};

std::optional<Adresse> analyser(std::string_view texte) {
    // Parsed as sent: escapes stay as they are, so "%2e" cannot turn into a dot after the check.
    GUri* uri = g_uri_parse(std::string(texte).c_str(), G_URI_FLAGS_ENCODED, nullptr);
    if (!uri) return std::nullopt;
    Adresse a;
    a.schema = g_uri_get_scheme(uri) ? g_uri_get_scheme(uri) : "";
    a.hote = g_uri_get_host(uri) ? g_uri_get_host(uri) : "";
    a.chemin = g_uri_get_path(uri) ? g_uri_get_path(uri) : "";
    a.port = g_uri_get_port(uri);
    // The default port is filled in so that a host with ":443" and one without compare equal.
    if (a.port == -1 && a.schema == "https") a.port = 443;
    a.requete = g_uri_get_query(uri) != nullptr;
    a.fragment = g_uri_get_fragment(uri) != nullptr;
    a.utilisateur = g_uri_get_userinfo(uri) != nullptr;
    g_uri_unref(uri);
    for (auto& c : a.schema) c = g_ascii_tolower(c);
    for (auto& c : a.hote) c = g_ascii_tolower(c);
    return a;
}

bool segmentsSurs(std::string_view chemin) {
    if (chemin.find_first_of("%\\") != std::string_view::npos) return false;
    std::size_t debut = 0;
    // The bound is inclusive so that the part after the last slash is looked at too: in "/a/.." it
    // starts at 3, of 5 characters, and is refused.
    while (debut <= chemin.size()) {
        const auto fin = std::min(chemin.find('/', debut), chemin.size());
        const auto segment = chemin.substr(debut, fin - debut);
        if (segment == "." || segment == "..") return false;
        debut = fin + 1;
    }
    return true;
}

}  // namespace

std::string adresseManifeste(std::string_view base) {
    return std::string(base) + std::string(kDossier) + "navigateur-linux.json";
}

bool dansTelechargements(std::string_view url, std::string_view base) {
    // Written out whole, as sent on the wire: a space, a control character (a NUL would also
    // hide the rest from the parser) or a raw non-ASCII byte is no address of ours.
    for (const unsigned char c : url) {
        if (c <= 0x20 || c >= 0x7f) return false;
    }
    const auto u = analyser(url);
    const auto b = analyser(base);
    if (!u || !b) return false;
    if (u->schema != "https" || b->schema != "https") return false;
    if (u->hote.empty() || u->hote != b->hote || u->port != b->port) return false;
    if (u->requete || u->fragment || u->utilisateur) return false;
    // A base path "/x/" gives the prefix "/x/telechargement/". Its final slash keeps out a sibling
    // such as "/x/telechargement2/", and the length test below refuses the folder itself.
    std::string prefixe = b->chemin;
    while (!prefixe.empty() && prefixe.back() == '/') prefixe.pop_back();
    prefixe += kDossier;
    if (u->chemin.size() <= prefixe.size() || u->chemin.compare(0, prefixe.size(), prefixe) != 0) return false;
    // The parser drops "." and ".." segments; the path as written must not have had any.
    const auto autorite = url.find("://");
    const auto brut = autorite == std::string_view::npos ? autorite : url.find('/', autorite + 3);
    return brut != std::string_view::npos && segmentsSurs(url.substr(brut));
}

bool memeOrigine(std::string_view cible, std::string_view base) {
    for (const unsigned char c : cible) {
        if (c <= 0x20 || c >= 0x7f) return false;
    }
    const auto u = analyser(cible);
    const auto b = analyser(base);
    if (!u || !b || u->utilisateur) return false;
    // analyser fills in only the https port, so plain http gets its 80 here; unlike a download, a
    // redirection may match an http base.
    const auto port = [](const Adresse& a) { return a.port == -1 && a.schema == "http" ? 80 : a.port; };
    return !u->hote.empty() && u->schema == b->schema && u->hote == b->hote && port(*u) == port(*b);
}

Lecture lireManifeste(std::string_view corps, std::string_view base, std::span<const CleSignature> cles,
                      std::int64_t maintenant, std::string_view installee) {
    // refus starts as illisible, so a refusal below that sets no reason of its own means that.
    Lecture lecture;
    // With exceptions off, broken JSON comes back as a discarded value, which is not an object.
    const auto enveloppe = nlohmann::json::parse(corps, nullptr, false);
    if (!enveloppe.is_object()) return lecture;
    // Points into the parsed object instead of copying, so the object must outlive the pointer;
    // null when the key is missing or its value is not a string.
    const auto chaine = [](const nlohmann::json& j, const char* cle) -> const std::string* {
        const auto it = j.find(cle);
        return it != j.end() && it->is_string() ? it->get_ptr<const std::string*>() : nullptr;
    };
    const std::string* signature = chaine(enveloppe, "signature");
    const std::string* texte = chaine(enveloppe, "manifeste");
    const std::string* nom = chaine(enveloppe, "cle");
    // A missing signature is told apart from one that is not a string, which stays illisible.
    if (!enveloppe.contains("signature")) {
        lecture.refus = Refus::nonSigne;
        return lecture;
    }
    if (!signature || !texte || !nom) return lecture;
    // Nothing of the manifest is read before its signature holds.
    const CleSignature* cle = trouverCle(cles, *nom);
    if (!cle) {
        lecture.refus = Refus::cleInconnue;
        return lecture;
    }
    if (!signatureValide(*cle, *texte, *signature)) {
        lecture.refus = Refus::signatureFausse;
        return lecture;
    }

    const auto json = nlohmann::json::parse(*texte, nullptr, false);
    if (!json.is_object()) return lecture;
    for (const char* champ : {"version", "systeme", "url", "sha256", "expire"}) {
        if (!chaine(json, champ)) return lecture;
    }
    const auto taille = json.find("taille");
    // A negative or fractional size is not unsigned, so the conversion below loses nothing.
    if (taille == json.end() || !taille->is_number_unsigned()) return lecture;
    Manifeste m{*chaine(json, "version"), *chaine(json, "url"), *chaine(json, "sha256"),
                taille->get<std::uint64_t>(), 0};
    if (*chaine(json, "systeme") != "linux" || m.taille == 0 || m.taille > kTailleMax) return lecture;
    if (!dansTelechargements(m.url, base)) return lecture;
    // A date written without a zone is read as UTC: the same instant on every machine.
    GTimeZone* utc = g_time_zone_new_utc();
    GDateTime* date = g_date_time_new_from_iso8601(chaine(json, "expire")->c_str(), utc);
    g_time_zone_unref(utc);
    if (!date) return lecture;
    m.expire = g_date_time_to_unix(date);
    g_date_time_unref(date);
    // The expiry second itself already counts as too late.
    if (maintenant >= m.expire) {
        lecture.refus = Refus::expire;
        return lecture;
    }
    // Asking again with the arguments swapped separates an older version from one that is equal or
    // does not compare.
    if (!plusRecente(m.version, installee)) {
        // An older signed manifest served again would take the user back to its flaws.
        lecture.refus = plusRecente(installee, m.version) ? Refus::plusAncienne : Refus::aJour;
        return lecture;
    }
    lecture.manifeste = std::move(m);
    return lecture;
}

}  // namespace sorvenia::MiseAJour
