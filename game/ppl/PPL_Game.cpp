// The verse game's row: the verse list, an open count per chapter, the verse database.
#include "ppl/PPL_Game.h"

#include "data/DBUtil.h"
#include "menus/Screens.h"
#include "ppl/GameLayer.h"
#include "shell/Chapters.h"
#include "shell/Games.h"
#include "shell/Progress.h"

namespace {
constexpr GameInfo kRow{
    .type = GAME_TYPE_PPL,
    .name = "PPL",
    .startNormal = "pplstart1.png",
    .startPressed = "pplstart2.png",
    .startY = 600,
    .selectTitle = "game_title1.png",
    .selectPicture = "ppl.png",
    .chapterRowHeight = 168,
    .chapterRowOpen = "bg_item_enable_ppl.png",
    .chapterRowLocked = "bg_item_disable_ppl.png",
    .chapterPicture = "shi%d.png",
    .levelScreen = &g_verseList,
    .chapterSizes = g_ppl_passNumList,
    .progress = &Progress::kStages,
    .openContent = &g_readGameData,
    .makePlayLayer = &g_makePlayLayer<GameLayer>,
    .playPictures = &GameLayer::pictures,
};
static_assert(g_isCompleteRow(kRow));
}  // namespace

const GameInfo& g_pplGame() { return kRow; }
