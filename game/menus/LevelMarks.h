// What the level pages and chapter lists mark from stored progress: each level's stars, whether
// it is finished, the newest open level, and how much of a chapter is finished. No scene.
#pragma once
#include <vector>

struct GameInfo;

struct LevelMark {
  bool open = false;
  bool finished = false;
  bool current = false;  // the newest open level, not yet finished
  int stars = 0;         // 0..3, on a finished level
};

// Every level of `chapter` of an XXL or TZ game, in order.
std::vector<LevelMark> g_levelMarks(const GameInfo& game, int chapter);

struct ChapterProgress {
  int finished = 0, total = 0;
  bool complete() const { return total > 0 && finished >= total; }
};
// How many levels (verses) of a chapter of any game are finished.
ChapterProgress g_chapterProgress(const GameInfo& game, int chapter);
