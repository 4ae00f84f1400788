// XXL_Block: tints (white idle, red selected, green hinted) and how the star on a tile looks.
#include "xxl/XXL_Block.h"

#include "engine/core/Action.h"
#include "engine/core/Sprite.h"
#include "xxl/XXL_Level.h"

using namespace eng;

namespace {
// Gives a tile its colours, star and fade, while the decisions come from outside: taps leave
// through one hook and the start of a removal through the other. myInit has to follow create,
// because it connects the taps. The star is a child found by its tag, and its fall is an action
// with a tag of its own, so either can be ended alone.
constexpr Color3B kWhite{255, 255, 255};
constexpr Color3B kRed{255, 90, 90};
constexpr Color3B kGreen{110, 230, 110};
}  // namespace

Ptr<XXL_Block> XXL_Block::create(const std::string& image, int starTime) {
  auto tile = std::make_shared<XXL_Block>();
  if (!tile->init() || !tile->initWithImages(image, "", "")) return nullptr;
  if (starTime > 0) tile->createStar(starTime);
  return tile;
}

void XXL_Block::myInit(Hooks hooks) {
  m_hooks = std::move(hooks);
  addClickEventListener([this](Node* sender) { clickCallBack(sender); });
  setColor(kWhite);
}

void XXL_Block::clickCallBack(Node*) {
  if (m_matched || !m_hooks.tapped) return;
  auto keep = self();
  m_hooks.tapped(this);
}

void XXL_Block::createStar(int seconds) {
  auto star = Sprite::create("s2.png");
  Size s = getContentSize();
  star->setPosition(s.width - 18, s.height - 18);
  addChild(star, 1, kStarTag);
  star->runAction(RepeatForever::create(RotateBy::create(1, 180)));
  m_starTime = seconds;
}

void XXL_Block::starLost() {
  Node* s = star();
  if (!s) return;
  // Its layer takes it off when the board says it has fallen.
  auto fall = MoveBy::create(xxl::Level::kStarFallSeconds, {0, -1000});
  fall->setTag(kStarFallTag);
  s->runAction(fall);
}

// Stops the tagged fall only; the endless spin from createStar goes on.
void XXL_Block::catchStar() {
  if (Node* s = star()) s->stopActionByTag(kStarFallTag);
}

void XXL_Block::removeStar() {
  removeChildByTag(kStarTag, true);
  m_starTime = -1;
}

void XXL_Block::setSelectState(bool selected) { setColor(selected ? kRed : kWhite); }

void XXL_Block::setTipStated(float delay) {
  scheduleOnce([this](float) { changeToTipState(); }, delay, "tipState");
}

void XXL_Block::changeToTipState() { setColor(kGreen); }

void XXL_Block::unVisiableBlock() { removeFromParent(true); }

void XXL_Block::bomb(float) {
  auto keep = self();
  runAction(Sequence::create(FadeOut::create(1), CallFunc::create([this] { unVisiableBlock(); })));
  Node* panel = getParent();
  Vec2 offset;
  if (panel) {
    Vec2 corner = panel->getPosition() -
                  Vec2(panel->getContentSize().width / 2, panel->getContentSize().height / 2);
    // The tile's position is relative to its panel, so the panel's lower left corner is added to
    // it, cut to whole numbers. A panel centred at (360, 600) and sized 701 by 800 has its corner
    // at (9.5, 200), which becomes (9, 200).
    offset = Vec2(static_cast<float>(static_cast<int>(corner.x)),
                  static_cast<float>(static_cast<int>(corner.y)));
  }
  // Called while the fade is still running, so the effects start with it.
  if (m_hooks.removed) m_hooks.removed(this, getPosition() + offset);
}
