// Keyboard play in tests: the arrow keys walk a play screen's focus frame onto a tile, as a
// player looking at the screen would, and say where the frame is.
#pragma once
#include <cmath>

#include "engine/core/Input.h"
#include "engine/headless/Headless.h"
#include "shell/KeyFocus.h"

namespace keywalk {

// The play screen's own frame (a dialog's would be a child of the dialog).
inline KeyFocus* frameOf(const eng::Node* layer) {
  for (const auto& c : layer->getChildren())
    if (auto* f = dynamic_cast<KeyFocus*>(c.get())) return f;
  return nullptr;
}

inline eng::Vec2 centre(const eng::Node* n) {
  const eng::Size s = n->getContentSize();
  return n->convertToWorldSpace({s.width / 2, s.height / 2});
}

// Presses arrows until the frame is on `target`: up or down to its row, then along it, the other
// way when that goes nowhere. False when it cannot get there.
inline bool keyTo(eng::headless::Runner& run, const eng::Node* layer, const eng::Node* target) {
  using eng::KeyCode;
  KeyFocus* f = frameOf(layer);
  if (!f || !target) return false;
  if (!f->shown()) run.key(KeyCode::Right);  // the first key only shows the frame
  for (int i = 0; i < 40; ++i) {
    const eng::Node* now = f->target();
    if (!f->shown() || !now) return false;
    if (now == target) return true;
    const eng::Vec2 d = centre(target) - centre(now);
    const KeyCode h = d.x > 0 ? KeyCode::Right : KeyCode::Left;
    const KeyCode v = d.y > 0 ? KeyCode::Up : KeyCode::Down;
    // To the target's row first, then along it: the arrows go row by row.
    const bool wide = std::fabs(d.y) < 2;
    run.key(wide ? h : v);
    if (f->target() == now) run.key(wide ? v : h);
    if (f->target() == now) return false;
  }
  return false;
}

}  // namespace keywalk
