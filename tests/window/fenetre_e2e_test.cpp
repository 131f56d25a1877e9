// A browser window on the real engine and a loopback server: an unloaded tab's web process
// goes, tabs playing sound or holding typed text stay loaded, pop-ups become tabs (one per
// click), visits reach the history, downloads land in Downloads, a page's alert waits for its
// dialog, cut to a readable length, without locking its window, and a window opened on
// several pages leaves none of their views behind once closed.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/logique/telechargements.hpp"
#include "platform/horloge_glib.hpp"
#include "support/banc_fenetres.hpp"
#include "support/processus_web.hpp"
#include "window/fenetre.hpp"
#include "app/entrees_x11.hpp"  // last: X macros

namespace sorvenia {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::processusWeb;

// The names given to the downloads still running, for the whole test binary.
ReservationsTelechargements& reservations() {
    static ReservationsTelechargements r;
    return r;
}

// A mono 16-bit WAV of a 440 Hz tone.
std::string wav(int secondes) {
    const std::uint32_t frequence = 8000;
    const std::uint32_t octets = frequence * 2 * static_cast<std::uint32_t>(secondes);
    std::string f;
    auto mot = [&f](std::uint32_t v, int n) {
        for (int i = 0; i < n; ++i) f.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    f += "RIFF";
    mot(36 + octets, 4);
    f += "WAVEfmt ";
    mot(16, 4);
    mot(1, 2);  // PCM
    mot(1, 2);  // mono
    mot(frequence, 4);
    mot(frequence * 2, 4);
    mot(2, 2);
    mot(16, 2);
    f += "data";
    mot(octets, 4);
    for (std::uint32_t i = 0; i < octets / 2; ++i) {
        const double t = static_cast<double>(i) / frequence;
        mot(static_cast<std::uint16_t>(static_cast<std::int16_t>(8000 * std::sin(2 * M_PI * 440 * t))), 2);
    }
    return f;
}

class FenetreE2e : public test::BancFenetres {
protected:
    FenetreE2e() {
        serveur_.page("/a.html", "text/html", "<title>Page A</title><p>A</p>");
        serveur_.page("/b.html", "text/html", "<title>Page B</title><p>B</p>");
        serveur_.page("/ouvre.html", "text/html",
                      "<title>Ouvre</title><a id=l style='position: fixed; top: 120px; left: 0; width: 200px; "
                      "height: 80px; display: block' href='/b.html' target=_blank>b</a>"
                      "<a id=d href='/archive.bin'>d</a>");
        // A button whose handler asks for two hundred windows, a link to a new window, and a
        // page that asks for windows as it loads.
        serveur_.page("/tempete.html", "text/html",
                      "<title>Tempete</title><style>#t, #l { position: fixed; left: 0; width: 200px; "
                      "height: 80px; display: block }</style>"
                      "<button id=t style='top: 0' onclick=\"for (let i = 0; i < 200; ++i) "
                      "window.open('/b.html')\">t</button>"
                      "<a id=l style='top: 120px' href='/b.html' target=_blank>b</a>");
        serveur_.page("/seul.html", "text/html",
                      "<title>Seul</title><script>for (let i = 0; i < 3; ++i) window.open('/b.html');"
                      "setTimeout(function () { window.open('/b.html'); document.title = 'fini'; }, 50)</script>");
        serveur_.page("/archive.bin", "application/octet-stream", std::string(4096, 'z'));
        serveur_.page("/alerte.html", "text/html",
                      "<title>avant</title><script>setTimeout(function () { alert('Coucou.'); "
                      "document.title = 'apres'; }, 10)</script>");
        serveur_.page("/bip.wav", "audio/wav", wav(60));
        serveur_.page("/son.html", "text/html", "<title>Son</title><audio id=a src='/bip.wav'></audio>");
        serveur_.page("/saisie.html", "text/html", "<title>Saisie</title><textarea id=t></textarea>");
        serveur_.page("/edition.html", "text/html", "<title>Edition</title><div id=e contenteditable>Brouillon</div>");
        // Text the page put there itself, and a page trying to pass for the browser's check.
        serveur_.page("/simple.html", "text/html",
                      "<title>Simple</title><textarea id=t>par défaut</textarea><input id=i>"
                      "<script>t.value = 'rempli par la page'; i.value = 'aussi';"
                      "window.sorvenia_saisie = function () { return true; };</script>");
        moteur();
    }

    Fenetre& fenetre(const std::vector<std::string>& adresses) {
        Services s = services();
        s.visite = [this](const std::string& u, const std::string& ti) { historique().ajouter(u, ti); };
        s.destination = [](const std::string& n) { return reservations().reserver(n); };
        return ouvrir(adresses, s);
    }
    static inline const std::string kAutresFichiers = "Cette page veut télécharger d'autres fichiers.";
    // A press on the bubble's button.
    static void autoriser(Fenetre& f) {
        const auto zone = f.bulle().zoneAction();
        f.bulle().pression(zone.milieuX(), zone.milieuY());
    }
    static bool charge(Onglet& o) { return o.vue && !o.charge && !o.url.empty() && o.titre != "Nouvel onglet"; }
};

TEST_F(FenetreE2e, DechargerLibereLeProcessusWeb) {
    // Two sites: each page has a web process of its own.
    auto& f = fenetre({serveur_.adresse("/a.html", "un.localhost"), serveur_.adresse("/b.html", "deux.localhost")});
    auto& a = *f.onglets().onglets()[0];
    auto& b = *f.onglets().onglets()[1];
    ASSERT_TRUE(attendre([&] { return charge(a) && charge(b); }));
    const int avant = processusWeb();
    ASSERT_GE(avant, 2);
    f.onglets().decharger(a);
    EXPECT_EQ(a.vue, nullptr);
    EXPECT_TRUE(attendre([&] { return processusWeb() < avant; }, 10s)) << avant << " processus";
    EXPECT_EQ(a.titre, "Page A");

    f.onglets().activer(a);  // shown again: loaded anew
    EXPECT_TRUE(attendre([&] { return charge(a) && a.vue->titre() == "Page A"; }));
}

// Hidden long enough, the plain page goes; the one playing a track and those holding
// typed text stay, and go at a later tick once the track is paused and the text sent.
TEST_F(FenetreE2e, DechargementEpargneLeSonEtLaSaisie) {
    test::EntreesX11 x;
    auto& f = fenetre({serveur_.adresse("/son.html")});
    auto& son = *f.onglets().onglets()[0];
    ASSERT_TRUE(attendre([&] { return charge(son); }));
    evaluer(*son.vue, "document.getElementById('a').play(); 0");
    ASSERT_TRUE(attendre([&] { return son.vue->joueDuSon(); })) << "no sound reported";

    auto& simple = f.onglets().ouvrir(serveur_.adresse("/simple.html"));
    ASSERT_TRUE(attendre([&] { return charge(simple); }));
    // Real key presses into a field, then into an editable area, each in its shown tab.
    x.focaliser(f);
    auto taper = [&](const std::string& page, const std::string& focaliser, const std::string& lire,
                     const std::string& attendu) -> Onglet& {
        auto& o = f.onglets().ouvrir(serveur_.adresse(page));
        EXPECT_TRUE(attendre([&] { return charge(o); }));
        evaluer(*o.vue, focaliser + "; 0");
        for (KeySym k : {XK_o, XK_u, XK_i}) x.taper({k});
        EXPECT_TRUE(attendre([&] { return evaluer(*o.vue, lire) == attendu; }))
            << page << ": " << evaluer(*o.vue, lire).value_or("-");
        return o;
    };
    auto& saisie = taper("/saisie.html", "document.getElementById('t').focus()",
                         "document.getElementById('t').value", "\"oui\"");
    auto& edition = taper("/edition.html",
                          "const e = document.getElementById('e'); e.focus(); getSelection().collapse(e, 1)",
                          "document.getElementById('e').textContent", "\"Brouillonoui\"");

    f.onglets().ouvrir(serveur_.adresse("/a.html"));
    for (Onglet* o : {&son, &simple, &saisie, &edition}) o->cacheDepuis = horlogeSysteme().maintenant() - 1h;
    f.onglets().entretien();
    EXPECT_TRUE(attendre([&] { return simple.decharge; }));
    EXPECT_TRUE(attendre([&] { return !saisie.question && !edition.question; }));  // answered
    EXPECT_EQ(f.onglets().decrire(), "0 1u 2 3 4*");

    // Still playing and still typed at the next tick.
    f.onglets().entretien();
    EXPECT_TRUE(attendre([&] { return !saisie.question && !edition.question; }));
    EXPECT_EQ(f.onglets().decrire(), "0 1u 2 3 4*");

    // The track paused, the messages sent (the pages put back what was there).
    evaluer(*son.vue, "document.getElementById('a').pause(); 0");
    evaluer(*saisie.vue, "document.getElementById('t').value = ''; 0");
    evaluer(*edition.vue, "document.getElementById('e').textContent = 'Brouillon'; 0");
    ASSERT_TRUE(attendre([&] { return !son.vue->joueDuSon(); }));
    f.onglets().entretien();
    EXPECT_TRUE(attendre([&] { return son.decharge && saisie.decharge && edition.decharge; }));
    EXPECT_EQ(f.onglets().decrire(), "0u 1u 2u 3u 4*");
}

TEST_F(FenetreE2e, VisiteEnregistreeEtPopupEnOnglet) {
    auto& f = fenetre({serveur_.adresse("/ouvre.html")});
    auto& o = *f.onglets().onglets()[0];
    ASSERT_TRUE(attendre([&] { return charge(o); }));
    ASSERT_TRUE(attendre([&] { return !historique().chercher("").empty(); }, 5s));
    EXPECT_EQ(historique().chercher("")[0].u, serveur_.adresse("/ouvre.html"));
    EXPECT_EQ(historique().chercher("")[0].ti, "Ouvre");

    test::EntreesX11 x;
    x.focaliser(f);
    x.cliquer(*o.vue->widget(), 100, 160);
    ASSERT_TRUE(attendre([&] { return f.onglets().onglets().size() == 2; }));
    auto& popup = *f.onglets().onglets()[1];
    EXPECT_EQ(f.onglets().actif(), &popup);
    EXPECT_TRUE(attendre([&] { return popup.titre == "Page B"; }));
    EXPECT_EQ(popup.url, serveur_.adresse("/b.html"));
}

// One new tab per click, whatever the page's handler asks; none for a page asking on its own.
TEST_F(FenetreE2e, UneFenetreParClic) {
    test::EntreesX11 x;
    auto& f = fenetre({serveur_.adresse("/tempete.html")});
    auto& o = *f.onglets().onglets()[0];
    ASSERT_TRUE(attendre([&] { return charge(o); }));
    x.focaliser(f);
    struct Cas {
        const char* quoi;
        double y;  // where to click in the page
        std::size_t onglets;
    };
    const Cas cas[] = {
        {"a click on the button asking 200 times", 40, 2},
        {"a second click on it", 40, 3},
        {"a click on a link to a new window", 160, 4},
    };
    for (const Cas& c : cas) {
        f.onglets().activer(o);  // each window opened is shown in front of its opener
        ASSERT_TRUE(attendre([&] { return o.vue->widget()->get_mapped(); })) << c.quoi;
        laisserTourner(300ms);
        x.cliquer(*o.vue->widget(), 100, c.y);
        EXPECT_TRUE(attendre([&] { return f.onglets().onglets().size() == c.onglets; })) << c.quoi;
        laisserTourner(1s);  // the refused ones would be in by now
        EXPECT_EQ(f.onglets().onglets().size(), c.onglets) << c.quoi;
        EXPECT_TRUE(attendre([&] { return f.onglets().onglets()[1]->titre == "Page B"; })) << c.quoi;
    }

    auto& seul = f.onglets().ouvrir(serveur_.adresse("/seul.html"));
    EXPECT_TRUE(attendre([&] { return seul.titre == "fini"; }));
    laisserTourner(500ms);
    EXPECT_EQ(f.onglets().onglets().size(), 5u);
}

TEST_F(FenetreE2e, TelechargementDansTelechargements) {
    auto& f = fenetre({serveur_.adresse("/ouvre.html")});
    auto& o = *f.onglets().onglets()[0];
    ASSERT_TRUE(attendre([&] { return charge(o); }));
    const auto dossier = dossierTelechargements();
    ASSERT_TRUE(dossier);
    evaluer(*o.vue, "document.getElementById('d').click(); 0");
    const auto fichier = *dossier / "archive.bin";
    ASSERT_TRUE(attendre([&] { return fs::exists(fichier) && fs::file_size(fichier) == 4096; }));
    EXPECT_EQ(f.onglets().onglets().size(), 1u);  // the page stays
    EXPECT_TRUE(attendre([&] { return f.bulle().etat().texte() == "Téléchargement terminé, dans Téléchargements."; }));
}

// Downloads are never lost nor written through a planted link: four of one name started
// together keep four files, a link under the engine's temporary name leaves its target alone,
// and a name too long for the file system is saved shortened.
TEST_F(FenetreE2e, TelechargementsJamaisPerdusNiDetournes) {
    const std::string corps(256 * 1024, 's');
    const auto piece = [](const std::string& nom) {
        return std::vector<std::pair<std::string, std::string>>{
            {"Content-Disposition", "attachment; filename=\"" + nom + "\""}};
    };
    const std::string longNom = std::string(296, 'l') + ".bin";
    serveur_.page("/same.txt", "application/octet-stream", corps, piece("same.txt"));
    serveur_.page("/long.bin", "application/octet-stream", std::string(4096, 'z'), piece(longNom));
    serveur_.page("/telecharge.html", "text/html",
                  "<title>Telecharge</title>");
    const auto dossier = dossierTelechargements();
    ASSERT_TRUE(dossier);
    const fs::path cible = application() / "cible";
    std::ofstream(cible) << "garde";
    fs::create_symlink(cible, *dossier / "archive.bin.part.wkdownload");

    auto& f = fenetre({serveur_.adresse("/telecharge.html")});
    auto& o = *f.onglets().onglets()[0];
    ASSERT_TRUE(attendre([&] { return charge(o); }));
    // One frame each, so that they all run at once.
    evaluer(*o.vue, "for (const u of ['/same.txt?1', '/same.txt?2', '/same.txt?3', '/same.txt?4', '/archive.bin',"
                    " '/long.bin']) { const f = document.createElement('iframe'); f.src = u;"
                    " document.body.appendChild(f); } 0");

    // Started by script: past the first, they wait for the user's consent.
    ASSERT_TRUE(attendre([&] { return f.bulle().etat().texte() == kAutresFichiers; }, 30s));
    autoriser(f);
    const auto complet = [](const fs::path& p, std::uintmax_t taille) {
        std::error_code e;
        return fs::is_regular_file(fs::symlink_status(p, e)) && fs::file_size(p, e) == taille;
    };
    const auto contenu = [&] {
        std::string noms;
        for (const auto& e : fs::directory_iterator(*dossier)) noms += e.path().filename().string().substr(0, 40) + " | ";
        return noms;
    };
    const std::vector<fs::path> attendus = {*dossier / "same.txt", *dossier / "same (1).txt",
                                            *dossier / "same (2).txt", *dossier / "same (3).txt"};
    for (const auto& p : attendus) EXPECT_TRUE(attendre([&] { return complet(p, corps.size()); }, 30s)) << p << ": " << contenu();
    EXPECT_TRUE(attendre([&] { return complet(*dossier / "archive (1).bin", 4096); }, 30s));
    const fs::path court = *dossier / (std::string(235, 'l') + ".bin");
    EXPECT_TRUE(attendre([&] { return complet(court, 4096); }, 30s));
    EXPECT_TRUE(attendre([&] { return o.telechargements == 0; }, 30s));

    std::ifstream lue(cible);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(lue), {}), "garde");
    EXPECT_TRUE(fs::is_symlink(*dossier / "archive.bin.part.wkdownload"));
    EXPECT_FALSE(fs::exists(*dossier / "archive.bin"));
}

// A page that starts downloads as it loads gets its first one; the others wait for the user,
// and are dropped when the page goes. The user's own click still downloads at once.
TEST_F(FenetreE2e, RafaleDeTelechargementsAttendLAccord) {
    test::EntreesX11 x;
    const auto piece = [](const std::string& nom) {
        return std::vector<std::pair<std::string, std::string>>{
            {"Content-Disposition", "attachment; filename=\"" + nom + "\""}};
    };
    std::string cadres;
    for (int i = 1; i <= 6; ++i) {
        const std::string nom = "rafale" + std::to_string(i) + ".bin";
        serveur_.page("/" + nom, "application/octet-stream", std::string(1024, 'r'), piece(nom));
        cadres += "<iframe src='/" + nom + "'></iframe>";
    }
    serveur_.page("/clic.bin", "application/octet-stream", std::string(1024, 'c'), piece("clic.bin"));
    serveur_.page("/rafale.html", "text/html",
                  "<title>Rafale</title><a id=d style='position: fixed; top: 0; left: 0; width: 200px; "
                  "height: 80px; display: block' href='/clic.bin'>d</a>" + cadres);
    const auto dossier = dossierTelechargements();
    ASSERT_TRUE(dossier);
    const auto fichiers = [&] {
        int n = 0;
        for (const auto& e : fs::directory_iterator(*dossier)) n += e.path().extension() == ".bin";
        return n;
    };

    auto& f = fenetre({serveur_.adresse("/rafale.html")});
    auto& o = *f.onglets().onglets()[0];
    ASSERT_TRUE(attendre([&] { return f.bulle().etat().texte() == kAutresFichiers; }, 30s));
    ASSERT_TRUE(attendre([&] { return fichiers() == 1 && o.telechargements == 5; }, 30s));
    laisserTourner(500ms);
    EXPECT_EQ(fichiers(), 1);

    x.focaliser(f);
    x.cliquer(*o.vue->widget(), 100, 40);
    EXPECT_TRUE(attendre([&] { return fs::exists(*dossier / "clic.bin"); }, 30s));
    EXPECT_TRUE(attendre([&] { return fichiers() == 2 && o.telechargements == 5; }, 30s));

    // Another page: the five waiting are refused, nothing more is written.
    f.onglets().naviguer(*o.vue, serveur_.adresse("/a.html"));
    EXPECT_TRUE(attendre([&] { return o.telechargements == 0; }, 30s));
    laisserTourner(500ms);
    EXPECT_EQ(fichiers(), 2);
}

// The page keeps the user name and password of its address; the history file and the saved
// session never hold them.
TEST_F(FenetreE2e, IdentifiantsNiDansLHistoriqueNiDansLaSession) {
    const std::string propre = serveur_.adresse("/a.html");
    const std::string avecIdentifiants = "http://alice:secret@" + propre.substr(std::string("http://").size());
    auto& f = fenetre({avecIdentifiants});
    auto& o = *f.onglets().onglets()[0];
    ASSERT_TRUE(attendre([&] { return charge(o); }));
    ASSERT_TRUE(attendre([&] { return !historique().chercher("").empty(); }, 10s));
    EXPECT_EQ(historique().chercher("")[0].u, propre);
    f.onglets().sauverSession();

    const auto lire = [](const fs::path& p) {
        std::ifstream e(p);
        return std::string(std::istreambuf_iterator<char>(e), {});
    };
    const std::string historique = lire(test::BancWebkit::historique().fichier());
    const std::string session = lire(reglages().fichier());
    EXPECT_NE(historique.find(propre), std::string::npos) << historique;
    EXPECT_NE(session.find(propre), std::string::npos) << session;
    for (const std::string& texte : {historique, session}) EXPECT_EQ(texte.find("secret"), std::string::npos) << texte;
}

TEST_F(FenetreE2e, LAlerteAttendSonDialogue) {
    auto& f = fenetre({serveur_.adresse("/alerte.html")});
    auto& o = *f.onglets().onglets()[0];
    ASSERT_TRUE(attendre([&] { return f.dialogues().ouverts() == 1; }));
    laisserTourner(200ms);
    EXPECT_EQ(o.titre, "avant");
    f.dialogues().repondre(GTK_RESPONSE_OK);
    EXPECT_TRUE(attendre([&] { return o.titre == "apres"; }));
}

// A 200,000-line alert from a frame of another origin shows at once, its text cut, named
// after the top page's origin.
TEST_F(FenetreE2e, UneAlerteGeanteSAfficheCoupee) {
    serveur_.page("/cadre.html", "text/html",
                  "<script>alert('ligne\\n'.repeat(200000));</script>");
    serveur_.page("/geante.html", "text/html",
                  "<title>Geante</title><iframe src='" + serveur_.adresse("/cadre.html", "localhost") +
                      "'></iframe>");
    const auto adresse = serveur_.adresse("/geante.html");
    auto& f = fenetre({adresse});
    ASSERT_TRUE(attendre([&] { return f.dialogues().ouverts() == 1; }, 60s));
    const auto a = f.dialogues().apercu().at(0);
    EXPECT_TRUE(a.montre);
    EXPECT_EQ(a.entete, "Message de " + adresse.substr(0, adresse.find('/', 8)) + " :");
    EXPECT_EQ(std::count(a.texte.begin(), a.texte.end(), '\n'), 39);
    EXPECT_TRUE(a.texte.ends_with("ligne\xE2\x80\xA6"));
    f.dialogues().repondre(GTK_RESPONSE_OK);
    EXPECT_EQ(f.dialogues().ouverts(), 0u);
}

// A page that alerts without end still lets its tab be closed (as its cross does; this
// window has no application, so no accelerators), which answers the alert; from its second
// alert within a second it is offered to be silenced.
TEST_F(FenetreE2e, UneBoucleDAlertesNeRetientPasSonOnglet) {
    serveur_.page("/boucle.html", "text/html",
                  "<title>Boucle</title><script>setTimeout(function () {"
                  " for (var i = 0; ; ++i) alert('encore ' + i); }, 10)</script>");
    auto& f = fenetre({serveur_.adresse("/a.html"), serveur_.adresse("/boucle.html")});
    ASSERT_TRUE(attendre([&] { return f.dialogues().ouverts() == 1; }, 60s));
    EXPECT_FALSE(f.dialogues().apercu().at(0).silence);
    f.dialogues().repondre(GTK_RESPONSE_OK);
    ASSERT_TRUE(attendre([&] {
        const auto a = f.dialogues().apercu();
        return a.size() == 1 && a[0].texte == "encore 1";
    }, 60s));
    EXPECT_TRUE(f.dialogues().apercu().at(0).silence);
    f.onglets().fermer(*f.onglets().onglets()[1]);
    ASSERT_TRUE(attendre([&] { return f.onglets().onglets().size() == 1; }, 30s));
    laisserTourner(500ms);
    EXPECT_EQ(f.dialogues().ouverts(), 0u);
    EXPECT_EQ(f.onglets().onglets()[0]->titre, "Page A");
}

// Each page of a window opened on several is shown in turn before the window is: the last
// one keeps the keyboard, as in a window on one page, and closing the window frees every
// view (the tabs shown and hidden before it appeared included).
TEST_F(FenetreE2e, UneFenetreSurPlusieursPagesNeRetientAucuneVue) {
    auto& f = fenetre({serveur_.adresse("/a.html"), serveur_.adresse("/b.html"), serveur_.adresse("/a.html"),
                       serveur_.adresse("/b.html")});
    const auto& onglets = f.onglets().onglets();
    ASSERT_TRUE(attendre([&] { return std::all_of(onglets.begin(), onglets.end(), [](const auto& o) { return charge(*o); }); }));
    ASSERT_EQ(f.onglets().actif(), onglets.back().get());
    EXPECT_EQ(f.get_focus(), onglets.back()->vue->widget());

    auto vuesVivantes = [this] {
        const auto v = suivi_.vivants();
        return std::count(v.begin(), v.end(), "WebKitWebView");
    };
    ASSERT_EQ(vuesVivantes(), 4);
    f.fermerFenetre();
    EXPECT_TRUE(attendre([&] { return vuesVivantes() == 0; }, 5s)) << vuesVivantes() << " vues vivantes";
}

}  // namespace
}  // namespace sorvenia
