// The toy game's row, its own progress and its play layer.
#include "tests/game/toy/ToyGame.h"

#include "engine/core/Label.h"
#include "shell/Progress.h"

namespace toy {

namespace {
// Gives a fourth game its full row, whose hooks work on one shared State: the level counts read
// openLevels, a win can raise it, and the save hook counts its calls. Only chapter 1 is open.
constexpr int kChapterSizes[] = {3, 5};

const LevelProgress kProgress{
    .openChapterCount = [](const GameInfo&) { return 1; },
    .openLevelCount = [](const GameInfo&,
                         int chapter) { return chapter == 1 ? state().openLevels : 0; },
    .recordFinish =
        [](const GameInfo&, const Progress::LevelFinish& f) {
          // Only a win on the newest open level counts: with openLevels at 2, winning pass 2 makes
          // it 3, while replaying pass 1 returns false and changes nothing.
          if (!f.won || f.chapter != 1 || f.pass != state().openLevels) return false;
          ++state().openLevels;
          return true;
        }};

constexpr GameInfo kRow{
    .type = kType,
    .name = "TOY",
    .startNormal = "next_btn.png",
    .startPressed = "next_btn2.png",
    .startY = 400,
    .selectTitle = "game_title0.png",
    .selectPicture = "xxl.png",
    .chapterRowOpen = "bg_item_enable.png",
    .chapterRowLocked = "bg_item_disable.png",
    .pagesTitle = "xxl_title.png",
    .chapterSizes = kChapterSizes,
    .progress = &kProgress,
    .makePlayLayer = &g_makePlayLayer<PlayLayer>,
    .saveInProgress = [] { ++state().saves; },
};
static_assert(g_isCompleteRow(kRow));
}  // namespace

bool PlayLayer::init() {
  if (!Layer::init()) return false;
  auto word = eng::Label::create("toy", "Arial", 40);
  word->setPosition(360, 640);
  addChild(word);
  return true;
}

// The static is built on the first call, so a hook can't reach it before it exists.
State& state() {
  static State s;
  return s;
}

const GameInfo& game() { return kRow; }

}  // namespace toy
