// The table of games: one row per game says what the menus show of it, its chapters, where its
// progress is kept, how its content is opened and which play layer plays it. Screens read the row
// of their game type instead of comparing type numbers. docs/GAMES.md says how a game is added.
#pragma once
#include <span>
#include <string>
#include <vector>

#include "engine/core/Layer.h"
#include "shell/PassPara.h"
#include "shell/ProgressKeys.h"
#include "shell/UserData.h"

struct GameInfo {
  int type;          // GAME_TYPE_*: the number every PassPara carries
  const char* name;  // "XXL", "PPL", "TZ"

  // Start menu button, slid in to x 360 at this height.
  const char* startNormal;
  const char* startPressed;
  float startY;

  // Chapter select.
  const char* selectTitle;    // title picture
  const char* selectPicture;  // game picture
  float chapterRowHeight;
  const char* chapterRowOpen;
  const char* chapterRowLocked;
  // Picture format of a chapter row ("%d" the chapter); null: the chapter's name from "hp".
  const char* chapterPicture;

  // Title picture of the level pages; null: the game lists its levels in the verse list.
  const char* pagesTitle;

  std::span<const int> chapterSizes;  // levels per chapter

  // Progress: the field and key of the highest open global level number and the highest value it
  // takes; a null field means every chapter keeps its own open count (the PPL stages).
  int UserData::*passNum;
  const ProgressKey* passNumKey;
  int passNumMax;

  // Copies and opens the game's content database; null when the play layer reads its own files.
  void (*openContent)();
  // A new play layer for the level choice, set up (a failed set-up is still returned).
  eng::Ptr<eng::Layer> (*makePlayLayer)(const PassPara& para);
  // The pictures its play layer shows, decoded while the player picks a level; null: none listed.
  std::vector<std::string> (*playPictures)();

  int chapterCount() const { return static_cast<int>(chapterSizes.size()); }
  // Levels of a chapter; 0 outside the game's chapters.
  int levelCount(int chapter) const;
  // Global number of a level: the sizes of the chapters before `chapter` plus `pass`.
  int globalPassNum(int chapter, int pass) const;
  // Chapter (1-based) holding global level n; chapterCount() + 1 past the last one.
  int chapterOf(int n) const;
  // Position of global level n inside its chapter; n - total past the last one.
  int positionIn(int n) const;
  // Chapters 1 .. openChapterCount() can be entered.
  int openChapterCount() const;
  // Levels 1 .. openLevelCount(chapter) of a chapter are open; may be <= 0 or above the size.
  int openLevelCount(int chapter) const;
};

// Every game, in start-menu order.
std::span<const GameInfo> g_games();
// The row of a game type; null for a number no game has.
const GameInfo* g_findGame(int type);
