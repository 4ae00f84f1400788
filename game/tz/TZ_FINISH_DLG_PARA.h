// What the crossword's result dialog shows.
#pragma once
#include <cstdint>

struct TZ_FINISH_DLG_PARA {
  int32_t kind = 0;  // 0 any crossword, 1 last of chapters 1 to 9, 2 the last of all
  int32_t passNum = 0;
  int32_t reward = 0;    // coins just added
  int32_t allScore = 0;  // coins after the reward
  int32_t stars = 1;     // 1 to 3
};
