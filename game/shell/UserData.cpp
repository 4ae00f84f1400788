// The progress record: defaults, loading from and saving to the settings store.
#include "shell/UserData.h"

#include <algorithm>
#include <cstdio>

#include "shell/Helpers.h"
#include "shell/Progress.h"
#include "shell/ProgressKeys.h"
#include "shell/SoundSettings.h"

// Holds the progress record and moves it to and from the settings store. g_setDefaultUserData has
// to run first because it sizes the chapters and passes; g_readUserData walks those vectors and
// would load no chapter into an empty record. The savers write from the same record, and all but
// g_savePassUserData flush by themselves.
UserData g_userData;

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
  g_bBGMusic = keys::Audio.def != 0;
  g_soundSettings = SoundSettings{};
}

namespace {

// Any verse chapter key at all: the flag is written with every one of them, so a store that holds
// them without it (a damaged or hand-edited file) still holds the player's verse progress.
bool verseProgressStored() {
  for (size_t c = 0; c < g_userData.stages.size(); ++c) {
    const int chapter = static_cast<int>(c) + 1;
    if (isStored(keys::EnableQuestionNum, chapter) || isStored(keys::ChapterStars, chapter))
      return true;
    for (size_t p = 0; p < g_userData.stages[c].questions.size(); ++p)
      if (isStored(keys::PassStars, chapter, static_cast<int>(p) + 1)) return true;
  }
  return false;
}

}  // namespace

void g_readUserData() {
  bool existed = readBool(keys::DataExisted);
  if (!existed && verseProgressStored()) {
    std::fprintf(stderr, "progress: %s is %s but verse progress is stored; it is read\n",
                 keys::DataExisted.name().c_str(),
                 isStored(keys::DataExisted) ? "false" : "missing");
    existed = true;
  }
  if (existed) {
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
  g_soundSettings = Progress::soundSettings();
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
