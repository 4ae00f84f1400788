// The star burst of the start menu and of a matched tile.
#pragma once
#include "engine/core/Node.h"

// A burst from "mylizi.plist" at `at`, emitting for 0.2 s, in a particle batch on "s1.png"
// (capacity 500); particle and batch at z-order 100000. Both go once the burst has ended.
void g_addBurst(eng::Node* parent, eng::Vec2 at);
