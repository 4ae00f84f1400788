// The XXL game's pure rules: layouts, level numbers, time rating, award and finish kind.
#pragma once
#include <string>

namespace xxl {

constexpr int kBoardSize = 8;
// Coins a hint costs; below it the hint is refused.
constexpr int kHintPrice = 5;
// Coins paid by the rating button of the no-coins notice.
constexpr int kRatingReward = 50;
// Eight groups of eight digits separated by commas, top row first; empty for a chapter
// outside 1..10.
std::string layoutText(int chapter, int level);
// The absolute level number: level plus the level counts of the chapters before.
int realPassNum(int chapter, int level);
// 3 if seconds <= 10 per idiom, 2 if <= 15 per idiom, else 1.
int timeRating(int seconds, int idioms);
// The coins of a finished level, by the lines of the result dialog.
struct Award {
  int time;   // the time rating
  int stars;  // two a star
  int level;  // the fixed reward
  int total() const { return time + stars + level; }
};
Award award(int timeRating, int stars);
// 1: last level of chapters 1..9; 2: last level of chapter 10; 0: any other level.
int finishKind(int chapter, int level);
// Story key number for an absolute level: n mod 100, or 100 when that is 0.
int storyNumber(int absoluteLevel);
// Whether a text is exactly four three-byte UTF-8 characters.
bool isFourCharacterIdiom(const std::string& text);

}  // namespace xxl
