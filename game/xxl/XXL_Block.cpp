// XXL_Block: tints (white idle, red selected, green hinted) and the star's life on a tile.
#include "xxl/XXL_Block.h"

#include "engine/core/Action.h"
#include "engine/core/Sprite.h"
#include "shell/Helpers.h"
#include "xxl/XXL_GameLayer.h"

using namespace eng;

namespace {
// Carries a tile from tap to removal. A tap toggles the selection and reports it to the board
// layer. A star waits on a timer, then falls and is lost, unless catchStar cancels both so that
// bomb still finds it and sends it flying.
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

void XXL_Block::myInit() {
  addClickEventListener([this](Node* sender) { clickCallBack(sender); });
  m_selected = false;
  setColor(kWhite);
}

void XXL_Block::clickCallBack(Node*) {
  if (m_matched || !g_xxlLayer) return;
  // The board may let go of this tile during the calls below, so it is held until the end.
  auto keep = self();
  m_selected = !m_selected;
  if (m_selected) {
    // The tint is set before the board is told, so it can't overwrite what the board does to the
    // tile.
    setSelectState(true);
    g_xxlLayer->addSelectBlock(this);
    g_playSound("xxl_click.mp3");
  } else {
    setSelectState(false);
    g_xxlLayer->removeBlock(this);
    g_playSound("click.mp3");
  }
}

void XXL_Block::createStar(int seconds) {
  auto star = Sprite::create("s2.png");
  Size s = getContentSize();
  star->setPosition(s.width - 18, s.height - 18);
  addChild(star, 1, kStarTag);
  star->runAction(RepeatForever::create(RotateBy::create(1, 180)));
  m_starTime = seconds;
  // The name lets catchStar cancel the loss.
  scheduleOnce([this](float) { starLost(); }, static_cast<float>(seconds), "starLost");
}

void XXL_Block::starLost() {
  Node* star = getChildByTag(kStarTag);
  if (!star) return;
  // The star and its time are cleared only after the one second fall, so it can still be caught on
  // the way down.
  auto fall =
      Sequence::create(MoveBy::create(1, {0, -1000}), CallFunc::create([this] { removeStar(); }));
  fall->setTag(kStarFallTag);
  star->runAction(fall);
}

bool XXL_Block::catchStar() {
  Node* star = getChildByTag(kStarTag);
  if (m_starTime <= 0 || !star) return false;
  unschedule("starLost");
  star->stopActionByTag(kStarFallTag);
  return true;
}

void XXL_Block::removeStar() {
  removeChildByTag(kStarTag, true);
  m_starTime = -1;
}

void XXL_Block::setSelectState(bool selected) {
  m_selected = selected;
  setColor(selected ? kRed : kWhite);
}

void XXL_Block::setTipStated(float delay) {
  scheduleOnce([this](float) { changeToTipState(); }, delay, "tipState");
}

void XXL_Block::changeToTipState() { setColor(kGreen); }

void XXL_Block::unVisiableBlock() { removeFromParent(true); }

void XXL_Block::bomb(float) {
  if (!g_xxlLayer) return;
  auto keep = self();
  // The tile removes itself after fading for a second; the effects below start at once.
  runAction(Sequence::create(FadeOut::create(1), CallFunc::create([this] { unVisiableBlock(); })));

  Node* panel = getParent();
  Vec2 offset;
  if (panel) {
    // Turns the tile's place in the panel into the panel's parent's coordinates. A 700 by 900
    // panel centred at (360.5, 600) has its corner at (10.5, 150), cut to (10, 150), so a tile at
    // (40, 40) bursts at (50, 190).
    Vec2 corner = panel->getPosition() -
                  Vec2(panel->getContentSize().width / 2, panel->getContentSize().height / 2);
    offset = Vec2(static_cast<float>(static_cast<int>(corner.x)),
                  static_cast<float>(static_cast<int>(corner.y)));
  }
  const Vec2 p = getPosition() + offset;
  g_xxlLayer->addBombParticle(p);
  g_xxlLayer->ciFly(character(), p);
  if (m_starTime > 0) {
    if (Node* star = getChildByTag(kStarTag)) {
      Size s = getContentSize();
      g_xxlLayer->starFly(star, {p.x + 0.3f * s.width, p.y + 0.5f * s.height - 18});
    }
  }
  g_playSound("pop_star.mp3");
}
