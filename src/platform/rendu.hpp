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

// To be called before GTK starts.
void choisirAvantGtk();

}  // namespace sorvenia::Rendu
