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
  if (hooks_.tiles && isTile(n)) lastTile_ = n->self();
  lastAt_ = centre(n);
  frame_->frame(n);
}

Node* PlayKeys::nextTile(const Node* from, Arrow arrow, const std::vector<Node*>& tiles) {
  if (!from) return nullptr;
  const Vec2 a = centre(from);
  Node* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  for (Node* t : tiles) {
    if (t == from) continue;
    const Vec2 b = centre(t);
    float along = 0, aside = 0;
    switch (arrow) {
      case Arrow::Right:
        along = b.x - a.x, aside = b.y - a.y;
        break;
      case Arrow::Left:
        along = a.x - b.x, aside = b.y - a.y;
        break;
      case Arrow::Up:
        along = b.y - a.y, aside = b.x - a.x;
        break;
      case Arrow::Down:
        along = a.y - b.y, aside = b.x - a.x;
        break;
    }
    // Only what lies that way, within a cone of 45 degrees either side.
    if (along < 1 || std::fabs(aside) > along) continue;
    const float score = along + 2 * std::fabs(aside);
    if (score < bestScore) {
      bestScore = score;
      best = t;
    }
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
    focus(now ? now : (tiles.empty() ? nullptr : tiles.front()));
    return;
  }
  if (!now && !tiles.empty()) {
    // The framed tile went (matched): the focus goes to the nearest one left.
    Node* near = *std::min_element(tiles.begin(), tiles.end(), [this](Node* a, Node* b) {
      const Vec2 da = centre(a) - lastAt_, db = centre(b) - lastAt_;
      return da.x * da.x + da.y * da.y < db.x * db.x + db.y * db.y;
    });
    focus(near);
    return;
  }
  if (arrow) {
    if (!onTile) {
      focus(tiles.empty() ? nullptr : tiles.front());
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
    // The board comes back where the focus left it.
    Ptr<Node> last = lastTile_.lock();
    const bool lastOn = last && std::find(tiles.begin(), tiles.end(), last.get()) != tiles.end();
    if (!tiles.empty()) round.push_back(onTile ? now : lastOn ? last.get() : tiles.front());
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

bool PlayKeys::isTile(const Node* n) const {
  for (Node* t : hooks_.tiles())
    if (t == n) return true;
  return false;
}

std::vector<PlayKeys::Button> PlayKeys::buttons() const {
  return hooks_.buttons ? hooks_.buttons() : std::vector<Button>{};
}
