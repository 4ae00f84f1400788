// The result of a finished XXL level, handed by value to the result dialog.
#pragma once
#include <string>

#include "xxl/XXL_Rules.h"

struct XXL_FINISH_DLG_PARA {
  int passNum = 0;                // absolute level number
  int award = 0;                  // coins awarded for this level
  int allScore = 0;               // coin count after the award
  int stars = 0;                  // stars collected
  int seconds = 0;                // seconds used
  int timeRating = 1;             // 1 to 3
  int finishKind = 0;             // 0 ordinary, 1 last of chapters 1..9, 2 last of the game
  xxl::Award parts{};             // how the award is made up, one coin animation a line
  int chapter = 0;                // where the return button leads
  std::string storyTitle, story;  // the level's idiom story
};
