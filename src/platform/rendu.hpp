#pragma once
// How pages and the interface are drawn. Without a graphics device, GL is a software
// implementation on the processor: GTK's GL renderer and the engine's compositing then cost
// more memory in each process and more time at start than drawing without GL, for nothing
// the user can see. On such a machine both draw without GL; with a device, both keep their
// defaults. A renderer the user chose through GSK_RENDERER is left alone.

#include <filesystem>

namespace sorvenia::Rendu {

// True when `dri` holds a device node of a graphics card (card* or renderD*).
bool materielGraphique(const std::filesystem::path& dri = "/dev/dri");

// The machine's answer, read once.
bool avecGl();

// To be called before GTK starts. Without a device GTK is also kept from opening GL at all,
// here and in the web processes: loading the software implementation as the display opens
// costs tens of milliseconds of start, and a few MiB in each process. Applications the
// browser opens do not inherit these choices (interfaces/environnement_propre.hpp).
void choisirAvantGtk();

// Held while the engine's context is made: on a machine without a graphics device the
// engine's side in this process then finds no GL (the GL loader is shown no driver, from
// choisirAvantGtk() on, or from here when that did not run), takes pages through shared
// memory, as it does anyway when they are drawn without GL, and the software GL with its
// compiler (about 20 MiB and 40 ms of start here) is never loaded into this process. Its end
// shows the loader its drivers again, so web processes started afterwards keep GL for WebGL.
class SansGlIci {
public:
    SansGlIci();
    ~SansGlIci();
    SansGlIci(const SansGlIci&) = delete;
    SansGlIci& operator=(const SansGlIci&) = delete;
};

}  // namespace sorvenia::Rendu
