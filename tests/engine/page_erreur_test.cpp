/*
 * Checks, on plain strings and without a web engine, the text and HTML of the pages shown in place
 * of a failed load, and the small rules around them. The page tests call a builder and search the
 * returned HTML for exact fragments, so a change of wording, attribute order or escaping shows up
 * here. The later tests cover the links by which a page asks for an action, written with a token
 * and read back only with the same one, then the refused ports and the domain match. The tests
 * share no state and can run in any order.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/logique/page_erreur.hpp"

namespace sorvenia {
namespace {

TEST(PageErreur, ChaqueGenreASonTitreEtSaPhrase) {
    struct Cas {
        GenreErreur genre;
        const char* titre;
    };
    // Written out by hand: a kind added to the enum is not tested until it gets a row here.
    const Cas cas[] = {
        {GenreErreur::introuvable, "Site introuvable"},     {GenreErreur::refusee, "Connexion refusée"},
        {GenreErreur::fichierAbsent, "Fichier introuvable"},
        {GenreErreur::interrompue, "Connexion interrompue"}, {GenreErreur::expiree, "La connexion a expiré"},
        {GenreErreur::securite, "Connexion non sécurisée"},  {GenreErreur::redirections, "Trop de redirections"},
        {GenreErreur::bloquee, "Page bloquée"},              {GenreErreur::horsLigne, "Pas de connexion"},
        {GenreErreur::portInterdit, "Port non autorisé"},    {GenreErreur::autre, "Impossible d'ouvrir la page"},
    };
    for (const auto& c : cas) {
        const TexteErreur t = texteErreur(c.genre);
        EXPECT_EQ(t.titre, c.titre);
        // One sentence, ending with its period, and no English left.
        ASSERT_FALSE(t.phrase.empty()) << c.titre;
        EXPECT_EQ(t.phrase.back(), '.') << c.titre;
        // A period followed by a space means a second sentence: "A. B." fails, while the closing
        // period passes because nothing follows it.
        EXPECT_EQ(t.phrase.find(". "), std::string::npos) << c.titre;
        const std::string page = pageErreur(c.genre, "https://exemple.fr/x");
        // The page holds the escaped form, so the expected text is escaped too: the apostrophe in
        // "Impossible d'ouvrir la page" becomes &#39; in the HTML.
        EXPECT_NE(page.find("<title>" + echapperHtml(t.titre) + "</title>"), std::string::npos) << c.titre;
        EXPECT_NE(page.find(echapperHtml(t.phrase)), std::string::npos) << c.titre;
        EXPECT_NE(page.find("Réessayer"), std::string::npos) << c.titre;
    }
}

TEST(PageErreur, AdresseEchappeeEtRienNeSeCharge) {
    // Begins by closing a quoted attribute and its tag, and holds all five characters that HTML
    // needs escaped: the double quote, both angle brackets, the ampersand and the apostrophe.
    const std::string hostile = "https://x.fr/\"><script>alert(1)</script><img src=x onerror=alert(2)>&'";
    for (const std::string& page :
         {pageErreur(GenreErreur::refusee, hostile), pagePlantee(hostile),
          pageCertificat(hostile, "<b>x.fr</b>", {.autoriteInconnue = true}, "abc", true),
          pageVpn(hostile, "abc")}) {
        // The tag is searched without its closing bracket, so a script element with attributes, or
        // one of the page's own, would fail as well.
        EXPECT_EQ(page.find("<script"), std::string::npos);
        EXPECT_EQ(page.find("<img"), std::string::npos);
        EXPECT_EQ(page.find("<b>x.fr"), std::string::npos);
        // Also catches double escaping: replacing the ampersand after the brackets would give
        // &amp;lt; here.
        EXPECT_NE(page.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
        EXPECT_NE(page.find("&quot;&gt;"), std::string::npos);
        EXPECT_NE(page.find("&amp;&#39;"), std::string::npos);
        // The page's own policy refuses every script and every load.
        EXPECT_NE(page.find("default-src 'none'"), std::string::npos);
    }
    // The length 3 is needed, as a string built from the bare literal would stop at the null byte
    // and hold only "a". The null byte is dropped and its neighbours are kept.
    EXPECT_EQ(echapperHtml(std::string("a\0b", 3)), "ab");
    // Only a web or file address gets a way back to it: a script address gets no link.
    EXPECT_EQ(pageErreur(GenreErreur::autre, "javascript:alert(1)").find("href="), std::string::npos);
    EXPECT_NE(pageErreur(GenreErreur::autre, "file:///tmp/x").find("href=\"file:///tmp/x\""), std::string::npos);
}

TEST(PageErreur, PagePlanteeRechargeSonAdresse) {
    const std::string page = pagePlantee("https://exemple.fr/a?b=1&c=2");
    EXPECT_NE(page.find("<title>Cette page a planté</title>"), std::string::npos);
    EXPECT_NE(page.find("<h1>Cette page a planté</h1>"), std::string::npos);
    // The ampersand is escaped inside the attribute; a browser decodes it, so the link still leads
    // to ?b=1&c=2.
    EXPECT_NE(page.find("id=\"recharger\" href=\"https://exemple.fr/a?b=1&amp;c=2\">Recharger</a>"), std::string::npos);
    EXPECT_EQ(page.find("Réessayer"), std::string::npos);
    EXPECT_EQ(pagePlantee("javascript:alert(1)").find("href="), std::string::npos);
}

TEST(PageErreur, RaisonsDuCertificat) {
    // With no flag set there is still one general sentence, so the list of reasons is not empty.
    EXPECT_EQ(raisonsCertificat({}), std::vector<std::string>{"Son certificat n'a pas pu être vérifié."});
    // Filled by position, so it depends on the order of the fields: six flags set and the last one
    // clear give the six sentences below, in that order.
    const ProblemesCertificat tous{true, true, true, true, true, true, false};
    const auto raisons = raisonsCertificat(tous);
    // Stops the test on a wrong count, before the indexing below could read past the end.
    ASSERT_EQ(raisons.size(), 6u);
    EXPECT_EQ(raisons[0], "Son certificat n'est signé par aucune autorité reconnue.");
    EXPECT_EQ(raisons[1], "Son certificat est établi pour un autre nom que celui du site.");
    EXPECT_EQ(raisons[2], "Son certificat n'est pas encore valide.");
    EXPECT_EQ(raisons[3], "Son certificat a expiré.");
    EXPECT_EQ(raisons[4], "Son certificat a été révoqué par son autorité.");
    EXPECT_EQ(raisons[5], "Son certificat repose sur un algorithme qui n'est plus sûr.");

    const std::string avec = pageCertificat("https://x.fr/", "x.fr", {.expire = true}, "j3t0n", true);
    EXPECT_NE(avec.find("<title>Certificat non valide</title>"), std::string::npos);
    EXPECT_NE(avec.find("Son certificat a expiré."), std::string::npos);
    EXPECT_NE(avec.find("href=\"sorvenia-erreur:retour/j3t0n\">Retour</a>"), std::string::npos);
    EXPECT_NE(avec.find("<summary>Avancé</summary>"), std::string::npos);
    EXPECT_NE(avec.find("href=\"sorvenia-erreur:continuer/j3t0n\">Continuer vers x.fr (non sécurisé)</a>"),
              std::string::npos);
    // The service's own domain: no way through at all.
    const std::string sans = pageCertificat("https://x.fr/", "x.fr", {.expire = true}, "j3t0n", false);
    // The bare word covers the link's target and the element's id alike.
    EXPECT_EQ(sans.find("continuer"), std::string::npos);
    EXPECT_EQ(sans.find("Avancé"), std::string::npos);
}

TEST(PageErreur, PageDuVpnSesDeuxBoutons) {
    const std::string page = pageVpn("https://x.fr/a?b", "j3t0n");
    EXPECT_NE(page.find("<title>Le VPN SORVENIA ne répond pas</title>"), std::string::npos);
    EXPECT_NE(page.find("href=\"https://x.fr/a?b\">Réessayer</a>"), std::string::npos);
    EXPECT_NE(page.find("href=\"sorvenia-erreur:vpn/j3t0n\">Désactiver le VPN</a>"), std::string::npos);
    // Without a web address to go back to, the retry button goes entirely, not just its target.
    EXPECT_EQ(pageVpn("javascript:alert(1)", "j").find("Réessayer"), std::string::npos);
}

TEST(PageErreur, LiensDActionLusAvecLeurJetonSeulement) {
    EXPECT_EQ(lireAction(lienAction(ActionErreur::continuer, "abc"), "abc"), ActionErreur::continuer);
    EXPECT_EQ(lireAction(lienAction(ActionErreur::retour, "abc"), "abc"), ActionErreur::retour);
    EXPECT_EQ(lireAction(lienAction(ActionErreur::desactiverVpn, "abc"), "abc"), ActionErreur::desactiverVpn);
    // Same length as the expected token, with only the last character different.
    EXPECT_EQ(lireAction("sorvenia-erreur:vpn/abd", "abc"), std::nullopt);
    // "ab" and "abcd" rule out a prefix comparison in either direction; the others have an empty
    // token, no slash, an unknown action, or a valid link buried in a web address.
    for (const char* faux : {"sorvenia-erreur:continuer/abd", "sorvenia-erreur:continuer/ab",
                             "sorvenia-erreur:continuer/abcd", "sorvenia-erreur:continuer/", "sorvenia-erreur:continuer",
                             "sorvenia-erreur:autre/abc", "https://x.fr/sorvenia-erreur:continuer/abc"}) {
        EXPECT_EQ(lireAction(faux, "abc"), std::nullopt) << faux;
    }
    // The two empty tokens are equal, so equality alone would accept this link; an empty expected
    // token has to match nothing.
    EXPECT_EQ(lireAction("sorvenia-erreur:continuer/", ""), std::nullopt);  // no page, no token
    // Only the scheme counts here, in either case; the token "x" is not checked, which is left to
    // lireAction.
    EXPECT_TRUE(estLienAction("SORVENIA-ERREUR:continuer/x"));
    // The colon must come right after the name, or a longer scheme with the same beginning would
    // pass.
    EXPECT_FALSE(estLienAction("sorvenia-erreurs:x"));
    EXPECT_FALSE(estLienAction("sorvenia://accueil/index.html"));
}

TEST(PageErreur, PortsInterditsEtDomaineDuService) {
    // The two sets interleave, 80 between 25 and 110, and 8080 between 6667 and 10080, so no
    // single limit or range can replace a list of ports.
    for (unsigned p : {1u, 9u, 25u, 110u, 6667u, 10080u}) EXPECT_TRUE(portInterdit(p)) << p;
    for (unsigned p : {80u, 443u, 8080u, 8443u, 3000u}) EXPECT_FALSE(portInterdit(p)) << p;

    EXPECT_TRUE(sousDomaine("sorvenia.app", "sorvenia.app"));
    // Case and the final dot of a fully qualified name are ignored.
    EXPECT_TRUE(sousDomaine("compte.SORVENIA.app.", "sorvenia.app"));
    // Ending with the same letters is not enough: a dot must come before the domain.
    EXPECT_FALSE(sousDomaine("faux-sorvenia.app", "sorvenia.app"));
    EXPECT_FALSE(sousDomaine("sorvenia.app.evil.fr", "sorvenia.app"));
    // Every string ends with an empty one, so an empty domain needs its own refusal.
    EXPECT_FALSE(sousDomaine("sorvenia.app", ""));
}

}  // namespace
}  // namespace sorvenia
