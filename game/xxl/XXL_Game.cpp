// The idiom match's row: level pages, a global level number, the idiom database.
#include "xxl/XXL_Game.h"

#include "data/DBUtil.h"
#include "shell/Chapters.h"
#include "shell/Games.h"
#include "shell/Progress.h"
#include "xxl/XXL_GameLayer.h"

namespace {
constexpr GameInfo kRow{
    .type = GAME_TYPE_XXL,
    .name = "XXL",
    .startNormal = "xxlstart1.png",
    .startPressed = "xxlstart2.png",
    .startY = 700,
    .selectTitle = "game_title0.png",
    .selectPicture = "xxl.png",
    .chapterRowHeight = 98,
    .chapterRowOpen = "bg_item_enable.png",
    .chapterRowLocked = "bg_item_disable.png",
    .pagesTitle = "xxl_title.png",
    .chapterSizes = g_xxl_passNumList,
    .progress = &Progress::kNumbered,
    .passNum = &UserData::xxlPassNum,
    .passNumKey = &keys::XxlPassNum,
    // One past the last level: it opens once that is won.
    .passNumMax = chapters::total(g_xxl_passNumList) + 1,
    .openContent = &g_readXXLGameData,
    .makePlayLayer = &g_makePlayLayer<XXL_GameLayer>,
    .playPictures = &XXL_GameLayer::pictures,
};
static_assert(g_isCompleteRow(kRow));
}  // namespace

const GameInfo& g_xxlGame() { return kRow; }
