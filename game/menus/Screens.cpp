// The scene changes to the start menu, chapter select, level pages, verse list and play.
#include "menus/Screens.h"

#include "engine/core/Director.h"
#include "menus/BookLayer.h"
#include "menus/LevelView.h"
#include "menus/ListLayer.h"
#include "menus/SelectPassLayer.h"
#include "menus/StartLayer.h"
#include "shell/Games.h"
#include "shell/LoadingScene.h"

namespace {
// Replaces the running scene with a newly built screen, fading for kFade seconds except on the way
// to play. Simple screens go through fadeTo(), while the level pages build their own scene. A
// game's level list is reached through its LevelScreen, a pair of functions that show it and name
// its pictures, so the chapter list need not know which kind it opens.
constexpr float kFade = 0.5f;

// A layer whose set-up fails leaves its scene empty; the move still happens.
void fadeTo(const eng::Ptr<eng::Layer>& layer) {
  auto scene = eng::Scene::create();
  if (layer && layer->init()) scene->addChild(layer);
  eng::director().replaceScene(scene, kFade);
}
}  // namespace

void g_showStartMenu() { fadeTo(std::make_shared<StartLayer>()); }

void g_showChapterSelect(int type) { fadeTo(std::make_shared<SelectPassLayer>(type)); }

void g_showLevelPages(int type, int chapter) {
  // A null scene skips the replacement, so the player stays on the current screen.
  if (auto scene = LevelView::scene(type, chapter)) eng::director().replaceScene(scene, kFade);
}

void g_showVerseList(int chapter) { fadeTo(std::make_shared<ListLayer>(chapter)); }

const LevelScreen g_levelPages{
    .show = [](const GameInfo& game, int chapter) { g_showLevelPages(game.type, chapter); },
    .pictures = [](const GameInfo& game) { return LevelView::pictures(game); }};

const LevelScreen g_verseList{
    .show = [](const GameInfo&, int chapter) { g_showVerseList(chapter); },
    .pictures = [](const GameInfo& game) { return ListLayer::pictures(game.chapterCount()); }};

namespace {
const LevelScreen& levelScreenOf(const GameInfo& game) {
  // A row without a level screen of its own gets the numbered pages, both for showing and for
  // preloading.
  return game.levelScreen ? *game.levelScreen : g_levelPages;
}
}  // namespace

void g_showBook() { fadeTo(std::make_shared<BookLayer>()); }

void g_showLevelChoice(const GameInfo& game, int chapter) {
  levelScreenOf(game).show(game, chapter);
}

void g_showPlay(const PassPara& para) {
  PassPara copy = para;
  eng::director().replaceScene(LoadingScene::sceneWithTargetPara(copy));
}

void g_preloadChapterSelects() {
  eng::director().preloadWhenSettled(BookLayer::pictures());
  // The start menu leads to every game's chapter list, so all rows are prepared, names as well as
  // pictures.
  for (const GameInfo& game : g_games()) {
    eng::director().preloadWhenSettled(SelectPassLayer::pictures(game));
    SelectPassLayer::prepareNames(game);
  }
}

void g_preloadLevelChoice(const GameInfo& game) {
  eng::director().preloadWhenSettled(levelScreenOf(game).pictures(game));
}

void g_preloadPlay(const GameInfo& game) {
  eng::director().preloadWhenSettled(LoadingScene::pictures());
  if (game.playPictures) eng::director().preloadWhenSettled(game.playPictures());
}
