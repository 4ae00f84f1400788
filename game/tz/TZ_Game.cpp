// The crossword's row: level pages, a global crossword number, its letters kept on the way out.
#include "tz/TZ_Game.h"

#include "shell/Chapters.h"
#include "shell/Games.h"
#include "shell/Helpers.h"
#include "shell/Progress.h"
#include "tz/TZ_GameLayer.h"

namespace {

// The crossword layer takes the global crossword number instead of the chapter and pass.
eng::Ptr<eng::Layer> crosswordLayer(const PassPara& para) {
  TZ_PassPara tz;
  tz.passNum = g_getTZGlobalPassNum(para.chapter, para.pass);
  auto layer = std::make_shared<TZ_GameLayer>(tz);
  layer->init();
  return layer;
}

// Every way out of the game keeps the crossword's letters, as its return button does.
void saveCrosswordInProgress() {
  if (g_tzLayer) g_tzLayer->saveCurrPassData();
}

constexpr GameInfo kRow{
    .type = GAME_TYPE_TZ,
    .name = "TZ",
    .startNormal = "tzstart1.png",
    .startPressed = "tzstart2.png",
    .startY = 500,
    .selectTitle = "game_title2.png",
    .selectPicture = "tz.png",
    .chapterRowHeight = 98,
    .chapterRowOpen = "bg_item_enable.png",
    .chapterRowLocked = "bg_item_disable.png",
    .pagesTitle = "tz_title.png",
    .chapterSizes = g_tz_passNumList,
    .progress = &Progress::kNumbered,
    .passNum = &UserData::tzPassNum,
    .passNumKey = &keys::TzPassNum,
    // The last crossword opens nothing past itself.
    .passNumMax = chapters::total(g_tz_passNumList),
    .makePlayLayer = &crosswordLayer,
    .playPictures = &TZ_GameLayer::pictures,
    .saveInProgress = &saveCrosswordInProgress,
};
static_assert(g_isCompleteRow(kRow));

}  // namespace

const GameInfo& g_tzGame() { return kRow; }
