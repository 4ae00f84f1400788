// The progress record: defaults, loading from and saving to the settings store, unlock arithmetic.
#include "shell/UserData.h"

#include <cstdio>
#include <string>

#include "engine/core/Director.h"
#include "engine/services/SettingsStore.h"
#include "shell/Helpers.h"

UserData g_userData;

const int g_xxl_passNumList[kChapterCount] = {8, 12, 16, 20, 20, 24, 24, 24, 24, 24};
const int g_tz_passNumList[kChapterCount] = {4, 8, 12, 12, 12, 24, 28, 28, 36, 36};
const int g_ppl_passNumList[kPplChapterCount] = {80, 93, 101, 101};

namespace {

constexpr const char* kExisted = "Kestro_Data_Existed";

eng::SettingsStore& store() { return eng::director().settings(); }

std::string passStarKey(int chapter, int pass) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%d_%d_StarNum", chapter, pass);
  return buf;
}
std::string enableKey(int chapter) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%d_EnableQuestionNum", chapter);
  return buf;
}
std::string chapterStarKey(int chapter) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%d_StarNum", chapter);
  return buf;
}

void writeChapterKeys(int chapter, const StageSavaData& s) {
  store().setInt(enableKey(chapter), s.enableQuestionNum);
  store().setInt(chapterStarKey(chapter), s.starNum);
}

int chapterOf(const int* table, int n) {
  for (int k = 1; k <= kChapterCount; ++k) {
    if (n <= table[k - 1]) return k;
    n -= table[k - 1];
  }
  return kChapterCount + 1;
}

int positionIn(const int* table, int n) {
  for (int k = 1; k <= kChapterCount; ++k) {
    if (n <= table[k - 1]) return n;
    n -= table[k - 1];
  }
  return n;
}

int globalNum(const int* table, int chapter, int pass) {
  int n = pass;
  for (int i = 0; i <= chapter - 2 && i < kChapterCount; ++i) n += table[i];
  return n;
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
  g_bBGMusic = true;
}

void g_readUserData() {
  const eng::SettingsStore& st = store();
  if (st.getBool(kExisted, false)) {
    for (size_t c = 0; c < g_userData.stages.size(); ++c) {
      StageSavaData& s = g_userData.stages[c];
      const int chapter = static_cast<int>(c) + 1;
      for (size_t p = 0; p < s.questions.size(); ++p)
        s.questions[p].starNum = st.getInt(passStarKey(chapter, static_cast<int>(p) + 1), 0);
      s.enableQuestionNum = st.getInt(enableKey(chapter), 1);
      s.starNum = st.getInt(chapterStarKey(chapter), 0);
    }
  }
  for (StageSavaData& s : g_userData.stages)
    for (QuestionSaveData& q : s.questions) q.text.clear();
  g_userData.goodMarkFlag = st.getBool("GoodMark_Flag", false);
  g_userData.allScore = st.getInt("All_Score", 50);
  g_userData.xxlPassNum = st.getInt("XXL_PASSNUM", 1);
  g_userData.tzPassNum = st.getInt("TZ_PASSNUM", 1);
  g_bBGMusic = st.getBool("AUDIO", true);
}

void g_saveUserData() {
  store().setBool(kExisted, true);
  for (size_t c = 0; c < g_userData.stages.size(); ++c) {
    const StageSavaData& s = g_userData.stages[c];
    const int chapter = static_cast<int>(c) + 1;
    for (size_t p = 0; p < s.questions.size(); ++p)
      store().setInt(passStarKey(chapter, static_cast<int>(p) + 1), s.questions[p].starNum);
    writeChapterKeys(chapter, s);
  }
  store().setInt("All_Score", g_userData.allScore);
  store().flush();
}

void g_savePassUserData(int chapter, int pass) {
  store().setBool(kExisted, true);
  if (chapter >= 1 && chapter <= static_cast<int>(g_userData.stages.size())) {
    const StageSavaData& s = g_userData.stages[chapter - 1];
    if (pass >= 1 && pass <= static_cast<int>(s.questions.size()))
      store().setInt(passStarKey(chapter, pass), s.questions[pass - 1].starNum);
    writeChapterKeys(chapter, s);
  }
  store().setInt("All_Score", g_userData.allScore);
}

void g_saveUserScore() {
  store().setInt("All_Score", g_userData.allScore);
  store().flush();
}

void g_saveGoodMarkFlag() {
  store().setBool("GoodMark_Flag", g_userData.goodMarkFlag);
  store().flush();
}

void g_xxl_saveUserData() {
  store().setInt("All_Score", g_userData.allScore);
  store().setInt("XXL_PASSNUM", g_userData.xxlPassNum);
  store().flush();
}

int g_getXXLEnableChapterByPassNum(int n) { return chapterOf(g_xxl_passNumList, n); }
int g_getXXLEnablePassNumInLastChapter(int n) { return positionIn(g_xxl_passNumList, n); }
int g_getTZEnableChapterByPassNum(int n) { return chapterOf(g_tz_passNumList, n); }
int g_getTZEnablePassNumInLastChapter(int n) { return positionIn(g_tz_passNumList, n); }
int g_getXXLGlobalPassNum(int chapter, int pass) {
  return globalNum(g_xxl_passNumList, chapter, pass);
}
int g_getTZGlobalPassNum(int chapter, int pass) {
  return globalNum(g_tz_passNumList, chapter, pass);
}
