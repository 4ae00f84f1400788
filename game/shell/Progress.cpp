// The progress operations over g_userData, the declared keys and the named savers.
#include "shell/Progress.h"

#include <algorithm>

#include "shell/Games.h"
#include "shell/Helpers.h"
#include "shell/ProgressKeys.h"
#include "shell/UserData.h"

namespace Progress {

// Changes the record in memory first, then writes the matching keys and flushes, so both agree
// once an operation returns. For the games counted by level number, the games table row supplies
// the record field, the key and the limit; verse passes are found by chapter and pass inside the
// record. Crossword letters and summaries are not held in the record, so playState reads them from
// the store.
int coins() { return g_userData.allScore; }

namespace {
// The balance after adding `amount`, kept inside 0 .. kMaxCoins so no sum overflows.
int coinsAfter(int amount) {
  // Widened before the sum: 999,999,990 plus 50 gives 1,000,000,040, which is cut to
  // 1,000,000,000, and 3 plus -5 gives 0.
  return static_cast<int>(
      std::clamp<long long>(static_cast<long long>(g_userData.allScore) + amount, 0, kMaxCoins));
}
}  // namespace

void addCoins(int amount) {
  g_userData.allScore = coinsAfter(amount);
  g_saveUserScore();
}

bool spendCoins(int amount) {
  if (g_userData.allScore < amount) return false;
  g_userData.allScore -= amount;
  g_saveUserScore();
  return true;
}

int passNum(int type) {
  const GameInfo* game = g_findGame(type);
  return game && game->passNum ? g_userData.*(game->passNum) : 0;
}

bool unlockAfter(int type, int passNum) {
  const GameInfo* game = g_findGame(type);
  if (!game || !game->passNum) return false;
  int& open = g_userData.*(game->passNum);
  const int before = open;
  // With 5 as the highest open level, finishing 5 opens 6, while replaying 3 changes nothing.
  if (passNum >= open) open = passNum + 1;
  // At the limit the raised value is cut back to what it was, so the final comparison returns
  // false.
  open = std::min(open, game->passNumMax);
  // The coins go with it, as they did when each game saved its own keys.
  writeInt(keys::AllScore, g_userData.allScore);
  writeInt(*game->passNumKey, open);
  flushProgress();
  return open > before;
}

int openAfterPass(int enable, int pass, int chapterSize, bool won) {
  return won && pass == enable && pass <= chapterSize ? pass + 1 : enable;
}

void recordPplPass(int chapter, int pass, int stars, int coins, bool won) {
  // An unknown chapter or pass drops the whole result, coins included.
  if (chapter < 1 || chapter > static_cast<int>(g_userData.stages.size())) return;
  StageSavaData& stage = g_userData.stages[chapter - 1];
  if (pass < 1 || pass > static_cast<int>(stage.questions.size())) return;
  QuestionSaveData& q = stage.questions[pass - 1];
  if (stars > q.starNum) {
    // Adds only the improvement: going from 1 star to 3 adds 2, which keeps the chapter total
    // equal to the sum of its passes.
    stage.starNum += stars - q.starNum;
    q.starNum = stars;
  }
  g_userData.allScore = coinsAfter(coins);
  stage.enableQuestionNum =
      openAfterPass(stage.enableQuestionNum, pass, static_cast<int>(stage.questions.size()), won);
  g_savePassUserData(chapter, pass);
  flushProgress();
}

void setSoundOn(bool on) {
  g_bBGMusic = on;
  writeBool(keys::Audio, on);
  flushProgress();
}

void setGoodMark() {
  g_userData.goodMarkFlag = true;
  g_saveGoodMarkFlag();
}

PlayState playState(int passNum) {
  return {readString(keys::PlayData, passNum), readString(keys::PlayDataSummary, passNum)};
}

namespace {
void writePlayState(int passNum, const std::string* letters, const std::string& summary) {
  writeBool(keys::DataExisted, true);
  writeInt(keys::TzPassNum, g_userData.tzPassNum);
  writeInt(keys::AllScore, g_userData.allScore);
  // Null keeps the stored letters, whereas a pointer to an empty string overwrites them; saving
  // and clearing differ only in this.
  if (letters) writeString(keys::PlayData, *letters, passNum);
  writeString(keys::PlayDataSummary, summary, passNum);
  flushProgress();
}
}  // namespace

void savePlayState(int passNum, const std::string& letters, const std::string& summary) {
  writePlayState(passNum, letters.empty() ? nullptr : &letters, summary);
}

void clearPlayState(int passNum, const std::string& summary) {
  const std::string none;
  writePlayState(passNum, &none, summary);
}

}  // namespace Progress
