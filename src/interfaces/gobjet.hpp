#pragma once
// Ownership of GLib and GObject handles. A `GObjet<T>` owns one reference to a GObject and
// says at the call site how it got it: `adopter` takes a reference the caller was given
// (transfer full), `retenir` adds one. Both sink a floating reference (fresh widgets such as
// a new web view are floating), so the owner always holds a real one.

#include <memory>
#include <utility>

#include <glib-object.h>

namespace sorvenia {

template <typename T>
class GObjet {
public:
    GObjet() = default;
    GObjet(std::nullptr_t) {}

    [[nodiscard]] static GObjet adopter(T* objet) {
        GObjet o;
        if (objet && g_object_is_floating(objet)) g_object_ref_sink(objet);
        o.objet_ = objet;
        return o;
    }
    [[nodiscard]] static GObjet retenir(T* objet) {
        GObjet o;
        if (objet) g_object_ref_sink(objet);
        o.objet_ = objet;
        return o;
    }

    GObjet(GObjet&& autre) noexcept : objet_(std::exchange(autre.objet_, nullptr)) {}
    GObjet& operator=(GObjet&& autre) noexcept {
        if (this != &autre) {
            vider();
            objet_ = std::exchange(autre.objet_, nullptr);
        }
        return *this;
    }
    GObjet(const GObjet&) = delete;
    GObjet& operator=(const GObjet&) = delete;
    ~GObjet() { vider(); }

    T* get() const { return objet_; }
    explicit operator bool() const { return objet_ != nullptr; }
    void vider() {
        if (objet_) g_object_unref(std::exchange(objet_, nullptr));
    }

private:
    T* objet_ = nullptr;
};

// Owners of plain GLib values.
struct LibererErreurG {
    void operator()(GError* e) const { g_error_free(e); }
};
struct LibererChaineG {
    void operator()(gchar* c) const { g_free(c); }
};
struct LibererOctetsG {
    void operator()(GBytes* o) const { g_bytes_unref(o); }
};
using ErreurG = std::unique_ptr<GError, LibererErreurG>;
using ChaineG = std::unique_ptr<gchar, LibererChaineG>;
using OctetsG = std::unique_ptr<GBytes, LibererOctetsG>;

// One C signal connection, cut when the owner goes. The instance is held strongly so the
// disconnection always has something to act on.
class ConnexionG {
public:
    ConnexionG() = default;
    template <typename F>
    ConnexionG(gpointer instance, const char* signal, F rappel, gpointer donnee)
        : instance_(GObjet<GObject>::retenir(G_OBJECT(instance))),
          id_(g_signal_connect(instance, signal, G_CALLBACK(rappel), donnee)) {}
    ConnexionG(ConnexionG&& autre) noexcept
        : instance_(std::move(autre.instance_)), id_(std::exchange(autre.id_, 0)) {}
    ConnexionG& operator=(ConnexionG&& autre) noexcept {
        if (this != &autre) {
            couper();
            instance_ = std::move(autre.instance_);
            id_ = std::exchange(autre.id_, 0);
        }
        return *this;
    }
    ~ConnexionG() { couper(); }
    void couper() {
        if (id_ && instance_) g_signal_handler_disconnect(instance_.get(), id_);
        id_ = 0;
        instance_.vider();
    }

private:
    GObjet<GObject> instance_;
    gulong id_ = 0;
};

}  // namespace sorvenia
