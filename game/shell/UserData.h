// The progress record g_userData and the savers (the chapter arithmetic is shell/Chapters.h). Its
// keys are declared in shell/ProgressKeys.h; the changes games make go through shell/Progress.h.
#pragma once
#include <string>
#include <vector>

#include "shell/Chapters.h"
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
