// The VPN as a window sees it: turning it on and off, the toolbar button, the renewal.

#include "window/fenetre.hpp"

namespace sorvenia {

void Fenetre::demarrerVpn() {}
void Fenetre::allumerVpn() {}
void Fenetre::eteindreVpn() {}
void Fenetre::basculerVpn() {}
void Fenetre::majVpn() {}

}  // namespace sorvenia
