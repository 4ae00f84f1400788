// The level choice handed from a level-choice screen through LoadingScene to a play layer.
#pragma once
#include <cstdint>

// Game types.
enum : int32_t { GAME_TYPE_XXL = 1, GAME_TYPE_PPL = 2, GAME_TYPE_TZ = 3 };

// Receivers copy the whole record; nobody keeps a reference to the sender's.
struct PassPara {
  int32_t type = 0;     // GAME_TYPE_*
  int32_t chapter = 0;  // 1-based
  int32_t pass = 0;     // 1-based, inside the chapter
};

struct TZ_PassPara {
  int32_t passNum = 0;  // global crossword number, 1-based, across all chapters
};
