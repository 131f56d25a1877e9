// Find in page on the real engine: the count of a real page's matches, case-insensitive;
// the steps move the page's selection from match to match, wrapping around, and scroll each
// into view; Escape takes the highlights away; the page's selection fills the field.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <webkit/webkit.h>

#include "platform/vue_webkit.hpp"
#include "support/banc_fenetres.hpp"
#include "window/fenetre.hpp"

namespace sorvenia {
namespace {

using namespace std::chrono_literals;

// Twelve matches, far apart, in both cases and inside a word; one more in the page's title,
// which is not shown. At the end, a word alone and four matches side by side.
std::string page() {
    std::string p = "<title>Chat</title><style>p { margin: 0 0 700px }</style>";
    for (int i = 0; i < 12; ++i) {
        p += "<p id=p" + std::to_string(i) + ">Paragraphe " + std::to_string(i) + " : " +
             (i % 3 == 0 ? "CHAT" : i % 3 == 1 ? "chat" : "chaton") + "</p>";
    }
    return p + "<p id=fin>Un mot seul : souris</p><p id=mulots>mulot, mulot, mulot, mulot</p>";
}

class RechercheE2e : public test::BancFenetres {
protected:
    RechercheE2e() {
        serveur_.page("/chats.html", "text/html", page());
        serveur_.page("/champs.html", "text/html",
                      "<title>Champs</title><input id=champ value='un hibou perche'>"
                      "<input id=secret type=password value='motdepasse'>");
    }

    Fenetre& fenetreChargee() {
        auto& f = ouvrir({serveur_.adresse("/chats.html")});
        auto& o = *f.onglets().onglets()[0];
        EXPECT_TRUE(attendre([&] { return o.vue && !o.charge && o.titre == "Chat"; }));
        return f;
    }
    static VueWeb& vue(Fenetre& f) { return *f.onglets().onglets()[0]->vue; }
    // The paragraph that holds the page's selection, and the selected text.
    std::string selection(Fenetre& f) {
        const auto json = evaluer(vue(f), "(function () { const s = getSelection();"
                                          "  if (!s.rangeCount || s.isCollapsed) return '';"
                                          "  return s.anchorNode.parentElement.id + ':' + s.toString(); })()")
                              .value_or("\"?\"");
        return json.size() >= 2 ? json.substr(1, json.size() - 2) : json;  // a JSON string, plain
    }
    // Whether the paragraph is in the visible part of the page.
    bool visible(Fenetre& f, const std::string& id) {
        return evaluer(vue(f), "(function () { const r = document.getElementById('" + id +
                                   "').getBoundingClientRect();"
                                   "  return r.top >= 0 && r.bottom <= innerHeight; })()") == "true";
    }
    // How many pixels of the shown part of the page are in the engine's highlight (yellow),
    // from the engine's own snapshot; -1 when it gave none.
    int surligne(Fenetre& f) {
        struct Cliche {
            GdkTexture* texture = nullptr;
            bool fini = false;
        };
        auto cliche = std::make_shared<Cliche>();
        webkit_web_view_get_snapshot(
            dynamic_cast<VueWebkit&>(vue(f)).webkit(), WEBKIT_SNAPSHOT_REGION_VISIBLE, WEBKIT_SNAPSHOT_OPTIONS_NONE,
            nullptr,
            [](GObject* source, GAsyncResult* resultat, gpointer donnee) {
                std::unique_ptr<std::shared_ptr<Cliche>> c(static_cast<std::shared_ptr<Cliche>*>(donnee));
                (*c)->texture = webkit_web_view_get_snapshot_finish(WEBKIT_WEB_VIEW(source), resultat, nullptr);
                (*c)->fini = true;
            },
            new std::shared_ptr<Cliche>(cliche));
        if (!attendre([&] { return cliche->fini; }) || !cliche->texture) return -1;
        const int w = gdk_texture_get_width(cliche->texture), h = gdk_texture_get_height(cliche->texture);
        std::vector<guchar> octets(static_cast<std::size_t>(w) * h * 4);
        gdk_texture_download(cliche->texture, octets.data(), static_cast<gsize>(w) * 4);
        g_object_unref(cliche->texture);
        int n = 0;
        for (std::size_t i = 0; i < octets.size(); i += 4) {  // B, G, R, A in memory
            if (octets[i + 2] > 200 && octets[i + 1] > 180 && octets[i] < 120) ++n;
        }
        return n;
    }
    static bool compte(Fenetre& f, const std::string& attendu) {
        return attendre([&] { return f.recherche().compte().get_text().raw() == attendu; });
    }
};

TEST_F(RechercheE2e, CompteParcourtEtEfface) {
    auto& f = fenetreChargee();
    auto& barre = f.recherche();
    // Typed a key at a time from the middle of the page: the first match is the page's first,
    // whatever the page had selected and whatever each key found.
    evaluer(vue(f), "getSelection().selectAllChildren(document.getElementById('p7')); 0");
    barre.ouvrir();
    for (const char* texte : {"C", "Ch", "ChA", "ChAt"}) barre.champ().set_text(texte);
    ASSERT_TRUE(compte(f, "1 sur 12")) << barre.compte().get_text();
    EXPECT_TRUE(attendre([&] { return selection(f) == "p0:CHAT"; })) << selection(f);

    // Forward, each match selected and brought into view.
    const std::pair<int, const char*> pas[] = {{1, "p1:chat"}, {1, "p2:chat"}, {1, "p3:CHAT"}};
    for (const auto& [n, attendu] : pas) {
        barre.suivant();
        EXPECT_TRUE(attendre([&] { return selection(f) == attendu; })) << selection(f);
    }
    EXPECT_EQ(barre.compte().get_text(), "4 sur 12");
    EXPECT_TRUE(visible(f, "p3"));
    EXPECT_FALSE(visible(f, "p0"));

    // Back past the first: the last one, at the bottom of the page.
    for (int i = 0; i < 4; ++i) barre.precedent();
    EXPECT_TRUE(attendre([&] { return selection(f) == "p11:chat"; })) << selection(f);  // in "chaton"
    EXPECT_EQ(barre.compte().get_text(), "12 sur 12");
    EXPECT_TRUE(attendre([&] { return visible(f, "p11"); }));
    barre.suivant();  // and forward past the last: the first again
    EXPECT_TRUE(attendre([&] { return selection(f) == "p0:CHAT"; })) << selection(f);
    EXPECT_EQ(barre.compte().get_text(), "1 sur 12");

    barre.champ().set_text("chaton");
    EXPECT_TRUE(compte(f, "1 sur 4"));
    barre.champ().set_text("chatons");
    EXPECT_TRUE(compte(f, "Aucun résultat"));
    barre.champ().set_text("souris");
    EXPECT_TRUE(compte(f, "1 sur 1"));
    EXPECT_TRUE(attendre([&] { return selection(f) == "fin:souris"; })) << selection(f);
    // Four matches in view: the one selected, and three highlighted, until the bar closes.
    barre.champ().set_text("mulot");
    ASSERT_TRUE(compte(f, "1 sur 4"));
    EXPECT_TRUE(attendre([&] { return surligne(f) > 50; })) << surligne(f);
    barre.fermer();
    EXPECT_FALSE(barre.get_visible());
    EXPECT_TRUE(attendre([&] { return surligne(f) == 0; })) << surligne(f);
}

// The field takes the page's selection, the first line of it, when the bar opens.
TEST_F(RechercheE2e, LaSelectionDeLaPageRemplitLeChamp) {
    auto& f = fenetreChargee();
    evaluer(vue(f), "(function () { const r = document.createRange();"
                    "  r.setStart(document.getElementById('p4').firstChild, 14);"
                    "  r.setEnd(document.getElementById('p6').firstChild, 4);"
                    "  getSelection().removeAllRanges(); getSelection().addRange(r); return 0; })()");
    f.recherche().ouvrir();
    EXPECT_TRUE(attendre([&] { return f.recherche().champ().get_text() == "chat"; }))
        << f.recherche().champ().get_text();
    EXPECT_TRUE(compte(f, "1 sur 12"));  // the selection is what is searched
}

// A selection in a text field is the field's own, read from it even though searching moves the
// page's selection; a password field's is never read.
TEST_F(RechercheE2e, LaSelectionDUnChampDeTexteEnEstUne) {
    auto& f = ouvrir({serveur_.adresse("/champs.html")});
    auto& o = *f.onglets().onglets()[0];
    ASSERT_TRUE(attendre([&] { return o.vue && !o.charge && o.titre == "Champs"; }));
    evaluer(vue(f), "(function () { const s = document.getElementById('secret'); s.focus();"
                    "  s.setSelectionRange(3, 7); return 0; })()");
    std::optional<std::optional<std::string>> lue;
    vue(f).lireSelection([&](std::optional<std::string> t) { lue = std::move(t); });
    ASSERT_TRUE(attendre([&] { return lue.has_value(); }));
    EXPECT_EQ(*lue, std::optional<std::string>(""));

    // Reopened over an earlier text, which searching again would put in the page's selection.
    f.recherche().ouvrir();
    f.recherche().champ().set_text("perche");
    EXPECT_TRUE(compte(f, "1 sur 1"));
    f.recherche().fermer();
    evaluer(vue(f), "(function () { const c = document.getElementById('champ'); c.focus();"
                    "  c.setSelectionRange(3, 8); return 0; })()");
    f.recherche().ouvrir();
    EXPECT_TRUE(attendre([&] { return f.recherche().champ().get_text() == "hibou"; }))
        << f.recherche().champ().get_text();
    EXPECT_TRUE(compte(f, "1 sur 1"));
}

}  // namespace
}  // namespace sorvenia
