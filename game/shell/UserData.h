// The progress record g_userData, the savers and the chapter unlock arithmetic. Its keys are
// declared in shell/ProgressKeys.h; the changes games make go through shell/Progress.h.
#pragma once
#include <string>
#include <vector>

#include "shell/ProgressKeys.h"

struct QuestionSaveData {
  int starNum = keys::PassStars.def;  // best stars earned on this PPL pass
  std::string text;                   // working text; emptied on load, never stored
};

struct StageSavaData {
  std::vector<QuestionSaveData> questions;              // one per pass of the chapter
  int enableQuestionNum = keys::EnableQuestionNum.def;  // passes 1 .. enableQuestionNum are open
  int starNum = keys::ChapterStars.def;  // sum of the best stars of the chapter's passes
};

struct UserData {
  std::vector<StageSavaData> stages;  // the four PPL chapters
  bool goodMarkFlag = keys::GoodMark.def != 0;
  int allScore = keys::AllScore.def;      // coins shared by all three games
  int xxlPassNum = keys::XxlPassNum.def;  // highest open XXL level, global number
  int tzPassNum = keys::TzPassNum.def;    // highest open crossword, global number
};

extern UserData g_userData;

constexpr int kChapterCount = 10;
constexpr int kPplChapterCount = 4;
extern const int g_xxl_passNumList[kChapterCount];     // 8, 12, 16, 20, 20, 24, 24, 24, 24, 24
extern const int g_tz_passNumList[kChapterCount];      // 4, 8, 12, 12, 12, 24, 28, 28, 36, 36
extern const int g_ppl_passNumList[kPplChapterCount];  // 80, 93, 101, 101

// Fresh defaults (replacing whatever g_userData held) and the sound switch on.
void g_setDefaultUserData();
// Overlays what the settings store holds; call after g_setDefaultUserData.
void g_readUserData();
// Every PPL chapter and the coins; flushes.
void g_saveUserData();
// One PPL pass, its chapter and the coins; does NOT flush, the caller does.
void g_savePassUserData(int chapter, int pass);
void g_saveUserScore();     // coins; flushes
void g_saveGoodMarkFlag();  // flushes
void g_xxl_saveUserData();  // coins and XXL_PASSNUM; flushes

// Chapter (1-based) holding a global level number; 11 past the last chapter.
int g_getXXLEnableChapterByPassNum(int n);
// Position of a global level number inside its chapter (1-based); n - total past the end.
int g_getXXLEnablePassNumInLastChapter(int n);
int g_getTZEnableChapterByPassNum(int n);
int g_getTZEnablePassNumInLastChapter(int n);
// Global number of a level: the sizes of the chapters before `chapter` plus `pass`.
int g_getXXLGlobalPassNum(int chapter, int pass);
int g_getTZGlobalPassNum(int chapter, int pass);
