// The rows of the three games and the chapter arithmetic every row shares.
#include "shell/Games.h"

#include "data/DBUtil.h"
#include "ppl/GameLayer.h"
#include "tz/TZ_GameLayer.h"
#include "xxl/XXL_GameLayer.h"

namespace {

// Play layers copy the record they are given and are set up once; the result is not examined.
template <class L>
eng::Ptr<eng::Layer> playLayer(const PassPara& para) {
  PassPara copy = para;
  auto layer = std::make_shared<L>(copy);
  layer->init();
  return layer;
}

// The crossword layer takes the global crossword number instead.
template <class L>
eng::Ptr<eng::Layer> crosswordLayer(const PassPara& para) {
  TZ_PassPara tz;
  tz.passNum = g_getTZGlobalPassNum(para.chapter, para.pass);
  auto layer = std::make_shared<L>(tz);
  layer->init();
  return layer;
}

// Gives the top value of passNumMax. XXL adds 1, so its stored number can pass the last level,
// while TZ stops at the last one.
int total(std::span<const int> sizes) {
  int n = 0;
  for (int s : sizes) n += s;
  return n;
}

// The values are matched to GameInfo's fields by position, so a field added or moved there must
// change in each row here. PPL has a null passNum, which sends the open counts to the stages.
const GameInfo kGames[] = {
    {GAME_TYPE_XXL, "XXL", "xxlstart1.png", "xxlstart2.png", 700, "game_title0.png", "xxl.png", 98,
     "bg_item_enable.png", "bg_item_disable.png", nullptr, "xxl_title.png", g_xxl_passNumList,
     &UserData::xxlPassNum, &keys::XxlPassNum, total(g_xxl_passNumList) + 1, &g_readXXLGameData,
     &playLayer<XXL_GameLayer>, &XXL_GameLayer::pictures},
    {GAME_TYPE_PPL, "PPL", "pplstart1.png", "pplstart2.png", 600, "game_title1.png", "ppl.png", 168,
     "bg_item_enable_ppl.png", "bg_item_disable_ppl.png", "shi%d.png", nullptr, g_ppl_passNumList,
     nullptr, nullptr, 0, &g_readGameData, &playLayer<GameLayer>, &GameLayer::pictures},
    {GAME_TYPE_TZ, "TZ", "tzstart1.png", "tzstart2.png", 500, "game_title2.png", "tz.png", 98,
     "bg_item_enable.png", "bg_item_disable.png", nullptr, "tz_title.png", g_tz_passNumList,
     &UserData::tzPassNum, &keys::TzPassNum, total(g_tz_passNumList), nullptr,
     &crosswordLayer<TZ_GameLayer>, &TZ_GameLayer::pictures},
};

}  // namespace

std::span<const GameInfo> g_games() { return kGames; }

const GameInfo* g_findGame(int type) {
  for (const GameInfo& g : kGames)
    if (g.type == type) return &g;
  return nullptr;
}

int GameInfo::levelCount(int chapter) const {
  if (chapter < 1 || chapter > chapterCount()) return 0;
  return chapterSizes[chapter - 1];
}

int GameInfo::globalPassNum(int chapter, int pass) const {
  // With chapters of 10 and 20 levels, level 3 of chapter 2 is 3 + 10 = 13. Pass 0 gives the
  // number of levels before the chapter, which openLevelCount uses.
  int n = pass;
  for (int c = 1; c < chapter && c <= chapterCount(); ++c) n += chapterSizes[c - 1];
  return n;
}

int GameInfo::chapterOf(int n) const {
  for (int c = 1; c <= chapterCount(); ++c) {
    // Subtracts each chapter's size until n fits. With sizes 10 and 20, level 13 becomes 3 and
    // falls in chapter 2; level 31 runs past both and gives 3.
    if (n <= chapterSizes[c - 1]) return c;
    n -= chapterSizes[c - 1];
  }
  return chapterCount() + 1;
}

int GameInfo::positionIn(int n) const {
  for (int c = 1; c <= chapterCount(); ++c) {
    // The same walk as chapterOf, returning what is left of n: 13 gives 3, and 31 gives 1.
    if (n <= chapterSizes[c - 1]) return n;
    n -= chapterSizes[c - 1];
  }
  return n;
}

int GameInfo::openChapterCount() const {
  // The result can be chapterCount() + 1 when the stored number lies past the last level.
  return passNum ? chapterOf(g_userData.*passNum) : chapterCount();
}

int GameInfo::openLevelCount(int chapter) const {
  if (chapter < 1 || chapter > chapterCount()) return 0;
  // With sizes 10 and 20 and a stored number of 13, chapter 2 has 13 - 10 = 3 levels open, while
  // chapter 1 gives 13, more than it holds.
  if (passNum) return g_userData.*passNum - globalPassNum(chapter, 0);
  // The stage list may be shorter than the chapter list; a chapter without a stage has nothing
  // open.
  if (chapter > static_cast<int>(g_userData.stages.size())) return 0;
  return g_userData.stages[chapter - 1].enableQuestionNum;
}
