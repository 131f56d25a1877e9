#include "support/suivi_objets.hpp"

#include <algorithm>
#include <map>

#include <webkit/webkit.h>

namespace sorvenia::test {
namespace {

using Construit = void (*)(GObject*);

// The engine makes its objects wherever the code under test asks: rather than a hook in the
// product, each followed class's `constructed` is wrapped once for the process, and reports
// to the tracker alive at the time (on the main thread, where these objects are made).
std::map<GType, Construit>& originaux() {
    static std::map<GType, Construit> m;
    return m;
}
SuiviObjets* g_actif = nullptr;

void construit(GObject* objet) {
    for (GType t = G_OBJECT_TYPE(objet); t; t = g_type_parent(t)) {
        auto it = originaux().find(t);
        if (it == originaux().end()) continue;
        if (it->second) it->second(objet);
        break;
    }
    if (g_actif) g_actif->suivre(objet);
}

void envelopper(GType type) {
    if (originaux().contains(type)) return;
    auto* classe = static_cast<GObjectClass*>(g_type_class_ref(type));  // kept: the wrap stays
    originaux()[type] = classe->constructed;
    classe->constructed = construit;
}

}  // namespace

SuiviObjets::SuiviObjets() {
    for (GType t : {GTK_TYPE_WINDOW, WEBKIT_TYPE_WEB_VIEW, WEBKIT_TYPE_WEB_CONTEXT, WEBKIT_TYPE_NETWORK_SESSION,
                    WEBKIT_TYPE_USER_CONTENT_MANAGER}) {
        envelopper(t);
    }
    precedent_ = g_actif;
    g_actif = this;
}

SuiviObjets::~SuiviObjets() {
    if (g_actif == this) g_actif = precedent_;
    for (GObject* o : vivants_) g_object_weak_unref(o, finalise, this);
}

void SuiviObjets::suivre(GObject* objet) {
    g_object_weak_ref(objet, finalise, this);
    vivants_.push_back(objet);
    ++suivis_;
}

void SuiviObjets::finalise(void* donnee, GObject* objet) {
    std::erase(static_cast<SuiviObjets*>(donnee)->vivants_, objet);
}

std::vector<std::string> SuiviObjets::vivants() const {
    std::vector<std::string> noms;
    for (GObject* o : vivants_) noms.emplace_back(G_OBJECT_TYPE_NAME(o));
    return noms;
}

}  // namespace sorvenia::test
