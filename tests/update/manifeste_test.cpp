#include <gtest/gtest.h>

#include "update/manifeste.hpp"

namespace sorvenia::MiseAJour {
namespace {

constexpr const char* kBase = "https://127.0.0.1:8443";

TEST(Manifeste, AdresseSousLeService) {
    EXPECT_EQ(adresseManifeste(kBase), "https://127.0.0.1:8443/telechargement/navigateur-linux.json");
}

TEST(Manifeste, AdresseDeLArchive) {
    struct Cas {
        const char* base;
        const char* url;
        bool acceptee;
    };
    const Cas cas[] = {
        {kBase, "https://127.0.0.1:8443/telechargement/navigateur-linux.zip", true},
        {kBase, "HTTPS://127.0.0.1:8443/telechargement/a/b.zip", true},
        {"https://sorvenia.example", "https://sorvenia.example:443/telechargement/n.zip", true},
        {"https://sorvenia.example/", "https://sorvenia.example/telechargement/n.zip", true},
        {"https://exemple.test/service", "https://exemple.test/service/telechargement/n.zip", true},
        {"https://exemple.test/service", "https://exemple.test/telechargement/n.zip", false},
        {kBase, "http://127.0.0.1:8443/telechargement/n.zip", false},
        {kBase, "https://127.0.0.1:8444/telechargement/n.zip", false},
        {kBase, "https://127.0.0.1/telechargement/n.zip", false},
        {kBase, "https://localhost:8443/telechargement/n.zip", false},
        {kBase, "https://127.0.0.1:8443.evil.test/telechargement/n.zip", false},
        {kBase, "https://127.0.0.1:8443@evil.test/telechargement/n.zip", false},
        {kBase, "https://x@127.0.0.1:8443/telechargement/n.zip", false},
        {kBase, "https://127.0.0.1:8443/telechargement/", false},
        {kBase, "https://127.0.0.1:8443/telechargement", false},
        {kBase, "https://127.0.0.1:8443/telechargementX/n.zip", false},
        {kBase, "https://127.0.0.1:8443/autre/n.zip", false},
        {kBase, "https://127.0.0.1:8443/telechargement/../api/n.zip", false},
        {kBase, "https://127.0.0.1:8443/telechargement/./n.zip", false},
        {kBase, "https://127.0.0.1:8443/telechargement/../telechargement/n.zip", false},
        {kBase, "https://127.0.0.1:8443/api/../telechargement/n.zip", false},
        {kBase, "https://127.0.0.1:8443/telechargement/a/..", false},
        {kBase, "https://127.0.0.1:8443/telechargement/%2e%2e/api/n.zip", false},
        {kBase, "https://127.0.0.1:8443/telechargement/%2E%2E%2Fapi", false},
        {kBase, "https://127.0.0.1:8443/telechargement/a\\..\\b.zip", false},
        {kBase, "https://127.0.0.1:8443/telechargement/n.zip?x=1", false},
        {kBase, "https://127.0.0.1:8443/telechargement/n.zip#x", false},
        {kBase, "https://127.0.0.1:8443/telechargement/sorvenia- .2.0.zip", false},
        {kBase, "https://127.0.0.1:8443/telechargement/n.zip\r\nX: y", false},
        {kBase, "https://127.0.0.1:8443/telechargement/\tn.zip", false},
        {kBase, "https://127.0.0.1:8443/telechargement/n\x7f.zip", false},
        {kBase, "https://127.0.0.1:8443/telechargement/\xc3\xa9t\xc3\xa9.zip", false},
        {kBase, "/telechargement/n.zip", false},
        {kBase, "//127.0.0.1:8443/telechargement/n.zip", false},
        {kBase, "pas une adresse", false},
        {kBase, "", false},
    };
    for (const auto& c : cas) {
        EXPECT_EQ(dansTelechargements(c.url, c.base), c.acceptee) << c.base << " " << c.url;
    }
    // A NUL would end the text the parser sees, leaving the rest unchecked.
    using namespace std::string_view_literals;
    EXPECT_FALSE(dansTelechargements("https://127.0.0.1:8443/telechargement/n.zip\0x"sv, kBase));
}

TEST(Manifeste, FormeDuDocument) {
    const std::string url = std::string(kBase) + "/telechargement/n.zip";
    struct Cas {
        std::string corps;
        bool lu;
    };
    const Cas cas[] = {
        {R"({"version":"2.0","url":")" + url + R"(","sha256":"AB","autre":1})", true},
        {R"({"version":2,"url":")" + url + R"(","sha256":"ab"})", false},
        {R"({"url":")" + url + R"(","sha256":"ab"})", false},
        {R"({"version":"2.0","url":")" + url + R"("})", false},
        {R"({"version":"2.0","url":null,"sha256":"ab"})", false},
        {R"(["2.0",")" + url + R"(","ab"])", false},
        {R"({"version":"2.0","url":")" + url, false},
        {"", false},
        {"<html>404</html>", false},
    };
    for (const auto& c : cas) {
        const auto m = lireManifeste(c.corps, kBase);
        EXPECT_EQ(m.has_value(), c.lu) << c.corps;
    }
    const auto m = lireManifeste(cas[0].corps, kBase);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->version, "2.0");
    EXPECT_EQ(m->url, url);
    EXPECT_EQ(m->sha256, "AB");
}

}  // namespace
}  // namespace sorvenia::MiseAJour
