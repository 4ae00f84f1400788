// LevelView: pages follow the finger, snap by the 15 / 75 point rules, open levels start play.
#include "menus/LevelView.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/core/Label.h"
#include "engine/core/Menu.h"
#include "engine/core/Sprite.h"
#include "menus/LevelMarks.h"
#include "menus/LockedToast.h"
#include "menus/Screens.h"
#include "shell/Games.h"
#include "shell/Helpers.h"

using namespace eng;

namespace {
// Only games with level pages are shown here; any other type gives 100 locked levels.
const GameInfo* pagedGame(int type) {
  // Null stands for an unknown type as well as for a game without a pages title, so m_game has to
  // be checked before use.
  const GameInfo* game = g_findGame(type);
  return game && game->pagesTitle ? game : nullptr;
}
}  // namespace

LevelView::LevelView(int type, int chapter)
    : m_type(type), m_chapter(chapter), m_game(pagedGame(type)) {}

Ptr<Scene> LevelView::scene(int type, int chapter) {
  auto view = makeNode<LevelView>(type, chapter);
  if (!view) return nullptr;
  auto s = Scene::create();
  s->addChild(view);
  return s;
}

int LevelView::levelCount() const {
  const int n = m_game ? m_game->levelCount(m_chapter) : 0;
  return n > 0 ? n : 100;
}

// With no game this is 0, which locks every level.
int LevelView::openLevelCount() const { return m_game ? m_game->openLevelCount(m_chapter) : 0; }

bool LevelView::init() {
  if (!Layer::init()) return false;
  Size win = director().getWinSize();

  auto bg = Sprite::create("abg1.jpg");
  bg->setPosition(win.width / 2, win.height / 2);
  addChild(bg);
  auto di = Sprite::create("di.png");
  // The sprite is a child of the background, so the screen's origin is converted into the
  // background's space first; that puts it at (360, 117) on the screen whatever the picture's
  // size.
  di->setPosition(Vec2(360, 117) + bg->convertToNodeSpace({0, 0}));
  bg->addChild(di);

  // getContainLayer also sets m_pageCount and m_marks, so it has to run before the page dots are
  // made.
  auto view = ScrollView::create(getContentSize(), getContainLayer());
  view->setDirection(ScrollView::Direction::Horizontal);
  // The scroll view's own dragging is off because this layer's touch handlers move it and snap it
  // to whole pages.
  view->setTouchEnabled(false);
  setScrollView(view);
  addChild(view);

  addTouchListener(TouchListener::forwardingTo(this, false));
  auto keys = KeyListener::create();
  keys->onKeyReleased = [this](KeyCode k) { mykeyBackClicked(k); };
  addKeyListener(keys);

  // This first call creates the dots; the one after the opening page is known only moves the
  // highlight.
  setCurPageBall();

  if (m_game) {
    std::vector<std::string> names;
    g_splitString(g_getDicString("hp"), {","}, names);
    auto title = Sprite::create(m_game->pagesTitle);
    title->setPosition(360, 1210);
    addChild(title);
    // Chapters count from 1, and one without a name in the dictionary gets an empty label.
    const bool named = m_chapter >= 1 && m_chapter <= static_cast<int>(names.size());
    auto label = Label::create(named ? names[m_chapter - 1] : std::string(), "Arial", 38);
    label->setTextColor({0, 0, 0, 255});
    label->setPosition(550, title->getContentSize().height / 2);
    title->addChild(label);

    // Opens on the page of the last open level.
    const int open = std::clamp(openLevelCount(), 1, levelCount());
    // Taking 1 off keeps the last level of a page on that page: open equal to kPerPage still gives
    // page 0. The clamp makes a chapter with nothing open start there too.
    m_curPage = (open - 1) / kPerPage;
    view->setContentOffsetInDuration({-win.width * m_curPage, 0}, 0.02f);
    setCurPageBall();
  }

  auto up = MenuItemImage::create("up1.png", "up2.png", [this](Node* s) { returnUp(s); });
  up->setPosition(60, 1209);
  auto menu = Menu::createWithItems(up);
  menu->setPosition(0, 0);
  addChild(menu);
  if (m_game) g_preloadPlay(*m_game);
  return true;
}

std::vector<std::string> LevelView::pictures(const GameInfo& game) {
  // level/prim30.png is the page of the level numbers' font.
  return {"abg1.jpg",
          "di.png",
          game.pagesTitle,
          "level/lock_level.png",
          "level/unlock_level.png",
          "level/prim30.png",
          "level/ball.png",
          "level/sel.png",
          "level/star_on.png",
          "level/star_off.png",
          "level/done.png",
          "level/current.png",
          "tip_bg.png",
          "up1.png",
          "up2.png"};
}

Ptr<Layer> LevelView::getContainLayer() {
  Size win = director().getWinSize();
  const int count = levelCount();
  const int open = openLevelCount();
  // Rounds up: kPerPage levels fill one page, and one more level starts a second.
  m_pageCount = (count - 1) / kPerPage + 1;
  // The marks must be ready before the loop, as getSpriteByLevel reads them for each open level.
  m_marks = m_game ? g_levelMarks(*m_game, m_chapter) : std::vector<LevelMark>();
  m_levelLayer = Layer::create();
  for (int i = 0; i < count; ++i) {
    auto button = getSpriteByLevel(i, i >= open);
    // Four columns stand at 135, 285, 435 and 585, with rows 150 apart: on the first page, index 5
    // lands at x 285, 399 below the top. The column is taken from i over the whole chapter, so
    // kPerPage has to be a multiple of 4 for a page to begin in the first column.
    button->setPosition(win.width * (i / kPerPage) + 135 + 150 * (i % 4),
                        win.height - (249 + 150 * ((i % kPerPage) / 4)));
    // Order 2 keeps the buttons above the touch highlight, which is added at 1.
    m_levelLayer->addChild(button, 2, i);
  }
  m_levelLayer->setContentSize({win.width * m_pageCount, win.height});
  m_levelLayer->setPosition(0, 0);
  return m_levelLayer;
}

Ptr<LsTouch> LevelView::getSpriteByLevel(int index, bool locked) {
  Ptr<Sprite> sprite;
  if (locked) {
    sprite = Sprite::create("level/lock_level.png");
  } else {
    sprite = Sprite::create("level/unlock_level.png");
    auto number = LabelBMFont::create(std::to_string(index + 1), "level/prim30.fnt");
    number->setScale(1.5f);
    number->setColor({116, 53, 25});
    Size s = sprite->getContentSize();
    number->setPosition(s.width / 2, s.height / 2);
    sprite->addChild(number);
    // m_marks is empty when there is no game, hence the check on its size.
    if (index < static_cast<int>(m_marks.size())) addMarks(sprite.get(), m_marks[index]);
  }
  auto item = LsTouch::create();
  item->setDisplay(sprite);
  // The index registered here counts from 0, and touchEventAction turns it into a level number.
  addLsTouch(item, index);
  return item;
}

void LevelView::addMarks(Sprite* medallion, const LevelMark& mark) {
  const Size s = medallion->getContentSize();
  if (mark.current) {
    // Behind the medallion, so the number stays on top.
    auto halo = Sprite::create("level/current.png");
    halo->setPosition(s.width / 2, s.height / 2);
    medallion->addChild(halo, -1, kCurrentTag);
  }
  // An unfinished level gets no stars at all, not even unlit ones.
  if (!mark.finished) return;
  auto done = Sprite::create("level/done.png");
  done->setPosition(s.width - 18, s.height - 18);
  medallion->addChild(done, 2, kDoneTag);
  for (int k = 0; k < 3; ++k) {
    // With 2 stars, k = 0 and 1 are lit and k = 2 is not. They stand 30 apart around the centre,
    // the middle one 4 lower.
    auto star = Sprite::create(k < mark.stars ? "level/star_on.png" : "level/star_off.png");
    star->setPosition(s.width / 2 + 30.0f * (k - 1), k == 1 ? 6.0f : 10.0f);
    medallion->addChild(star, 2, kStarTag + k);
  }
}

void LevelView::setCurPageBall() {
  // A missing dot layer means this is the first call, which builds it and stops there; later calls
  // only rescale the dots.
  auto* balls = getChildByTag<Layer>(kBallLayerTag);
  if (!balls) {
    auto layer = Layer::create();
    for (int p = 0; p < m_pageCount; ++p) {
      auto ball = Sprite::create("level/ball.png");
      ball->setPosition(30.0f * p - 15, 15);
      ball->setScale(0.7f);
      layer->addChild(ball, 0, p);
      if (p == m_curPage) ball->runAction(ScaleTo::create(0.2f, 1.0f));
    }
    Size visible = director().getVisibleSize();
    layer->setPosition(visible.width / 2 - std::floor((30.0f * m_pageCount - 30) / 2), 135);
    addChild(layer, 0, kBallLayerTag);
    return;
  }
  for (int p = 0; p < m_pageCount; ++p) {
    Node* ball = balls->getChildByTag(p);
    if (!ball) continue;
    // Stops a scaling still under way from a quick earlier page change, so that two don't pull at
    // the same dot.
    ball->stopAllActions();
    ball->runAction(p == m_curPage ? ScaleTo::create(0.2f, 1.0f) : ScaleTo::create(0.5f, 0.7f));
  }
}

void LevelView::adjustScrollView(float dx) {
  // A finger moving left has a negative dx and brings the next page. 0 keeps the page, which
  // callers use to slide a half-dragged view back.
  if (dx < 0) ++m_curPage;
  if (dx > 0) --m_curPage;
  // Swiping past either end stays on the first or last page, and the slide below then returns the
  // view to it.
  if (m_curPage < 0) m_curPage = 0;
  if (m_curPage > m_pageCount - 1) m_curPage = m_pageCount - 1;
  m_scrollView->setContentOffsetInDuration({-director().getWinSize().width * m_curPage, 0}, 0.2f);
}

bool LevelView::onTouchBegan(Touch& t) {
  m_touchStart = t.getLocation();
  // Moves are measured from this offset and the starting point, not from the previous move, so
  // small errors can't add up.
  m_startOffset = m_scrollView->getContentOffset();
  sendTouchMessage(t, kBegan);
  return true;
}

void LevelView::onTouchMoved(Touch& t) {
  m_scrollView->setContentOffset({m_startOffset.x + (t.getLocation().x - m_touchStart.x), 0});
}

void LevelView::onTouchEnded(Touch& t) {
  // Keeps the view alive if the tap replaces the scene.
  auto keep = self();
  const float dx = t.getLocation().x - m_touchStart.x;
  const float dy = t.getLocation().y - m_touchStart.y;
  // Less than 15 both ways is a tap, more than 75 sideways turns the page, and the rest slides
  // back. So dx = -80 goes to the next page, while dx = 40, or dx = 5 with dy = 40, stays on this
  // one.
  if (std::fabs(dx) < 15 && std::fabs(dy) < 15) {
    sendTouchMessage(t, kTap);
  } else if (std::fabs(dx) > 75) {
    adjustScrollView(dx);
    setCurPageBall();
  } else {
    adjustScrollView(0);
  }
  // Sent after a tap too; touchEventAction answers it by just removing the highlight.
  sendTouchMessage(t, kEnded);
}

void LevelView::onTouchCancelled(Touch&) { adjustScrollView(0); }

void LevelView::touchEventAction(LsTouch* item, int kind) {
  // Each message clears the old highlight first, so two can't be shown at once.
  m_levelLayer->removeChildByTag(kHighlightTag, true);
  if (kind == kBegan && item) {
    auto highlight = Sprite::create("level/sel.png");
    highlight->setScale(3.0f, 6.0f);
    highlight->setPosition(item->getPosition());
    m_levelLayer->addChild(highlight, 1, kHighlightTag);
  }
  if (kind == kTap && item) {
    const int id = item->getEventId();
    // Ids count from 0: with 5 open levels, 0 to 4 can be played.
    const bool open = m_game && id < openLevelCount();
    // Play counts levels from 1, so id 0 starts level 1.
    if (open) g_showPlay({m_type, m_chapter, id + 1});
    g_playSound("click.mp3");
    if (!open) LockedToast::show(this, "locked_level");
  }
}

void LevelView::returnUp(Node*) {
  g_playSound("click.mp3");
  g_showChapterSelect(m_type);
}

void LevelView::mykeyBackClicked(KeyCode code) {
  // returnUp ignores its argument, so the key can pass null where the button passes itself.
  if (code == KeyCode::Back) returnUp(nullptr);
}
