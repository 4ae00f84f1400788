// Touch and key listeners. A touch is claimed when it begins; the claiming listener then gets its
// moves, end or cancel. Listeners are asked top-most first, in drawing order.
#pragma once
#include <functional>

#include "engine/core/Types.h"

namespace eng {

struct Touch {
  int id = 0;
  Vec2 location;          // design points, origin bottom left
  Vec2 startLocation;     // where it began
  Vec2 previousLocation;  // before the last move
  Vec2 getLocation() const { return location; }
  Vec2 getStartLocation() const { return startLocation; }
  Vec2 getPreviousLocation() const { return previousLocation; }
  Vec2 getDelta() const { return location - previousLocation; }
};

class TouchListener {
 public:
  static Ptr<TouchListener> create() { return std::make_shared<TouchListener>(); }
  // A listener that hands every phase to `target`'s onTouchBegan/Moved/Ended/Cancelled.
  template <class T>
  static Ptr<TouchListener> forwardingTo(T* target, bool swallow) {
    auto l = create();
    l->swallowTouches = swallow;
    l->onBegan = [target](Touch& t) { return target->onTouchBegan(t); };
    l->onMoved = [target](Touch& t) { target->onTouchMoved(t); };
    l->onEnded = [target](Touch& t) { target->onTouchEnded(t); };
    l->onCancelled = [target](Touch& t) { target->onTouchCancelled(t); };
    return l;
  }
  // Return true to claim the touch.
  std::function<bool(Touch&)> onBegan;
  std::function<void(Touch&)> onMoved;
  std::function<void(Touch&)> onEnded;
  std::function<void(Touch&)> onCancelled;
  // A claimed, swallowed touch is not offered to listeners beneath.
  bool swallowTouches = false;
  bool enabled = true;
  void setSwallowTouches(bool s) { swallowTouches = s; }
};

// Back is the phone's back key (Escape on a desktop). The rest come from a desktop keyboard; F11
// (or Alt+Enter) is the fullscreen toggle, which the backend may take before any screen.
enum class KeyCode {
  Back,
  Menu,
  Other,
  Backspace,
  Left,
  Right,
  Up,
  Down,
  Enter,
  Space,
  Tab,
  F11,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z
};

// 'A' to 'Z' for a letter key, 0 for any other.
inline char letterOf(KeyCode k) {
  const int i = static_cast<int>(k) - static_cast<int>(KeyCode::A);
  return i >= 0 && i < 26 ? static_cast<char>('A' + i) : 0;
}
// The key of an upper- or lower-case letter; Other for anything else.
inline KeyCode keyOfLetter(char c) {
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  if (c < 'A' || c > 'Z') return KeyCode::Other;
  return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (c - 'A'));
}

class KeyListener {
 public:
  static Ptr<KeyListener> create() { return std::make_shared<KeyListener>(); }
  std::function<void(KeyCode)> onKeyReleased;
  bool enabled = true;
  // A modal dialog's: once it has been asked, no listener beneath it is.
  bool swallowKeys = false;
};

}  // namespace eng
