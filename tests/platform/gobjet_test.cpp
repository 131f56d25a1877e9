/*
 * Checks the GObject handle and the scoped signal connection against GObject's own reference
 * counts and callbacks. A weak reference raises a flag when the object is disposed of, so its end
 * can be seen without reading freed memory. Nested scopes fix the order in which owners let go.
 */
#include "interfaces/gobjet.hpp"

#include <gtest/gtest.h>

namespace sorvenia {
namespace {

// An initially-unowned object already sunk, as a widget held by a container.
GObject* nouveauCoule() { return G_OBJECT(g_object_ref_sink(g_object_new(G_TYPE_INITIALLY_UNOWNED, nullptr))); }

TEST(GObjet, AdopterEtRetenirComptentJuste) {
    GObject* brut = G_OBJECT(g_object_new(G_TYPE_OBJECT, nullptr));  // one reference, ours
    bool fini = false;
    g_object_weak_ref(brut, [](gpointer f, GObject*) { *static_cast<bool*>(f) = true; }, &fini);
    {
        auto garde = GObjet<GObject>::retenir(brut);  // two
        {
            // Adopting adds no reference: the count stays at 2, one for each handle.
            auto adopte = GObjet<GObject>::adopter(brut);  // takes ours
            EXPECT_EQ(brut->ref_count, 2u);
            GObjet<GObject> deplace = std::move(adopte);
            EXPECT_FALSE(adopte);
            EXPECT_EQ(deplace.get(), brut);
        }
        // Only `deplace` gave a reference back; the emptied `adopte` had none to release, or the
        // count would be 0 here.
        EXPECT_EQ(brut->ref_count, 1u);
        EXPECT_FALSE(fini);
    }
    EXPECT_TRUE(fini);
}

TEST(GObjet, LesReferencesFlottantesSontCoulees) {
    for (bool adopter : {true, false}) {
        GObject* flottant = G_OBJECT(g_object_new(G_TYPE_INITIALLY_UNOWNED, nullptr));
        ASSERT_TRUE(g_object_is_floating(flottant));
        bool fini = false;
        g_object_weak_ref(flottant, [](gpointer f, GObject*) { *static_cast<bool*>(f) = true; }, &fini);
        {
            // Either way the floating reference becomes the handle's own, so the count stays 1 and
            // the scope's end disposes of the object.
            auto o = adopter ? GObjet<GObject>::adopter(flottant) : GObjet<GObject>::retenir(flottant);
            EXPECT_FALSE(g_object_is_floating(flottant));
            EXPECT_EQ(flottant->ref_count, 1u);
        }
        EXPECT_TRUE(fini) << adopter;
    }
    GObject* coule = nouveauCoule();
    // Nothing floats any more, so a second sink here would add a reference and give 2.
    auto o = GObjet<GObject>::adopter(coule);
    EXPECT_EQ(coule->ref_count, 1u);
}

TEST(ConnexionG, CoupeeQuandElleDisparait) {
    auto objet = GObjet<GObject>::adopter(G_OBJECT(g_object_new(G_TYPE_OBJECT, nullptr)));
    int appels = 0;
    auto rappel = +[](GObject*, GParamSpec*, int* n) { ++*n; };
    {
        ConnexionG c(objet.get(), "notify", rappel, &appels);
        g_signal_emit_by_name(objet.get(), "notify", nullptr);
        EXPECT_EQ(appels, 1);
        // The handler follows the move: still connected, and once only, so the count goes from 1
        // to 2.
        ConnexionG deplacee = std::move(c);
        g_signal_emit_by_name(objet.get(), "notify", nullptr);
        EXPECT_EQ(appels, 2);
    }
    g_signal_emit_by_name(objet.get(), "notify", nullptr);
    EXPECT_EQ(appels, 2);
}

}  // namespace
}  // namespace sorvenia
