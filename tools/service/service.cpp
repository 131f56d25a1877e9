/*
 * Decides every answer of the test service without touching the network. `repondre` serves the
 * public routes, while `controler` changes the state behind them: mode, profile, manifest overlay,
 * signature kind, pending redirections and accepted tokens. A public request meets the silent mode
 * first, then a pending redirection, then its route, and passes through `noter` on the way out.
 * Under /api/ the token is checked before the mode has its say. The members are shared without a
 * lock, so calls must not overlap.
 */
#include "service.hpp"

#include <fstream>
#include <sstream>

#include <gio/gio.h>
#include <nettle/eddsa.h>
#include <nlohmann/json.hpp>

#include "pages.hpp"

namespace sorvenia::outil {

namespace {

using json = nlohmann::json;

Reponse jsonReponse(int statut, const json& valeur) {
    return Reponse{statut, "application/json", valeur.dump(), false};
}

Reponse texte(int statut, std::string corps, std::string type = "text/plain; charset=utf-8") {
    return Reponse{statut, std::move(type), std::move(corps), false};
}

// Compares without stopping at the first difference, so timing tells nothing of a token.
bool egauxConstant(const std::string& a, const std::string& b) {
    // This also keeps b[i] in range below. Tokens from `nouveauJeton` all have 48 characters.
    if (a.size() != b.size()) return false;
    unsigned char diff = 0;
    // XOR is zero only for equal bytes, and OR keeps any bit once set: 'a' against 'c' gives 2, so
    // diff stays nonzero to the end.
    for (std::size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

// An archive name is a plain file name of the folder: no separator, no hidden or parent entry.
bool nomSur(const std::string& nom) {
    // The emptiness test must come first, as front() is undefined on an empty string. Looking at
    // the first character alone covers both ".." and ".cache".
    return !nom.empty() && nom.front() != '.' && nom.find('/') == std::string::npos &&
           nom.find('\\') == std::string::npos;
}

std::optional<std::string> lireFichier(const std::filesystem::path& chemin) {
    std::error_code ec;
    // The error_code overload turns a missing or unreachable path into false instead of an
    // exception. Folders are refused here too, since opening one as a stream can succeed on Linux.
    if (!std::filesystem::is_regular_file(chemin, ec)) return std::nullopt;
    std::ifstream f(chemin, std::ios::binary);
    if (!f) return std::nullopt;
    std::ostringstream o;
    // An empty file sets the fail bit on `o`, but str() still gives "", so the caller sees an
    // empty file and not a missing one.
    o << f.rdbuf();
    return o.str();
}

// Text that isn't JSON, or has no numeric date, counts as date 0. That matters because the control
// channel can store any text as the profile, and a later PUT must still be comparable with it.
std::int64_t dateDe(const std::string& texteProfil) {
    const json p = json::parse(texteProfil, nullptr, false);
    if (p.is_object() && p.contains("date") && p["date"].is_number()) return p["date"].get<std::int64_t>();
    return 0;
}

}  // namespace

CleTest::CleTest(std::string n) : nom(std::move(n)) {
    std::ifstream alea("/dev/urandom", std::ios::binary);
    alea.read(reinterpret_cast<char*>(privee), sizeof privee);
    // A short read sets the fail bit, so no key is ever built on partly filled bytes.
    if (!alea) throw std::runtime_error("no random source");
    ed25519_sha512_public_key(publique, privee);
}

std::string CleTest::publiqueBase64() const {
    gchar* b = g_base64_encode(publique, sizeof publique);
    std::string s = b;
    g_free(b);
    return s;
}

// Signs the bytes exactly as given, so a verifier needs the same string, not a reformatted copy.
// The 64-byte signature becomes 88 base64 characters.
std::string CleTest::signer(const std::string& octets) const {
    unsigned char signature[ED25519_SIGNATURE_SIZE];
    ed25519_sha512_sign(publique, privee, octets.size(), reinterpret_cast<const unsigned char*>(octets.data()),
                        signature);
    // GLib allocates the text, so it is copied into the string and then released with g_free.
    gchar* b = g_base64_encode(signature, sizeof signature);
    std::string s = b;
    g_free(b);
    return s;
}

std::string nouveauJeton() {
    std::ifstream alea("/dev/urandom", std::ios::binary);
    unsigned char octets[24] = {};
    alea.read(reinterpret_cast<char*>(octets), sizeof octets);
    if (!alea) throw std::runtime_error("no random source");
    static const char* chiffres = "0123456789abcdef";
    std::string jeton;
    // Each byte gives two digits, high half first: 0x3f becomes "3f", and 24 bytes make 48
    // characters.
    for (unsigned char o : octets) {
        jeton += chiffres[o >> 4];
        jeton += chiffres[o & 15];
    }
    return jeton;
}

Service::Service(std::filesystem::path archives, std::string relais)
    : archives_(std::move(archives)), relais_(std::move(relais)) {}

void Service::accepter(std::string jeton) {
    // An empty entry would make a bare "Bearer " header pass `autorise`.
    if (!jeton.empty()) jetons_.push_back(std::move(jeton));
}

// Only reports the delay; the caller has to do the waiting.
std::chrono::milliseconds Service::retard() const {
    return mode_ == Mode::Lent ? retard_ : std::chrono::milliseconds{0};
}

bool Service::autorise(const std::string& autorisation) const {
    static const std::string prefixe = "Bearer ";
    if (autorisation.rfind(prefixe, 0) != 0) return false;
    const std::string jeton = autorisation.substr(prefixe.size());
    bool ok = false;
    // `|=` doesn't short-circuit, so every token is compared even after a match.
    for (const std::string& j : jetons_) ok |= egauxConstant(j, jeton);
    return ok;
}

// Adds one line to each list per request, so the same index in both describes the same request.
// Calls to `controler` don't pass here and leave no trace.
Reponse Service::noter(const Requete& r, Reponse reponse) {
    // Method, path and outcome only: never a header, so never a token.
    journal_.push_back(r.methode + " " + r.chemin + " " + (reponse.rien ? "-" : std::to_string(reponse.statut)));
    // Whether a token came, never which.
    entetes_.push_back(r.methode + " " + r.chemin + " autorisation=" + (r.autorisation.empty() ? "non" : "oui") +
                       " type=" + (r.typeContenu.empty() ? "-" : r.typeContenu));
    return reponse;
}

Reponse Service::repondre(const Requete& r) {
    // Tested before the redirections, so a silent request doesn't use one up.
    if (mode_ == Mode::Rien) return noter(r, Reponse{0, "", "", true});
    // Matches on the path whatever the method, and the oldest entry for a path goes first. As this
    // precedes the routes, even an /api/ path is redirected without a token check.
    for (auto it = redirections_.begin(); it != redirections_.end(); ++it) {
        if (it->first != r.chemin) continue;
        Reponse renvoi = texte(302, "ailleurs");
        renvoi.emplacement = it->second;
        // The target is copied before this, and the loop is left right after, because erasing
        // invalidates `it`.
        redirections_.erase(it);
        return noter(r, renvoi);
    }
    if (r.chemin == "/robots.txt" && r.methode == "GET")
        return noter(r, texte(200, "User-agent: *\nDisallow: /api/\n"));
    if (r.chemin == "/compte" && r.methode == "GET")
        return noter(r, texte(200, pageCompte(), "text/html; charset=utf-8"));
    if (r.chemin == "/compte/connexion" && r.methode == "POST") {
        const json demande = json::parse(r.corps, nullptr, false);
        // contains() must come before the lookup: operator[] on a const object requires the key to
        // exist. Any two non-empty strings are then accepted as a login.
        const auto champ = [&](const char* nom) {
            return demande.is_object() && demande.contains(nom) && demande[nom].is_string() &&
                   !demande[nom].get<std::string>().empty();
        };
        if (!champ("identifiant") || !champ("motDePasse"))
            return noter(r, jsonReponse(400, {{"error", "Identifiant ou mot de passe manquant."}}));
        std::string jeton = nouveauJeton();
        // Registered before the reply is built, so the client can use the token at once.
        accepter(jeton);
        return noter(r, jsonReponse(200, {{"jeton", jeton}}));
    }
    if (r.chemin.rfind("/api/", 0) == 0) return noter(r, api(r));
    if (r.chemin.rfind("/telechargement/", 0) == 0 && r.methode == "GET") return noter(r, telechargement(r));
    return noter(r, texte(404, "absent"));
}

Reponse Service::api(const Requete& r) {
    if (!autorise(r.autorisation)) return jsonReponse(401, {{"error", "Jeton absent ou expiré."}});
    // Normal, Lent and SansPort go on to the routes; Rien was already handled in `repondre`.
    switch (mode_) {
        case Mode::Refuse401: return jsonReponse(401, {{"error", "Jeton expiré."}});
        case Mode::Refuse403: return jsonReponse(403, {{"error", "Ton abonnement ne comprend pas le VPN."}});
        case Mode::Erreur500: return texte(500, "erreur interne");
        default: break;
    }
    if (r.chemin == "/api/vpn" && r.methode == "POST") {
        if (mode_ == Mode::SansPort) {
            // Same scheme and host, the port left out.
            const auto fin = relais_.find(':', relais_.find("://") + 3);
            return jsonReponse(200, {{"relais", relais_.substr(0, fin)}});
        }
        return jsonReponse(200, {{"relais", relais_}});
    }
    if (r.chemin == "/api/navigateur/profil") return profil(r);
    return jsonReponse(404, {{"error", "Chemin inconnu."}});
}

Reponse Service::profil(const Requete& r) {
    if (r.methode == "GET") return Reponse{200, "application/json", profil_, false};
    if (r.methode != "PUT") return jsonReponse(405, {{"error", "Méthode refusée."}});
    const json envoi = json::parse(r.corps, nullptr, false);
    // A discarded parse isn't an object, so bad JSON also ends in the 400.
    if (!envoi.is_object() || !envoi.contains("date") || !envoi["date"].is_number_integer() ||
        !envoi.contains("donnees") || !envoi["donnees"].is_object())
        return jsonReponse(400, {{"error", "Profil illisible."}});
    const std::int64_t date = envoi["date"].get<std::int64_t>();
    // Only a strictly newer stored profile wins: with 20 stored, sending 19 gives 409, while
    // sending 20 again replaces it.
    if (dateDe(profil_) > date) return jsonReponse(409, {{"error", "Le service a un profil plus récent."}});
    // Rebuilt from the two checked fields, so any other key sent is dropped.
    profil_ = json{{"date", date}, {"donnees", envoi["donnees"]}}.dump();
    return jsonReponse(200, json::object());
}

Reponse Service::telechargement(const Requete& r) {
    const std::string nom = r.chemin.substr(std::string("/telechargement/").size());
    // The two manifest names are caught before the folder is read, so they are generated even if a
    // file of that name exists there.
    if (nom == "navigateur-linux.json") return manifeste(r, "linux");
    if (nom == "navigateur-mac.json") return manifeste(r, "mac");
    if (!nomSur(nom)) return texte(404, "absent");
    const auto octets = lireFichier(archives_ / nom);
    if (!octets) return texte(404, "absent");
    return Reponse{200, "application/zip", *octets, false};
}

Reponse Service::manifeste(const Requete& r, const std::string& systeme) {
    const std::string nom = "navigateur-" + systeme + ".zip";
    // The archive is read and hashed on each request, so a replaced zip is described correctly
    // without a restart.
    const auto octets = lireFichier(archives_ / nom);
    if (!octets) return texte(404, "absent");
    gchar* empreinte = g_compute_checksum_for_data(
        G_CHECKSUM_SHA256, reinterpret_cast<const guchar*>(octets->data()), octets->size());
    // Valid for a day from now, written the way the signing script writes it.
    GDateTime* demain = g_date_time_new_now_utc();
    // A GDateTime is immutable, so this makes a second object and both need an unref.
    GDateTime* expire = g_date_time_add_days(demain, 1);
    gchar* date = g_date_time_format(expire, "%Y-%m-%dT%H:%M:%SZ");
    json m = {{"version", version_},
              {"systeme", systeme},
              {"url", "https://" + r.hote + "/telechargement/" + nom},
              {"sha256", empreinte},
              {"taille", octets->size()},
              {"expire", date}};
    // The JSON value holds its own copies of `date` and `empreinte`, so they can be released here.
    g_free(date);
    g_date_time_unref(expire);
    g_date_time_unref(demain);
    g_free(empreinte);
    // Merge patch rules apply: {"taille": 1} replaces the size, and {"expire": null} removes the
    // key. The parse can't fail, as `controler` stores only a dumped object.
    m.merge_patch(json::parse(surManifeste_));
    // Serialised once: this same string is signed and then sent as a JSON string, so the client
    // can check the signature over identical bytes.
    const std::string manifeste = m.dump();
    if (signature_ == Signature::Absente) return Reponse{200, "application/json", manifeste, false};
    const CleTest& cle = signature_ == Signature::Inconnue ? inconnue_ : cle_;
    std::string signature = cle.signer(manifeste);
    // One bit changed in the first byte still reads as base64.
    if (signature_ == Signature::Fausse) signature[0] = signature[0] == 'A' ? 'B' : 'A';
    return jsonReponse(200, {{"manifeste", manifeste}, {"cle", cle.nom}, {"signature", signature}});
}

// An unknown word or malformed body answers 400 and leaves the state as it was.
Reponse Service::controler(const Requete& r) {
    if (r.chemin == "/mode" && r.methode == "POST") {
        std::istringstream mots(r.corps);
        std::string nom;
        long ms = 0;
        // A missing number leaves ms at 0, so "lent" waits 3000 ms and "lent 500" waits 500.
        mots >> nom >> ms;
        static const std::vector<std::pair<std::string, Mode>> modes = {
            {"normal", Mode::Normal}, {"401", Mode::Refuse401}, {"403", Mode::Refuse403},
            {"500", Mode::Erreur500}, {"rien", Mode::Rien},     {"lent", Mode::Lent},
            {"sans-port", Mode::SansPort}};
        for (const auto& [n, m] : modes) {
            if (n == nom) {
                mode_ = m;
                retard_ = std::chrono::milliseconds(ms > 0 ? ms : 3000);
                return texte(200, "ok");
            }
        }
        return texte(400, "mode inconnu");
    }
    if (r.chemin == "/relais" && r.methode == "POST") {
        relais_ = r.corps;
        return texte(200, "ok");
    }
    if (r.chemin == "/profil" && r.methode == "GET") return Reponse{200, "application/json", profil_, false};
    if (r.chemin == "/profil" && r.methode == "PUT") {
        // Taken as is, malformed included: tests use it to feed the browser bad profiles.
        profil_ = r.corps;
        return texte(200, "ok");
    }
    if (r.chemin == "/manifeste" && r.methode == "POST") {
        const json sur = json::parse(r.corps, nullptr, false);
        if (!sur.is_object()) return texte(400, "objet JSON attendu");
        // Replaces the previous overlay rather than adding to it, so posting {} restores the plain
        // manifest.
        surManifeste_ = sur.dump();
        return texte(200, "ok");
    }
    if (r.chemin == "/signature" && r.methode == "POST") {
        static const std::vector<std::pair<std::string, Signature>> facons = {
            {"normale", Signature::Normale}, {"absente", Signature::Absente},
            {"fausse", Signature::Fausse}, {"inconnue", Signature::Inconnue}};
        for (const auto& [n, f] : facons) {
            // The whole body must match, unlike /mode, which reads words and ignores surrounding
            // spaces or a final newline.
            if (n == r.corps) {
                signature_ = f;
                return texte(200, "ok");
            }
        }
        return texte(400, "signature inconnue");
    }
    if (r.chemin == "/redirection" && r.methode == "POST") {
        // Splits at the first space only, so any later space stays in the target.
        const auto espace = r.corps.find(' ');
        if (espace == std::string::npos) return texte(400, "CHEMIN CIBLE attendu");
        redirections_.emplace_back(r.corps.substr(0, espace), r.corps.substr(espace + 1));
        return texte(200, "ok");
    }
    if (r.chemin == "/revoquer" && r.methode == "POST") {
        // Drops the tokens given through `accepter` as well as those issued by a login.
        jetons_.clear();
        return texte(200, "ok");
    }
    if (r.chemin == "/journal" && r.methode == "GET") {
        std::string tout;
        // Oldest first; reading doesn't clear the list.
        for (const std::string& ligne : journal_) tout += ligne + "\n";
        return texte(200, tout);
    }
    if (r.chemin == "/entetes" && r.methode == "GET") {
        std::string tout;
        for (const std::string& ligne : entetes_) tout += ligne + "\n";
        return texte(200, tout);
    }
    return texte(404, "absent");
}

}  // namespace sorvenia::outil
