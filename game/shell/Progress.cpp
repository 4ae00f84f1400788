// The progress operations over g_userData, the declared keys and the named savers.
#include "shell/Progress.h"

#include <algorithm>

#include "shell/Games.h"
#include "shell/Helpers.h"
#include "shell/ProgressKeys.h"
#include "shell/UserData.h"

namespace Progress {

namespace {
int g_openTransactions = 0;

// Durable now, or when the outermost transaction ends.
void commit() {
  if (g_openTransactions == 0) flushProgress();
}
}  // namespace

Transaction::Transaction() { ++g_openTransactions; }

Transaction::~Transaction() {
  if (--g_openTransactions == 0) flushProgress();
}

int coins() { return g_userData.allScore; }

namespace {
// The balance after adding `amount`, kept inside 0 .. kMaxCoins so no sum overflows.
int coinsAfter(int amount) {
  return static_cast<int>(
      std::clamp<long long>(static_cast<long long>(g_userData.allScore) + amount, 0, kMaxCoins));
}
void storeCoins(int balance) {
  g_userData.allScore = balance;
  writeInt(keys::AllScore, balance);
}
}  // namespace

void addCoins(int amount) {
  storeCoins(coinsAfter(amount));
  commit();
}

bool spendCoins(int amount) {
  if (g_userData.allScore < amount) return false;
  storeCoins(g_userData.allScore - amount);
  commit();
  return true;
}

int passNum(int type) {
  const GameInfo* game = g_findGame(type);
  return game && game->passNum ? g_userData.*(game->passNum) : 0;
}

namespace {
// Raises a numbered game's open level past `passNum`; written, not flushed.
bool openPast(const GameInfo& game, int passNum) {
  int& open = g_userData.*(game.passNum);
  const int before = open;
  if (passNum >= open) open = passNum + 1;
  open = std::min(open, game.passNumMax);
  writeInt(*game.passNumKey, open);
  return open > before;
}

// A verse pass: its best stars kept and, when won as the newest open pass, the next one opened;
// written, not flushed.
bool recordStagePass(int chapter, int pass, int stars, bool won) {
  if (chapter < 1 || chapter > static_cast<int>(g_userData.stages.size())) return false;
  StageSavaData& stage = g_userData.stages[chapter - 1];
  if (pass < 1 || pass > static_cast<int>(stage.questions.size())) return false;
  QuestionSaveData& q = stage.questions[pass - 1];
  if (stars > q.starNum) {
    stage.starNum += stars - q.starNum;
    q.starNum = stars;
  }
  const int before = stage.enableQuestionNum;
  stage.enableQuestionNum =
      openAfterPass(stage.enableQuestionNum, pass, static_cast<int>(stage.questions.size()), won);
  g_savePassUserData(chapter, pass);
  return stage.enableQuestionNum > before;
}
}  // namespace

bool unlockAfter(int type, int passNum) {
  const GameInfo* game = g_findGame(type);
  if (!game || !game->passNum) return false;
  // The coins go with it, as they did when each game saved its own keys.
  writeInt(keys::AllScore, g_userData.allScore);
  const bool opened = openPast(*game, passNum);
  commit();
  return opened;
}

int openAfterPass(int enable, int pass, int chapterSize, bool won) {
  return won && pass == enable && pass <= chapterSize ? pass + 1 : enable;
}

bool finishLevel(const LevelFinish& f) {
  const GameInfo* game = g_findGame(f.type);
  if (!game) return false;
  Transaction one;
  storeCoins(coinsAfter(f.coins));
  if (game->passNum) return f.won && openPast(*game, game->globalPassNum(f.chapter, f.pass));
  return recordStagePass(f.chapter, f.pass, f.stars, f.won);
}

void setSoundOn(bool on) {
  g_bBGMusic = on;
  writeBool(keys::Audio, on);
  commit();
}

void setGoodMark() {
  g_userData.goodMarkFlag = true;
  writeBool(keys::GoodMark, true);
  commit();
}

PlayState playState(int passNum) {
  return {readString(keys::PlayData, passNum), readString(keys::PlayDataSummary, passNum)};
}

namespace {
void writePlayState(int passNum, const std::string* letters, const std::string& summary) {
  writeBool(keys::DataExisted, true);
  writeInt(keys::TzPassNum, g_userData.tzPassNum);
  writeInt(keys::AllScore, g_userData.allScore);
  if (letters) writeString(keys::PlayData, *letters, passNum);
  writeString(keys::PlayDataSummary, summary, passNum);
  commit();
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
