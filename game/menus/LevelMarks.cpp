// Level marks and chapter counts: XXL levels are finished below the highest open one and keep
// their stars under their own key; crosswords and verses are finished when the book holds them.
#include "menus/LevelMarks.h"

#include "shell/Games.h"
#include "shell/Progress.h"

std::vector<LevelMark> g_levelMarks(const GameInfo& game, int chapter) {
  const int count = game.levelCount(chapter);
  const int open = game.openLevelCount(chapter);
  std::vector<LevelMark> out(count > 0 ? count : 0);
  const book::Record record = Progress::bookRecord(game.type);
  for (int i = 0; i < count; ++i) {
    LevelMark& m = out[i];
    const int n = game.globalPassNum(chapter, i + 1);
    m.open = i < open;
    if (game.type == GAME_TYPE_XXL) {
      m.finished = m.open && i + 1 < open;
      if (m.finished) m.stars = Progress::xxlStars(n);
    } else {
      const int at = record.find(n);
      m.finished = at >= 0;
      if (m.finished) m.stars = record.items()[at].b;
    }
    m.current = m.open && !m.finished && i + 1 == open;
  }
  return out;
}

ChapterProgress g_chapterProgress(const GameInfo& game, int chapter) {
  ChapterProgress p;
  p.total = game.levelCount(chapter);
  if (p.total <= 0) return p;
  if (game.type == GAME_TYPE_XXL) {
    const int open = game.openLevelCount(chapter);
    p.finished = open <= 1 ? 0 : open - 1 > p.total ? p.total : open - 1;
    return p;
  }
  const book::Record record = Progress::bookRecord(game.type);
  const int first = game.type == GAME_TYPE_PPL ? 1 : game.globalPassNum(chapter, 1);
  for (const book::Item& item : record.items()) {
    if (game.type == GAME_TYPE_PPL ? item.a == chapter
                                   : item.a >= first && item.a < first + p.total)
      ++p.finished;
  }
  return p;
}
