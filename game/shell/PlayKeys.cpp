// PlayKeys: spatial moves between tile centres, a round of buttons, presses through the hooks.
#include "shell/PlayKeys.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "shell/KeyFocus.h"

using namespace eng;

namespace {
// Above the board and its bars, below the dialogs (666) so their dimmers cover it.
constexpr int kFrameZ = 600;

Vec2 centre(const Node* n) {
  const Size s = n->getContentSize();
  return n->convertToWorldSpace({s.width / 2, s.height / 2});
}

bool usable(const Node* n) {
  if (!n || !n->getParent() || !n->isShownWithAncestors()) return false;
  const auto* item = dynamic_cast<const MenuItem*>(n);
  return !item || item->isEnabled();
}
}  // namespace

std::shared_ptr<PlayKeys> PlayKeys::attach(Node* layer, Hooks hooks) {
  if (!layer) return nullptr;
  auto keys = std::shared_ptr<PlayKeys>(new PlayKeys(layer, std::move(hooks)));
  auto listener = KeyListener::create();
  listener->onKeyReleased = [keys](KeyCode k) { keys->keyReleased(k); };
  layer->addKeyListener(listener);
  return keys;
}

PlayKeys::PlayKeys(Node* layer, Hooks hooks) : hooks_(std::move(hooks)) {
  auto frame = KeyFocus::create();
  frame_ = frame.get();
  layer->addChild(frame, kFrameZ);
}

PlayKeys::Button PlayKeys::item(MenuItem* item) {
  std::weak_ptr<Node> weak = item ? item->self() : nullptr;
  return {item, [weak] {
            if (auto n = weak.lock()) static_cast<MenuItem*>(n.get())->activate();
          }};
}

Node* PlayKeys::focused() const {
  Ptr<Node> n = focus_.lock();
  return usable(n.get()) ? n.get() : nullptr;
}

void PlayKeys::focus(Node* n) {
  if (!n) return;
  focus_ = n->self();
  if (hooks_.tiles && isTile(n)) {
    lastTile_ = n->self();
    lastAt_ = centre(n);
  }
  frame_->frame(n);
}

Node* PlayKeys::nextTile(const Node* from, Arrow arrow, const std::vector<Node*>& tiles) {
  if (!from) return nullptr;
  const Vec2 a = centre(from);
  // Tiles whose centres lie this close in height are on one row.
  const float tol = std::max(4.f, from->getContentSize().height * from->getScaleY() / 3);
  auto sameRow = [&](const Vec2& b) { return std::fabs(b.y - a.y) < tol; };
  Node* best = nullptr;
  Vec2 bestAt;
  auto consider = [&](Node* t, auto better) {
    const Vec2 b = centre(t);
    if (!best || better(b, bestAt)) {
      best = t;
      bestAt = b;
    }
  };
  const bool forward = arrow == Arrow::Right;
  if (arrow == Arrow::Right || arrow == Arrow::Left) {
    // Along the row to the next tile, past empty cells; from a row's end on to the next row in
    // reading order (top to bottom), so that every tile can be reached.
    for (Node* t : tiles) {
      const Vec2 b = centre(t);
      if (t == from || !sameRow(b) || (forward ? b.x <= a.x : b.x >= a.x)) continue;
      consider(t, [&](Vec2 p, Vec2 q) { return forward ? p.x < q.x : p.x > q.x; });
    }
    if (best) return best;
    for (Node* t : tiles) {
      const Vec2 b = centre(t);
      if (forward ? b.y > a.y - tol : b.y < a.y + tol) continue;
      // The nearest row that way, and in it the first (or last) tile.
      consider(t, [&](Vec2 p, Vec2 q) {
        if (std::fabs(p.y - q.y) >= tol) return forward ? p.y > q.y : p.y < q.y;
        return forward ? p.x < q.x : p.x > q.x;
      });
    }
    return best;
  }
  // Up or down: the nearest row that way that holds a tile, and in it the tile nearest across.
  const bool up = arrow == Arrow::Up;
  for (Node* t : tiles) {
    const Vec2 b = centre(t);
    if (up ? b.y < a.y + tol : b.y > a.y - tol) continue;
    consider(t, [&](Vec2 p, Vec2 q) {
      if (std::fabs(p.y - q.y) >= tol) return up ? p.y < q.y : p.y > q.y;
      return std::fabs(p.x - a.x) < std::fabs(q.x - a.x);
    });
  }
  return best;
}

void PlayKeys::keyReleased(KeyCode k) {
  std::vector<Node*> tiles;
  if (hooks_.tiles)
    for (Node* t : hooks_.tiles())
      if (usable(t)) tiles.push_back(t);
  Node* now = focused();
  const bool onTile = now && std::find(tiles.begin(), tiles.end(), now) != tiles.end();
  const bool arrow =
      k == KeyCode::Left || k == KeyCode::Right || k == KeyCode::Up || k == KeyCode::Down;
  if (!arrow && k != KeyCode::Tab && k != KeyCode::Enter && k != KeyCode::Space) return;

  // The first key (after a touch, too) shows where the focus is and does nothing else.
  if (!frame_->shown() && (frame_->hiddenByTouch() || now)) {
    focus(now ? now : backToBoard(tiles));
    return;
  }
  if (!now && !tiles.empty()) {
    // The framed tile went (matched): the focus goes to the nearest one left.
    focus(backToBoard(tiles));
    return;
  }
  if (arrow) {
    // From a button, or a matched tile fading away, the arrows come back to the board first.
    if (!onTile) {
      focus(backToBoard(tiles));
      return;
    }
    const Arrow a = k == KeyCode::Left    ? Arrow::Left
                    : k == KeyCode::Right ? Arrow::Right
                    : k == KeyCode::Up    ? Arrow::Up
                                          : Arrow::Down;
    if (Node* next = nextTile(now, a, tiles)) focus(next);
    return;
  }
  if (k == KeyCode::Tab) {
    // Board, then each button in turn, then the board again.
    std::vector<Node*> round;
    if (!tiles.empty()) round.push_back(onTile ? now : backToBoard(tiles));
    for (const Button& b : buttons())
      if (usable(b.node)) round.push_back(b.node);
    if (round.empty()) return;
    auto at = std::find(round.begin(), round.end(), onTile ? round.front() : now);
    focus(at == round.end() || at + 1 == round.end() ? round.front() : *(at + 1));
    return;
  }
  // Enter or Space.
  if (!now) return;
  Ptr<Node> keep = now->self();
  if (onTile) {
    if (hooks_.pressTile) hooks_.pressTile(now);
    return;
  }
  for (const Button& b : buttons())
    if (b.node == now && b.press) {
      b.press();
      return;
    }
}

Node* PlayKeys::backToBoard(const std::vector<Node*>& tiles) const {
  if (tiles.empty()) return nullptr;
  Ptr<Node> last = lastTile_.lock();
  if (last && std::find(tiles.begin(), tiles.end(), last.get()) != tiles.end()) return last.get();
  if (!last && lastAt_ == Vec2{}) {
    // Never on the board yet: its first tile in reading order, at the top left.
    return *std::min_element(tiles.begin(), tiles.end(), [](Node* a, Node* b) {
      const Vec2 p = centre(a), q = centre(b);
      return std::fabs(p.y - q.y) > 4 ? p.y > q.y : p.x < q.x;
    });
  }
  // The tile the focus was on has gone: the nearest one left.
  return *std::min_element(tiles.begin(), tiles.end(), [this](Node* a, Node* b) {
    const Vec2 da = centre(a) - lastAt_, db = centre(b) - lastAt_;
    return da.x * da.x + da.y * da.y < db.x * db.x + db.y * db.y;
  });
}

bool PlayKeys::isTile(const Node* n) const {
  for (Node* t : hooks_.tiles())
    if (t == n) return true;
  return false;
}

std::vector<PlayKeys::Button> PlayKeys::buttons() const {
  return hooks_.buttons ? hooks_.buttons() : std::vector<Button>{};
}
