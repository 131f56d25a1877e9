// The synchronised profile, its fingerprint, and a pulled profile met with ours.

#include "window/logique/synchro.hpp"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <limits>

#include <gtest/gtest.h>

#include "settings/reglages.hpp"
#include "support/dossier_temp.hpp"

namespace sorvenia::test {
namespace {

using nlohmann::json;
using Issue = Reconciliation::Issue;

// Each test gets its own settings file in a temporary folder. The base class is built before the
// member, so the folder is there when the path is made.
class SynchroTest : public AvecDossierTemp {
protected:
    Reglages reglages{dossier() / "parametres.json", pages()};
};

const json kSites = json::parse(R"([{"type":"site","nom":"Été","url":"https://ete.fr/"}])");
// The local clock of the reconciliations, and dates around it.
const auto kMaintenant = std::chrono::system_clock::from_time_t(1709294700);
// The same instant as kMaintenant, in milliseconds as the profile dates are: 1709294700 s times
// 1000. A day is 24 * 3600 * 1000. Change one clock and the other must follow.
constexpr std::int64_t kMaintenantMs = 1709294700000, kJourMs = 86400000;

TEST_F(SynchroTest, ProfilEtEmpreinte) {
    // Nothing has been set yet, so all three entries come from the defaults.
    const json profil = profilSynchro(reglages);
    EXPECT_EQ(profil, json({{"Raccourcis", reglages.raccourcis()}, {"Accent", "#e5384a"}, {"Moteur", "google"}}));
    EXPECT_FALSE(reglages.raccourcis().empty());  // the shipped list, not an empty one

    // The list is stored as JSON text, hence the dump; raccourcis() gives it back parsed.
    reglages.poser("Raccourcis", kSites.dump());
    reglages.poser("Moteur", "qwant");
    // Sorted keys, compact, the accented letters as they are.
    EXPECT_EQ(empreinteProfil(reglages),
              R"({"Accent":"#e5384a","Moteur":"qwant","Raccourcis":[{"nom":"Été","type":"site","url":"https://ete.fr/"}]})");
    // The date is still 0 after two changes: storing a setting does not date the profile by
    // itself.
    EXPECT_EQ(corpsEnvoi(reglages), json({{"donnees", profilSynchro(reglages)}, {"date", 0}}));

    // Only the three entries count.
    const std::string avant = empreinteProfil(reglages);
    // The profile's own date stays out of the fingerprint, so taking over a pulled date does not
    // look like a change of the profile.
    reglages.poser("DechargementMinutes", 3);
    reglages.poser("SynchroDate", 77);
    EXPECT_EQ(empreinteProfil(reglages), avant);
    reglages.poser("Accent", "#3b82f6");
    EXPECT_NE(empreinteProfil(reglages), avant);

    // Absent entries take their defaults; text that is not UTF-8 does not throw.
    reglages.poser("Accent", nullptr);
    // The JSON library's dump() throws on invalid UTF-8 unless told otherwise, and the fingerprint
    // is such a dump. Only a non-empty result is checked, not how the bad bytes come out.
    reglages.poser("Moteur", std::string("\xff\xfe"));
    EXPECT_EQ(profilSynchro(reglages)["Accent"], "#e5384a");
    EXPECT_FALSE(empreinteProfil(reglages).empty());
}

TEST(DateProfil, LueCommeEntierSur64Bits) {
    // Decimals are cut toward zero: 5.9 gives 5 and -5.9 gives -5. What does not fit gives 0:
    // 9223372036854775808 is one past the maximum, and 9.3e18 is above 2^63, about 9.22e18. The
    // lower bound -2^63 is exact as a double and still fits. The range must be tested before the
    // conversion, since casting an out-of-range double is undefined. The last two rows are an
    // array and a bare text, which have no "date" to read.
    const std::int64_t max = std::numeric_limits<std::int64_t>::max();
    const struct {
        json reponse;
        std::int64_t attendue;
    } cas[] = {
        {json::object(), 0},
        {{{"date", 5}}, 5},
        {{{"date", 1709294400123}}, 1709294400123},
        {{{"date", -3}}, -3},
        {{{"date", 5.9}}, 5},
        {{{"date", -5.9}}, -5},
        {{{"date", "99"}}, 0},
        {{{"date", true}}, 0},
        {{{"date", nullptr}}, 0},
        {{{"date", json::array({5})}}, 0},
        {{{"date", max}}, max},
        {{{"date", 9223372036854775808u}}, 0},
        {{{"date", 18446744073709551615u}}, 0},
        {{{"date", 1e300}}, 0},
        {{{"date", -1e300}}, 0},
        {{{"date", 9.3e18}}, 0},
        {{{"date", -9223372036854775808.0}}, std::numeric_limits<std::int64_t>::min()},
        {json::array({json{{"date", 5}}}), 0},
        {"date", 0},
    };
    for (const auto& c : cas) EXPECT_EQ(dateProfil(c.reponse), c.attendue) << c.reponse.dump();
}

TEST_F(SynchroTest, Reconciliation) {
    const json livres = reglages.raccourcis();
    const json complet = {{"Raccourcis", kSites}, {"Accent", "#3b82f6"}, {"Moteur", "qwant"}};
    // A copy of the complete profile with one entry replaced, so a row shows what that entry alone
    // changes.
    auto avec = [&](const char* cle, json valeur) {
        json d = complet;
        d[cle] = std::move(valeur);
        return d;
    };
    // The dates are compared first, after being read as above: 5.5 counts as 5 and beats 0, 1e300
    // counts as 0 and equals it, -7 loses to it. Equal dates win over the clock check: a date ten
    // years ahead that we already hold is "egal", not refused. Otherwise the limit is one day
    // ahead, included: 86400000 ms more is applied, 86401000 ms more is not.
    const struct {
        const char* nom;
        std::int64_t locale;  // "SynchroDate" before
        json reponse;
        // After the issue come two flags, false when left out. The first says the pulled data was
        // an object and was taken, even an empty one; the second says the stored accent really
        // changed, so "#E5384A" over "#e5384a" leaves it false.
        Reconciliation attendue;
        json raccourcis, accent, moteur;  // afterwards; null: unchanged
        // It moves exactly when the first flag is set. Without a usable "donnees" object the old
        // date stays, even though the service's date is newer.
        std::int64_t date;                 // "SynchroDate" afterwards
    } cas[] = {
        {"premiere installation", 0, {{"date", 5}, {"donnees", complet}},
         {Issue::distantPlusRecent, true, true}, kSites, "#3b82f6", "qwant", 5},
        {"vide", 0, json::object(), {Issue::egal}, nullptr, nullptr, nullptr, 0},
        {"vide, local plus recent", 9, json::object(), {Issue::localPlusRecent}, nullptr, nullptr, nullptr, 9},
        {"plus ancien", 10, {{"date", 5}, {"donnees", complet}}, {Issue::localPlusRecent}, nullptr, nullptr, nullptr, 10},
        {"meme date", 5, {{"date", 5}, {"donnees", complet}}, {Issue::egal}, nullptr, nullptr, nullptr, 5},
        {"date en texte", 3, {{"date", "99"}, {"donnees", complet}}, {Issue::localPlusRecent}, nullptr, nullptr, nullptr, 3},
        {"date negative", 0, {{"date", -7}, {"donnees", complet}}, {Issue::localPlusRecent}, nullptr, nullptr, nullptr, 0},
        {"date decimale", 0, {{"date", 5.5}, {"donnees", complet}},
         {Issue::distantPlusRecent, true, true}, kSites, "#3b82f6", "qwant", 5},
        {"date hors limites", 0, {{"date", 1e300}, {"donnees", complet}}, {Issue::egal}, nullptr, nullptr, nullptr, 0},
        {"donnees absentes", 0, {{"date", 5}}, {Issue::distantPlusRecent}, nullptr, nullptr, nullptr, 0},
        {"donnees en tableau", 0, {{"date", 5}, {"donnees", json::array({complet})}},
         {Issue::distantPlusRecent}, nullptr, nullptr, nullptr, 0},
        {"donnees vides", 0, {{"date", 5}, {"donnees", json::object()}},
         {Issue::distantPlusRecent, true}, nullptr, nullptr, nullptr, 5},
        // Each wrong entry is skipped alone; the others and the date still apply.
        {"raccourcis en texte", 0, {{"date", 5}, {"donnees", avec("Raccourcis", kSites.dump())}},
         {Issue::distantPlusRecent, true, true}, nullptr, "#3b82f6", "qwant", 5},
        {"raccourcis en objet", 0, {{"date", 5}, {"donnees", avec("Raccourcis", {{"a", 1}})}},
         {Issue::distantPlusRecent, true, true}, nullptr, "#3b82f6", "qwant", 5},
        {"moteur inconnu", 0, {{"date", 5}, {"donnees", avec("Moteur", "altavista")}},
         {Issue::distantPlusRecent, true, true}, kSites, "#3b82f6", nullptr, 5},
        {"moteur en nombre", 0, {{"date", 5}, {"donnees", avec("Moteur", 3)}},
         {Issue::distantPlusRecent, true, true}, kSites, "#3b82f6", nullptr, 5},
        {"accent en nombre", 0, {{"date", 5}, {"donnees", avec("Accent", 255)}},
         {Issue::distantPlusRecent, true, false}, kSites, nullptr, "qwant", 5},
        {"accent qui n'est pas une couleur", 0, {{"date", 5}, {"donnees", avec("Accent", "rouge")}},
         {Issue::distantPlusRecent, true, false}, kSites, nullptr, "qwant", 5},
        {"accent en majuscules", 0, {{"date", 5}, {"donnees", avec("Accent", "#3B82F6")}},
         {Issue::distantPlusRecent, true, true}, kSites, "#3b82f6", "qwant", 5},
        {"meme accent", 0, {{"date", 5}, {"donnees", avec("Accent", "#E5384A")}},
         {Issue::distantPlusRecent, true, false}, kSites, nullptr, "qwant", 5},
        // A clock more than a day ahead: ours is taken as the newer, whatever it holds.
        {"un jour et une seconde d'avance", 0, {{"date", kMaintenantMs + kJourMs + 1000}, {"donnees", complet}},
         {Issue::localPlusRecent}, nullptr, nullptr, nullptr, 0},
        {"dix ans d'avance", kMaintenantMs, {{"date", kMaintenantMs + 3650 * kJourMs}, {"donnees", complet}},
         {Issue::localPlusRecent}, nullptr, nullptr, nullptr, kMaintenantMs},
        {"une date deja prise", kMaintenantMs + 3650 * kJourMs,
         {{"date", kMaintenantMs + 3650 * kJourMs}, {"donnees", complet}},
         {Issue::egal}, nullptr, nullptr, nullptr, kMaintenantMs + 3650 * kJourMs},
        {"un jour d'avance tout juste", 0, {{"date", kMaintenantMs + kJourMs}, {"donnees", complet}},
         {Issue::distantPlusRecent, true, true}, kSites, "#3b82f6", "qwant", kMaintenantMs + kJourMs},
    };
    for (const auto& c : cas) {
        // One file per row, named after it, so nothing applied by a row is there for the next; row
        // names must therefore stay distinct.
        Reglages r{dossier() / (std::string(c.nom) + ".json"), pages()};
        r.poser("SynchroDate", c.locale);
        EXPECT_EQ(reconcilier(r, c.reponse, kMaintenant), c.attendue) << c.nom;
        EXPECT_EQ(r.raccourcis(), c.raccourcis.is_null() ? livres : c.raccourcis) << c.nom;
        // A null in the table stands for the default here, since only the date was stored before
        // the call.
        EXPECT_EQ(*r.s("Accent"), c.accent.is_null() ? "#e5384a" : c.accent.get<std::string>()) << c.nom;
        EXPECT_EQ(*r.s("Moteur"), c.moteur.is_null() ? "google" : c.moteur.get<std::string>()) << c.nom;
        EXPECT_EQ(r.n("SynchroDate"), c.date) << c.nom;
    }
}

// What a hostile service may send: nothing of it is stored but the date, nothing crashes.
// The values are built in place and never copied, printed or compared whole.
TEST_F(SynchroTest, ProfilsHostiles) {
    // Starts from an empty array, already one level, and wraps it once per turn: 16 turns make the
    // seventeen levels of the second row. The moves matter: copying a JSON value recurses into
    // each level, and 200000 of them could exhaust the stack.
    auto imbriquer = [](int profondeur) {
        json p = json::array();
        for (int i = 0; i < profondeur; ++i) {
            json autour = json::array();
            autour.push_back(std::move(p));
            p = std::move(autour);
        }
        return p;
    };
    // Every site in it is well formed, so only the length of the list can get it refused.
    auto enorme = [] {
        json l = json::array();
        for (int i = 0; i < 200000; ++i) l.push_back({{"type", "site"}, {"nom", "x"}, {"url", "https://x.fr/"}});
        return l;
    };
    const struct {
        const char* nom;
        // A function rather than a value: each list is built when its row runs, and the table
        // never holds or copies one.
        std::function<json()> raccourcis;
    } cas[] = {
        {"imbrication profonde", [&] { return imbriquer(200000); }},
        {"dix-sept niveaux", [&] { return imbriquer(16); }},
        {"tableau enorme", enorme},
        {"texte qui n'est pas de l'UTF-8", [] { return json::array({std::string("\xff\xfe")}); }},
    };
    const json livres = reglages.raccourcis();
    for (const auto& c : cas) {
        Reglages r{dossier() / (std::string(c.nom) + ".json"), pages()};
        json reponse = {{"date", 5}, {"donnees", {{"Moteur", "bing"}}}};
        // Assigned from the temporary, so the nested value moves into the reply without a copy.
        reponse["donnees"]["Raccourcis"] = c.raccourcis();
        // The bad list is skipped alone: the engine beside it and the date are still applied. The
        // last flag is false because no accent was sent.
        EXPECT_EQ(reconcilier(r, reponse, kMaintenant), (Reconciliation{Issue::distantPlusRecent, true, false})) << c.nom;
        // EXPECT_EQ would print both lists on a failure, and printing recurses level by level just
        // as copying does.
        EXPECT_TRUE(r.raccourcis() == livres) << c.nom;
        EXPECT_EQ(*r.s("Moteur"), "bing") << c.nom;
        EXPECT_EQ(r.n("SynchroDate"), 5) << c.nom;
    }
}

TEST(LigneSynchronise, HeureLocaleSurDeuxChiffres) {
    const char* avant = std::getenv("TZ");
    // Copied before the first setenv, which may invalidate the pointer getenv returned. Afterwards
    // the pointer only tells an unset TZ from an empty one.
    const std::string ancien = avant ? avant : "";
    const auto instant = std::chrono::system_clock::from_time_t(1709294700);  // 2024-03-01 12:05:00 UTC
    // In TZ the sign runs against common use: "CET-1" is one hour ahead of UTC, so 12:05 shows as
    // 13:05. Three hours back gives 09:05, with its leading zero; 11 h 55 forward reaches
    // midnight, written 00:00 and not 24:00.
    const struct {
        const char* tz;
        std::chrono::seconds decalage;
        const char* ligne;
    } cas[] = {
        {"UTC0", std::chrono::seconds(0), "Synchronisé à 12:05."},
        {"CET-1", std::chrono::seconds(0), "Synchronisé à 13:05."},
        {"UTC0", std::chrono::hours(-3), "Synchronisé à 09:05."},
        {"UTC0", std::chrono::hours(12) - std::chrono::minutes(5), "Synchronisé à 00:00."},
    };
    for (const auto& c : cas) {
        setenv("TZ", c.tz, 1);
        // Makes the C library read TZ again; a local time conversion is not bound to notice the
        // change by itself.
        tzset();
        EXPECT_EQ(ligneSynchronise(instant + c.decalage), c.ligne) << c.tz;
    }
    // TZ belongs to the whole process, so later tests would otherwise run in the last row's zone.
    // The loop uses EXPECT and not ASSERT, which would return before this point on a failure.
    if (avant) {
        setenv("TZ", ancien.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
    // 5 s and 1999 microseconds are 5001.999 ms: the remainder is cut, not rounded up to 5002.
    EXPECT_EQ(millisecondes(std::chrono::system_clock::from_time_t(5) + std::chrono::microseconds(1999)), 5001);
}

}  // namespace
}  // namespace sorvenia::test
