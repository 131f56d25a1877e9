/*
 * Plays a notification server over D-Bus. The constructor registers an object on the session bus,
 * claims the name and turns the main loop until ownership is reported. Method calls then reach
 * `appel`, which stores notifications in `recues_` and answers with an id; `cliquer` sends that id
 * back in a signal. Calls are served from the main loop, so it must turn for anything to be
 * recorded.
 */
#include "support/bureau_notifications.hpp"

#include "support/attente.hpp"

namespace sorvenia::test {

namespace {
// GDBus checks incoming arguments against this description before it calls `appel`, which is why
// the handler reads children 3, 4 and 5 without testing their types. Change both together.
constexpr const char* kInterface = R"(
<node>
  <interface name="org.freedesktop.Notifications">
    <method name="Notify">
      <arg type="s" direction="in"/><arg type="u" direction="in"/><arg type="s" direction="in"/>
      <arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="as" direction="in"/>
      <arg type="a{sv}" direction="in"/><arg type="i" direction="in"/><arg type="u" direction="out"/>
    </method>
    <method name="CloseNotification"><arg type="u" direction="in"/></method>
    <method name="GetCapabilities"><arg type="as" direction="out"/></method>
    <method name="GetServerInformation">
      <arg type="s" direction="out"/><arg type="s" direction="out"/><arg type="s" direction="out"/>
      <arg type="s" direction="out"/>
    </method>
    <signal name="NotificationClosed"><arg type="u"/><arg type="u"/></signal>
    <signal name="ActionInvoked"><arg type="u"/><arg type="s"/></signal>
  </interface>
</node>)";
}  // namespace

void BureauNotifications::appel(GDBusConnection*, const char*, const char*, const char*, const char* methode,
                                GVariant* parametres, GDBusMethodInvocation* invocation, gpointer moi) {
    auto* b = static_cast<BureauNotifications*>(moi);
    const std::string m = methode;
    if (m == "Notify") {
        const char *titre = nullptr, *corps = nullptr;
        // "&s" borrows the text from `parametres` without copying it; the strings built for
        // `recues_` are what outlives the call.
        g_variant_get_child(parametres, 3, "&s", &titre);
        g_variant_get_child(parametres, 4, "&s", &corps);
        GVariant* actions = g_variant_get_child_value(parametres, 5);
        bool cliquable = false;
        // The array is flat, a key followed by its label, hence the step of 2. With four entries
        // the keys are at 0 and 2; with three, the last key has no label and is skipped (3 < 3 is
        // false).
        for (gsize i = 0; i + 1 < g_variant_n_children(actions); i += 2) {
            const char* cle = nullptr;
            g_variant_get_child(actions, i, "&s", &cle);
            if (cle && std::string(cle) == "default") cliquable = true;
        }
        g_variant_unref(actions);
        // Shared by all instances, so a second server carries on: after ids 1 and 2 it gives 3.
        // The increment comes first, so numbering starts at 1.
        static std::uint32_t derniere = 0;
        b->recues_.push_back({titre ? titre : "", corps ? corps : "", cliquable, ++derniere});
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", derniere));
    } else if (m == "GetCapabilities") {
        const char* capacites[] = {"body", nullptr};
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(^as)", capacites));
    } else if (m == "GetServerInformation") {
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(ssss)", "essai", "sorvenia", "1", "1.2"));
    } else {
        // GDBus refuses methods absent from the interface, so this is `CloseNotification`; null
        // stands for an empty reply.
        g_dbus_method_invocation_return_value(invocation, nullptr);
    }
}

BureauNotifications::BureauNotifications() {
    bus_ = GObjet<GDBusConnection>::adopter(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr));
    // Without a session bus the ids stay 0 and the destructor has nothing to undo.
    if (!bus_) return;
    GDBusNodeInfo* noeud = g_dbus_node_info_new_for_xml(kInterface, nullptr);
    static const GDBusInterfaceVTable table = {appel, nullptr, nullptr, {}};
    objet_ = g_dbus_connection_register_object(bus_.get(), "/org/freedesktop/Notifications", noeud->interfaces[0], &table,
                                               this, nullptr, nullptr);
    g_dbus_node_info_unref(noeud);
    // The object is registered before the name is claimed, so a client that sees the name appear
    // finds it ready to answer.
    nom_ = g_bus_own_name_on_connection(
        bus_.get(), "org.freedesktop.Notifications", G_BUS_NAME_OWNER_FLAGS_NONE,
        [](GDBusConnection*, const char*, gpointer moi) { static_cast<BureauNotifications*>(moi)->possede_ = true; },
        nullptr, this, nullptr);
    // The callback that sets `possede_` runs from the main loop, so blocking here without turning
    // it would never see the name acquired.
    attendre([this] { return possede_; }, std::chrono::seconds(10));
}

void BureauNotifications::cliquer(std::size_t i) {
    // The null destination broadcasts the signal to whoever listens. `at` throws when no `i`-th
    // notification was received.
    g_dbus_connection_emit_signal(bus_.get(), nullptr, "/org/freedesktop/Notifications",
                                  "org.freedesktop.Notifications", "ActionInvoked",
                                  g_variant_new("(us)", recues_.at(i).id, "default"), nullptr);
}

BureauNotifications::~BureauNotifications() {
    if (nom_) g_bus_unown_name(nom_);
    if (objet_) g_dbus_connection_unregister_object(bus_.get(), objet_);
}

}  // namespace sorvenia::test
