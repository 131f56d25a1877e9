#include "history/historique.hpp"

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <optional>
#include <string_view>
#include <system_error>
#include <unordered_map>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <glib.h>

#include "history/texte.hpp"
#include "history/url.hpp"
#include "settings/fichier_atomique.hpp"
#include "settings/json_sur.hpp"

namespace sorvenia {
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

std::int64_t maintenantSysteme() {
    const std::chrono::duration<double> secondes =
        std::chrono::system_clock::now().time_since_epoch();
    return static_cast<std::int64_t>(secondes.count() * 1000.0);
}

std::optional<Historique::Entree> decoder(std::string_view ligne) {
    const json objet = json::parse(ligne.begin(), ligne.end(), nullptr, /*allow_exceptions=*/false);
    if (!objet.is_object()) return std::nullopt;
    const auto t = objet.find("t");
    const auto u = objet.find("u");
    const auto ti = objet.find("ti");
    if (t == objet.end() || u == objet.end() || ti == objet.end()) return std::nullopt;
    if (!t->is_number_integer() || !u->is_string() || !ti->is_string()) return std::nullopt;
    if (t->is_number_unsigned() &&
        t->get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)) {
        return std::nullopt;
    }
    // A visit without an address would make a suggestion row that leads nowhere.
    const auto& adresse = u->get_ref<const std::string&>();
    if (adresse.empty()) return std::nullopt;
    return Historique::Entree{t->get<std::int64_t>(), adresse, ti->get<std::string>()};
}

std::string encoder(const Historique::Entree& e) {
    return versTexte(json{{"t", e.t}, {"u", e.u}, {"ti", e.ti}});
}

// The host that the prefix word is compared with: the URL's host without any "www.", or the
// whole address when it has none.
std::string hotePourBonus(const std::string& adresse) {
    std::string hote = adresse;
    if (GUri* uri = g_uri_parse(adresse.c_str(), G_URI_FLAGS_NONE, nullptr)) {
        const char* h = g_uri_get_host(uri);
        if (h && *h) hote = h;
        g_uri_unref(uri);
    }
    for (std::size_t i; (i = hote.find("www.")) != std::string::npos;) hote.erase(i, 4);
    return hote;
}

// An address's host with its port, lower case, and its root ("https://h:8080/").
std::optional<std::pair<std::string, std::string>> hoteEtRacine(const std::string& adresse) {
    GUri* uri = g_uri_parse(adresse.c_str(), G_URI_FLAGS_NONE, nullptr);
    if (!uri) return std::nullopt;
    std::optional<std::pair<std::string, std::string>> resultat;
    const char* h = g_uri_get_host(uri);
    if (h && *h) {
        std::string hote = h;
        for (char& c : hote) c = static_cast<char>(g_ascii_tolower(c));
        if (hote.find(':') != std::string::npos) hote = "[" + hote + "]";  // IPv6
        if (const int port = g_uri_get_port(uri); port > 0) hote += ":" + std::to_string(port);
        resultat.emplace(hote, std::string(g_uri_get_scheme(uri)) + "://" + hote + "/");
    }
    g_uri_unref(uri);
    return resultat;
}

// Appends one line to an existing file. False when the file cannot be opened (missing).
// A file left without its final line feed (a write cut short) gets one first, so the torn
// line does not swallow the new one.
bool ajouterLigne(const fs::path& fichier, std::string ligne) {
    const int fd = ::open(fichier.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat etat {};
    if (::fstat(fd, &etat) == 0 && etat.st_size > 0) {
        char dernier = '\n';
        const int lecture = ::open(fichier.c_str(), O_RDONLY | O_CLOEXEC);
        if (lecture >= 0) {
            if (::pread(lecture, &dernier, 1, etat.st_size - 1) == 1 && dernier != '\n') {
                ligne.insert(ligne.begin(), '\n');
            }
            ::close(lecture);
        }
    }
    std::string_view reste = ligne;
    while (!reste.empty()) {
        const ssize_t n = ::write(fd, reste.data(), reste.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        reste.remove_prefix(static_cast<std::size_t>(n));
    }
    ::close(fd);
    return true;
}

}  // namespace

struct Historique::Etat {
    // One visit in memory with what the searches need precomputed.
    struct Ligne {
        Historique::Entree e;
        std::string cle;        // lower-cased "title address"
        std::uint32_t adresse;  // index of the interned address
        std::uint64_t numero;   // `Historique::Page::numeros`: increasing along the list
    };

    bool charge = false;
    std::uint64_t prochain = 1;  // never reset, so numbers given out stay meaningful
    std::vector<Ligne> lignes;
    // Every distinct address seen, interned so suggestions group visits without hashing.
    std::unordered_map<std::string, std::uint32_t> index;
    std::vector<std::optional<std::string>> hotes;  // by address index, computed when needed
    std::optional<std::vector<Historique::Hote>> parHote;  // `Historique::hotes`, until a change

    void vider() {
        lignes.clear();
        index.clear();
        hotes.clear();
        parHote.reset();
    }

    std::uint32_t interner(const std::string& u) {
        const auto [it, nouveau] = index.try_emplace(u, static_cast<std::uint32_t>(hotes.size()));
        if (nouveau) hotes.emplace_back();
        return it->second;
    }

    void pousser(Historique::Entree e) {
        std::string cle = Texte::minuscules(e.ti + " " + e.u);
        const std::uint32_t id = interner(e.u);
        lignes.push_back(Ligne{std::move(e), std::move(cle), id, prochain++});
        parHote.reset();
    }

    // After lines were dropped, forget the addresses no longer used.
    void reindexer() {
        index.clear();
        hotes.clear();
        parHote.reset();
        for (auto& ligne : lignes) ligne.adresse = interner(ligne.e.u);
    }

    const std::string& hote(std::uint32_t id, const std::string& u) {
        auto& h = hotes[id];
        if (!h) h = hotePourBonus(u);
        return *h;
    }
};

Historique::Historique(fs::path fichier, std::function<std::int64_t()> maintenantMs)
    : fichier_(std::move(fichier)), maintenantMs_(std::move(maintenantMs)), etat_(std::make_unique<Etat>()) {}

Historique::~Historique() = default;

Historique::Etat& Historique::tout() {
    Etat& etat = *etat_;
    if (etat.charge) return etat;

    etat.charge = true;
    // Lines that do not decode (including ill-formed UTF-8) are skipped one by one; the rest
    // of the history stays usable.
    if (const auto octets = lireTout(fichier_)) {
        const std::string_view texte = *octets;
        const auto n = static_cast<std::size_t>(std::count(texte.begin(), texte.end(), '\n')) + 1;
        etat.lignes.reserve(n);
        etat.index.reserve(n);
        etat.hotes.reserve(n);
        std::size_t debut = 0;
        while (debut < texte.size()) {
            std::size_t fin = texte.find('\n', debut);
            if (fin == std::string_view::npos) fin = texte.size();
            if (fin > debut) {
                if (auto entree = decoder(texte.substr(debut, fin - debut))) {
                    etat.pousser(std::move(*entree));
                }
            }
            debut = fin + 1;
        }
    }
    return etat;
}

void Historique::reecrire() {
    std::string texte;
    for (const auto& ligne : etat_->lignes) {
        texte += encoder(ligne.e);
        texte += '\n';
    }
    if (texte.empty()) texte = "\n";
    ecrireAtomique(fichier_, texte);
}

void Historique::ajouter(const std::string& u, const std::string& ti) {
    if (!u.starts_with("http://") && !u.starts_with("https://")) return;
    // Held in memory as the file will hold it, so that what the pages send back (to forget a
    // visit) matches.
    // Never a user name or password on disk; a title that only repeats the address loses them too.
    std::string adresse = Texte::utf8Valide(Url::sansIdentifiants(u));
    Etat& etat = tout();
    if (!etat.lignes.empty() && etat.lignes.back().e.u == adresse) return;

    const std::int64_t t = maintenantMs_ ? maintenantMs_() : maintenantSysteme();
    const std::string titre = ti == u ? adresse : ti;
    Entree entree{t, std::move(adresse), Texte::utf8Valide(Texte::couper(titre, kTitreMax))};
    const std::size_t avant = etat.lignes.size();
    const std::string ligne = encoder(entree) + "\n";
    etat.pousser(std::move(entree));

    if (avant < kPlafond) {
        if (!ajouterLigne(fichier_, ligne)) ecrireAtomique(fichier_, ligne);
        return;
    }
    etat.lignes.erase(etat.lignes.begin(),
                      etat.lignes.end() - static_cast<std::ptrdiff_t>(kGardees));
    etat.reindexer();
    reecrire();
}

std::vector<Historique::Entree> Historique::chercher(const std::string& q, std::size_t limite) {
    const Etat& etat = tout();
    const auto mots = Texte::mots(q);
    std::vector<Entree> resultat;
    for (auto it = etat.lignes.rbegin(); it != etat.lignes.rend() && resultat.size() < limite; ++it) {
        if (Texte::correspond(it->cle, mots)) resultat.push_back(it->e);
    }
    return resultat;
}

Historique::Page Historique::page(const std::string& q, std::optional<std::uint64_t> avant, std::size_t nombre) {
    const Etat& etat = tout();
    const auto mots = Texte::mots(q);
    auto fin = etat.lignes.end();
    if (avant) {
        fin = std::lower_bound(etat.lignes.begin(), etat.lignes.end(), *avant,
                               [](const Etat::Ligne& l, std::uint64_t n) { return l.numero < n; });
    }
    Page resultat;
    for (auto it = std::make_reverse_iterator(fin); it != etat.lignes.rend(); ++it) {
        if (!Texte::correspond(it->cle, mots)) continue;
        if (resultat.entrees.size() >= nombre) {
            // One more match than asked: there is a next page, from the last one given.
            if (!resultat.numeros.empty()) resultat.suite = resultat.numeros.back();
            break;
        }
        resultat.entrees.push_back(it->e);
        resultat.numeros.push_back(it->numero);
    }
    return resultat;
}

json Historique::chercherJson(const std::string& q, std::size_t limite) {
    json liste = json::array();
    for (auto& e : chercher(q, limite)) {
        liste.push_back(json{{"t", e.t}, {"u", std::move(e.u)}, {"ti", std::move(e.ti)}});
    }
    return liste;
}

std::vector<Historique::Entree> Historique::suggerer(const std::string& texte, std::size_t nombre) {
    const auto mots = Texte::mots(texte);
    if (mots.empty() || nombre == 0) return {};
    Etat& etat = tout();
    const std::string& prefixe = mots.front();

    struct Groupe {
        const Etat::Ligne* representant = nullptr;
        std::uint32_t visites = 0;
        double score = 0;
    };
    // Groups in order of first matching visit: the order ties are ranked in.
    constexpr std::uint32_t kAucun = UINT32_MAX;
    std::vector<std::uint32_t> rang(etat.hotes.size(), kAucun);
    std::vector<Groupe> groupes;
    for (const auto& ligne : etat.lignes) {
        if (!Texte::correspond(ligne.cle, mots)) continue;
        std::uint32_t& r = rang[ligne.adresse];
        if (r == kAucun) {
            r = static_cast<std::uint32_t>(groupes.size());
            groupes.emplace_back();
        }
        groupes[r].representant = &ligne;
        ++groupes[r].visites;
    }
    for (auto& g : groupes) {
        const Etat::Ligne& l = *g.representant;
        const double recence = static_cast<double>(l.e.t) / 1e11;
        const double frequence = 10.0 * std::min<std::uint32_t>(g.visites, 50);
        const double bonus = etat.hote(l.adresse, l.e.u).starts_with(prefixe) ? 1000.0 : 0.0;
        g.score = recence + (frequence + bonus);
    }

    // Only the first `nombre` are needed, ranked stably through the group order. Selecting
    // them first is linear: a heap-based partial sort degrades when, as here, the groups come
    // oldest first and each new one beats the ones kept so far.
    std::vector<std::uint32_t> ordre(groupes.size());
    for (std::uint32_t i = 0; i < ordre.size(); ++i) ordre[i] = i;
    const auto garde = std::min(nombre, ordre.size());
    const auto avant = [&](std::uint32_t a, std::uint32_t b) {
        if (groupes[a].score != groupes[b].score) return groupes[a].score > groupes[b].score;
        return a < b;
    };
    const auto fin = ordre.begin() + static_cast<std::ptrdiff_t>(garde);
    if (fin != ordre.end()) std::nth_element(ordre.begin(), fin, ordre.end(), avant);
    std::sort(ordre.begin(), fin, avant);
    std::vector<Entree> resultat;
    resultat.reserve(garde);
    for (std::size_t i = 0; i < garde; ++i) resultat.push_back(groupes[ordre[i]].representant->e);
    return resultat;
}

void Historique::oublier(std::int64_t t, const std::string& u) {
    Etat& etat = tout();
    const auto avant = etat.lignes.size();
    std::erase_if(etat.lignes, [&](const Etat::Ligne& l) { return l.e.t == t && l.e.u == u; });
    if (etat.lignes.size() == avant) return;
    etat.parHote.reset();
    reecrire();
}

void Historique::oublier(const std::string& u) {
    Etat& etat = tout();
    const auto avant = etat.lignes.size();
    std::erase_if(etat.lignes, [&](const Etat::Ligne& l) { return l.e.u == u; });
    if (etat.lignes.size() == avant) return;
    etat.parHote.reset();
    reecrire();
}

void Historique::oublierSite(const std::string& u) {
    const std::string site = Url::site(u);
    if (site.empty()) return;
    Etat& etat = tout();
    // Each address compared once, however often it was visited.
    std::vector<signed char> duSite(etat.hotes.size(), -1);
    const auto avant = etat.lignes.size();
    std::erase_if(etat.lignes, [&](const Etat::Ligne& l) {
        signed char& d = duSite[l.adresse];
        if (d < 0) d = Url::site(l.e.u) == site ? 1 : 0;
        return d == 1;
    });
    if (etat.lignes.size() == avant) return;
    etat.reindexer();  // nothing of the site stays, not even its addresses in the index
    reecrire();
}

void Historique::oublierDepuis(std::int64_t depuisMs) {
    Etat& etat = tout();
    const auto avant = etat.lignes.size();
    std::erase_if(etat.lignes, [&](const Etat::Ligne& l) { return l.e.t >= depuisMs; });
    if (etat.lignes.size() == avant) return;
    etat.parHote.reset();
    reecrire();
}

const std::vector<Historique::Hote>& Historique::hotes() {
    Etat& etat = tout();
    if (etat.parHote) return *etat.parHote;
    // Each address parsed once, however often it was visited.
    std::vector<std::optional<std::pair<std::string, std::string>>> deAdresse(etat.hotes.size());
    std::vector<bool> vue(etat.hotes.size(), false);
    std::unordered_map<std::string, std::size_t> rang;
    std::vector<Hote> liste;
    for (const auto& ligne : etat.lignes) {
        auto& h = deAdresse[ligne.adresse];
        if (!vue[ligne.adresse]) {
            vue[ligne.adresse] = true;
            h = hoteEtRacine(ligne.e.u);
        }
        if (!h) continue;
        const auto [it, nouveau] = rang.try_emplace(h->first, liste.size());
        if (nouveau) liste.push_back(Hote{h->first, {}, 0, 0});
        Hote& hote = liste[it->second];
        ++hote.visites;
        if (ligne.e.t >= hote.derniere) {  // oldest first: the later line wins ties
            hote.derniere = ligne.e.t;
            hote.adresse = h->second;
        }
    }
    std::stable_sort(liste.begin(), liste.end(), [](const Hote& a, const Hote& b) {
        if (a.visites != b.visites) return a.visites > b.visites;
        return a.derniere > b.derniere;
    });
    return etat.parHote.emplace(std::move(liste));
}

void Historique::effacer() {
    // Present and empty from now on: the file is not read again.
    etat_->vider();
    etat_->charge = true;
    std::error_code erreur;
    fs::remove(fichier_, erreur);
}

void Historique::precharger() {
    tout();
}

}  // namespace sorvenia
