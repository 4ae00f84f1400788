// The progress record: defaults, loading from and saving to the settings store, unlock arithmetic.
#include "shell/UserData.h"

#include <algorithm>

#include "shell/Games.h"
#include "shell/Helpers.h"
#include "shell/ProgressKeys.h"

// Holds the progress record and moves it to and from the settings store. g_setDefaultUserData has
// to run first because it sizes the chapters and passes; g_readUserData walks those vectors and
// would load no chapter into an empty record. The savers write from the same record, and all but
// g_savePassUserData flush by themselves.
UserData g_userData;

// These add up to 196 levels, one below the upper bound of XxlPassNum, and the crossword sizes add
// up to 200, the bound of TzPassNum. If a size changes, the bound in ProgressKeys.h must follow,
// or loading would clamp valid progress.
const int g_xxl_passNumList[kChapterCount] = {8, 12, 16, 20, 20, 24, 24, 24, 24, 24};
const int g_tz_passNumList[kChapterCount] = {4, 8, 12, 12, 12, 24, 28, 28, 36, 36};
// The longest chapter, 101 passes, sets the bounds 102 for EnableQuestionNum and 3 * 101 for
// ChapterStars.
const int g_ppl_passNumList[kPplChapterCount] = {80, 93, 101, 101};

namespace {

void writeChapterKeys(int chapter, const StageSavaData& s) {
  writeInt(keys::EnableQuestionNum, s.enableQuestionNum, chapter);
  writeInt(keys::ChapterStars, s.starNum, chapter);
}

}  // namespace

void g_setDefaultUserData() {
  // Replaces rather than appends, so a second launch in one process starts from clean defaults.
  g_userData = UserData{};
  for (int c = 0; c < kPplChapterCount; ++c) {
    StageSavaData s;
    s.questions.resize(g_ppl_passNumList[c]);
    g_userData.stages.push_back(std::move(s));
  }
  // The sound switch lives outside the record, so resetting g_userData does not cover it.
  g_bBGMusic = keys::Audio.def != 0;
}

void g_readUserData() {
  // Without this flag the chapters keep their defaults; the keys after the loops are read either
  // way.
  if (readBool(keys::DataExisted)) {
    for (size_t c = 0; c < g_userData.stages.size(); ++c) {
      StageSavaData& s = g_userData.stages[c];
      const int chapter = static_cast<int>(c) + 1;
      for (size_t p = 0; p < s.questions.size(); ++p)
        s.questions[p].starNum = readInt(keys::PassStars, chapter, static_cast<int>(p) + 1);
      // Never past the chapter's own end, whatever the key's range allows.
      s.enableQuestionNum = std::min(readInt(keys::EnableQuestionNum, chapter),
                                     static_cast<int>(s.questions.size()) + 1);
      s.starNum = readInt(keys::ChapterStars, chapter);
    }
  }
  for (StageSavaData& s : g_userData.stages)
    for (QuestionSaveData& q : s.questions) q.text.clear();
  g_userData.goodMarkFlag = readBool(keys::GoodMark);
  g_userData.allScore = readInt(keys::AllScore);
  g_userData.xxlPassNum = readInt(keys::XxlPassNum);
  g_userData.tzPassNum = readInt(keys::TzPassNum);
  g_bBGMusic = readBool(keys::Audio);
}

void g_saveUserData() {
  writeBool(keys::DataExisted, true);
  for (size_t c = 0; c < g_userData.stages.size(); ++c) {
    const StageSavaData& s = g_userData.stages[c];
    const int chapter = static_cast<int>(c) + 1;
    for (size_t p = 0; p < s.questions.size(); ++p)
      writeInt(keys::PassStars, s.questions[p].starNum, chapter, static_cast<int>(p) + 1);
    writeChapterKeys(chapter, s);
  }
  writeInt(keys::AllScore, g_userData.allScore);
  flushProgress();
}

void g_savePassUserData(int chapter, int pass) {
  // Needed by the next load, which skips the chapter keys while this flag is unset.
  writeBool(keys::DataExisted, true);
  if (chapter >= 1 && chapter <= static_cast<int>(g_userData.stages.size())) {
    const StageSavaData& s = g_userData.stages[chapter - 1];
    // A pass out of range skips only its own stars; the chapter's keys and the coins are still
    // written.
    if (pass >= 1 && pass <= static_cast<int>(s.questions.size()))
      writeInt(keys::PassStars, s.questions[pass - 1].starNum, chapter, pass);
    writeChapterKeys(chapter, s);
  }
  writeInt(keys::AllScore, g_userData.allScore);
}

void g_saveUserScore() {
  writeInt(keys::AllScore, g_userData.allScore);
  flushProgress();
}

void g_saveGoodMarkFlag() {
  writeBool(keys::GoodMark, g_userData.goodMarkFlag);
  flushProgress();
}

void g_xxl_saveUserData() {
  writeInt(keys::AllScore, g_userData.allScore);
  writeInt(keys::XxlPassNum, g_userData.xxlPassNum);
  flushProgress();
}

// The unlock arithmetic is the games table's; these are its faces for the two numbered games.
namespace {
// Dereferenced without a check, so the games table must keep a row for each of these two types.
const GameInfo& xxl() { return *g_findGame(GAME_TYPE_XXL); }
const GameInfo& tz() { return *g_findGame(GAME_TYPE_TZ); }
}  // namespace

int g_getXXLEnableChapterByPassNum(int n) { return xxl().chapterOf(n); }
int g_getXXLEnablePassNumInLastChapter(int n) { return xxl().positionIn(n); }
int g_getTZEnableChapterByPassNum(int n) { return tz().chapterOf(n); }
int g_getTZEnablePassNumInLastChapter(int n) { return tz().positionIn(n); }
// With the sizes above, chapter 3, pass 1 is 8 + 12 + 1 = 21; in the other direction, level 21
// gives chapter 3 and position 1.
int g_getXXLGlobalPassNum(int chapter, int pass) { return xxl().globalPassNum(chapter, pass); }
int g_getTZGlobalPassNum(int chapter, int pass) { return tz().globalPassNum(chapter, pass); }
