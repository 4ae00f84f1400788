// The table of games, filled with the three built-in rows at first use, and the chapter
// arithmetic every row shares.
#include "shell/Games.h"

#include <algorithm>

#include "ppl/PPL_Game.h"
#include "shell/Chapters.h"
#include "tz/TZ_Game.h"
#include "xxl/XXL_Game.h"

namespace {

// Built inside the function at the first call, so its use does not depend on the initialisation
// order of globals. It holds references, not copies.
std::vector<std::reference_wrapper<const GameInfo>>& table() {
  static std::vector<std::reference_wrapper<const GameInfo>> rows = {g_xxlGame(), g_pplGame(),
                                                                     g_tzGame()};
  return rows;
}

}  // namespace

// The span views the vector's own storage, so adding or removing a game can leave an earlier span
// dangling; fetch it again afterwards.
std::span<const std::reference_wrapper<const GameInfo>> g_games() { return table(); }

const GameInfo* g_findGame(int type) {
  for (const GameInfo& g : table())
    if (g.type == type) return &g;
  return nullptr;
}

void g_addGame(const GameInfo& game) {
  // Removing first keeps one row per type; a replaced row therefore moves to the end of the order.
  g_removeGame(game.type);
  table().push_back(game);
}

void g_removeGame(int type) {
  std::erase_if(table(), [type](const GameInfo& g) { return g.type == type; });
}

int GameInfo::levelCount(int chapter) const {
  if (chapter < 1 || chapter > chapterCount()) return 0;
  return chapterSizes[chapter - 1];
}

int GameInfo::globalPassNum(int chapter, int pass) const {
  // For XXL, chapter 3 and pass 5 give 8 + 12 + 5 = 25.
  return chapters::globalPassNum(chapterSizes, chapter, pass);
}

int GameInfo::chapterOf(int n) const { return chapters::chapterOf(chapterSizes, n); }

int GameInfo::positionIn(int n) const { return chapters::positionIn(chapterSizes, n); }

int GameInfo::openChapterCount() const { return progress->openChapterCount(*this); }

int GameInfo::openLevelCount(int chapter) const {
  // The check keeps the hook from being asked about a chapter outside the game.
  if (chapter < 1 || chapter > chapterCount()) return 0;
  return progress->openLevelCount(*this, chapter);
}
