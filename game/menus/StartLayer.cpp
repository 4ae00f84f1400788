// StartLayer: the first screen, rebuilt on every visit.
#include "menus/StartLayer.h"

#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "engine/services/Audio.h"
#include "menus/Screens.h"
#include "menus/SettingsLayer.h"
#include "menus/UserLineDlgLayer.h"
#include "shell/Burst.h"
#include "shell/Games.h"
#include "shell/Helpers.h"
#include "shell/Progress.h"
#include "shell/SoundSettings.h"

using namespace eng;

// Builds the start menu's nodes once in init and then lives on callbacks: buttons, touch listener
// and timed actions call back into the methods below. The looped game buttons and the three
// Start…Game methods meet in openGame, and the music button and onEnter meet in
// updateBgMusicState, which picks the icon from g_bBGMusic. Bursts have two sources, a lifted
// finger and the endless tint cycle on t3, and both end in burstAt. init has to run before
// onEnter, because the music item it creates is used there without a null check.
Ptr<StartLayer> StartLayer::create() { return makeNode<StartLayer>(); }

bool StartLayer::init() {
  if (!Layer::init()) return false;

  auto bg = Sprite::create("start.png");
  bg->setPosition(360, 640);
  addChild(bg, 0);

  auto rating =
      MenuItemImage::create("haoping.png", "haoping2.png", [this](Node* s) { marketClick(s); });
  rating->setPosition(660, 600);
  m_musicItem = MenuItemImage::create("bg_music_on1.png", "bg_music_on2.png",
                                      [this](Node* s) { ChangeBgMusicState(s); });
  m_musicItem->setPosition(660, 700);
  auto agreement = MenuItemImage::create("userLine.png", "userLine2.png",
                                         [this](Node* s) { agreementClick(s); });
  agreement->setPosition(80, 772);
  auto bookItem =
      MenuItemImage::create("book_btn.png", "book_btn2.png", [this](Node* s) { bookClick(s); });
  bookItem->setPosition(80, 672);  // under the agreement button, left of the game buttons
  // Under the book button, clear of the game buttons (x 160 to 560).
  auto gear = MenuItemImage::create("settings_btn.png", "settings_btn2.png",
                                    [this](Node* s) { settingsClick(s); });
  gear->setPosition(80, 572);
  auto small = Menu::createWithItems(rating, m_musicItem, agreement, bookItem, gear);
  // Button positions are relative to the menu, so this lowers the whole column: the agreement
  // button set at y 772 shows at 572, the book at 472 and the gear at 372.
  small->setPosition(0, -200);
  addChild(small);

  auto t1 = Sprite::create("t1.png");
  t1->setPosition(300, 1500);
  addChild(t1, 0, kTitleTag);
  // The title waits 1 s, drops for 0.5 s and only then starts bobbing. The bobbing uses relative
  // moves, so starting it earlier would mix with the drop and leave the title at the wrong height.
  t1->runAction(Sequence::create(DelayTime::create(1),
                                 EaseExponentialOut::create(MoveTo::create(0.5f, {300, 1180})),
                                 CallFunc::create([this] { repeatQiuMv(); })));

  auto t2 = Sprite::create("t2.png");
  t2->setPosition(900, 1110);
  addChild(t2);
  t2->runAction(Sequence::create(DelayTime::create(2),
                                 EaseExponentialOut::create(MoveTo::create(0.5f, {430, 1110}))));

  auto t3 = Sprite::create("t3.png");
  t3->setPosition(320, 160);
  // As a child of t2, this sprite rides along when t2 slides in; its position is in t2's
  // coordinates.
  t2->addChild(t3);
  t3->runAction(RepeatForever::create(RotateBy::create(1, 180)));
  // Each round lasts 6 s, 3 s towards yellow and 3 s towards red, and ends with one burst. It runs
  // beside the rotation, which makes a full turn every 2 s.
  t3->runAction(RepeatForever::create(
      Sequence::create(TintTo::create(3, 255, 255, 0), TintTo::create(3, 255, 0, 0),
                       CallFunc::create([this] { addBombParticle(); }))));

  auto games = Menu::create();
  for (const GameInfo& game : g_games()) {
    // The type is copied so that the button's callback holds its own value and not a reference
    // into the game table.
    const int type = game.type;
    auto item = MenuItemImage::create(g_resdir + game.startNormal, g_resdir + game.startPressed,
                                      [type](Node*) { openGame(type); });
    item->setPosition(-150, game.startY);
    // The buttons enter from beyond the left edge in 0.3 s. With the menu's offset of -180, a
    // startY of 800 would show at 620.
    item->runAction(MoveTo::create(0.3f, {360, game.startY}));
    games->addItem(item);
  }
  games->setPosition(0, -180);
  addChild(games);

  // Any touch is taken; a lifted finger away from the buttons leaves a burst behind.
  auto touch = TouchListener::create();
  touch->onBegan = [](Touch&) { return true; };
  touch->onEnded = [this](Touch& t) { burstAt(t.getLocation()); };
  addTouchListener(touch);

  g_playBgMusic("bg.mp3", true);
  g_preloadChapterSelects();
  return true;
}

// init always gives the music button its "on" pictures; this corrects them to the current setting
// each time the layer enters.
void StartLayer::onEnter() {
  Layer::onEnter();
  updateBgMusicState();
}

void StartLayer::openGame(int type) {
  g_playSound("click.mp3");
  g_showChapterSelect(type);
}

void StartLayer::StartXXLGame(Node*) { openGame(GAME_TYPE_XXL); }
void StartLayer::StartPPLGame(Node*) { openGame(GAME_TYPE_PPL); }
void StartLayer::StartTZGame(Node*) { openGame(GAME_TYPE_TZ); }

void StartLayer::marketClick(Node*) { g_marketClick(); }

// The icon is not set from the value passed here but from g_bBGMusic, read again after the
// settings are applied.
void StartLayer::ChangeBgMusicState(Node*) {
  Progress::setSoundOn(!g_bBGMusic);
  updateBgMusicState();
}

void StartLayer::updateBgMusicState() {
  // Switched on, the menu's music plays at once, even if it was never started.
  g_applySoundSettings();
  if (g_bBGMusic) {
    m_musicItem->setNormalImageFile("bg_music_on1.png");
    m_musicItem->setSelectedImageFile("bg_music_on2.png");
  } else {
    m_musicItem->setNormalImageFile("bg_music_off1.png");
    m_musicItem->setSelectedImageFile("bg_music_off2.png");
  }
}

void StartLayer::agreementClick(Node*) {
  auto dlg = makeNode<UserLineDlgLayer>();
  if (!dlg) return;
  addChild(dlg, 666, kDialogTag);
}

void StartLayer::bookClick(Node*) {
  g_playSound("click.mp3");
  g_showBook();
}

void StartLayer::settingsClick(Node*) {
  // The tag doubles as the "already open" flag: while a panel is attached, a further click neither
  // stacks a second one nor plays the sound.
  if (getChildByTag(kSettingsTag)) return;
  g_playSound("click.mp3");
  auto panel = makeNode<SettingsLayer>();
  if (!panel) return;
  addChild(panel, 666, kSettingsTag);
}

void StartLayer::repeatQiuMv() {
  Node* title = getChildByTag(kTitleTag);
  if (!title) return;
  // The two moves cancel out, 1180 to 1200 and back in 2 s, so the title never drifts however long
  // it loops.
  title->runAction(RepeatForever::create(
      Sequence::create(MoveBy::create(1, {0, 20}), MoveBy::create(1, {0, -20}))));
}

void StartLayer::addBombParticle() { burstAt({554, 1150}); }

void StartLayer::burstAt(Vec2 p) { g_addBurst(this, p); }
