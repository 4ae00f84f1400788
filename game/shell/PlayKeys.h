// The keyboard of a play screen: the arrow keys move the focus frame (KeyFocus) over the board's
// tiles, skipping empty cells (nextTile); Tab moves it on through the
// screen's buttons and back to the board; Enter or Space presses what it frames, a tile as a tap
// does. The first key only shows the frame where the focus is; the next touch hides it again.
// The back key stays the screen's own.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Menu.h"
#include "engine/core/Node.h"

class KeyFocus;

class PlayKeys {
 public:
  // A button of the screen: what the frame goes round, and what pressing it does.
  struct Button {
    eng::Node* node;
    std::function<void()> press;
  };
  struct Hooks {
    std::function<std::vector<eng::Node*>()> tiles;  // the tiles that can be pressed now
    std::function<void(eng::Node*)> pressTile;       // what a tap on one does
    std::function<std::vector<Button>()> buttons;    // Tab's round after the board
  };
  // A menu item as a Button.
  static Button item(eng::MenuItem* item);
  enum class Arrow { Left, Right, Up, Down };

  // Puts the frame on `layer` (drawn above its board) and listens to its keys; the layer keeps
  // both.
  static std::shared_ptr<PlayKeys> attach(eng::Node* layer, Hooks hooks);

  // The tile `arrow` leads to from `from` among `tiles` (by their world centres), or null. Left
  // and Right go along the row past empty cells, and on from a row's end to the next row in
  // reading order, so every tile can be reached; Up and Down go to the nearest row that way that
  // holds a tile, to its tile nearest across.
  static eng::Node* nextTile(const eng::Node* from, Arrow arrow,
                             const std::vector<eng::Node*>& tiles);

  KeyFocus* frame() const { return frame_; }
  // What the focus is on: a tile, a button, or null before the first key.
  eng::Node* focused() const;

 private:
  PlayKeys(eng::Node* layer, Hooks hooks);
  void keyReleased(eng::KeyCode k);
  void focus(eng::Node* n);
  std::vector<Button> buttons() const;
  bool isTile(const eng::Node* n) const;
  // Where the focus goes back to on the board: its last tile, or the one nearest to where that
  // was when it has gone (matched), or the first in reading order.
  eng::Node* backToBoard(const std::vector<eng::Node*>& tiles) const;

  Hooks hooks_;
  KeyFocus* frame_ = nullptr;  // a child of the layer
  std::weak_ptr<eng::Node> focus_;
  std::weak_ptr<eng::Node> lastTile_;  // the board's last focus, where Tab comes back to
  eng::Vec2 lastAt_;  // world centre of the last focus, for when a matched tile goes
};
