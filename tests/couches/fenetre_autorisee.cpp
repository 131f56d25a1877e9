// Compiles: what the window may use (views, engine shell, core), through its include root.
#include "engine/moteur.hpp"
#include "interfaces/horloge.hpp"
#include "views/bulle.hpp"
#include "window/fenetre.hpp"
