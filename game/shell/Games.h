// The table of games: one row per game says what the menus show of it, its chapters, how its
// progress counts open levels, how its content is opened, which screens list and play its levels
// and what it saves when the game is left. Each game defines its row in its own folder; screens
// read the row of their game type instead of comparing type numbers. docs/GAMES.md says how a
// game is added.
#pragma once
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Layer.h"
#include "shell/PassPara.h"
#include "shell/ProgressKeys.h"
#include "shell/UserData.h"

struct GameInfo;
struct LevelScreen;  // menus/Screens.h
namespace Progress {
struct LevelFinish;
}

// How a game's progress counts what is open and stores a finished level; shell/Progress.h has
// the two the built-in games use.
struct LevelProgress {
  // Chapters 1 .. n can be entered.
  int (*openChapterCount)(const GameInfo& game);
  // Levels 1 .. n of a chapter inside the game's chapters are open; may be <= 0 or above its size.
  int (*openLevelCount)(const GameInfo& game, int chapter);
  // Writes what a finished level changes besides the coins, without flushing; true when it
  // opened a level.
  bool (*recordFinish)(const GameInfo& game, const Progress::LevelFinish& finish);
};

// A field every row must name: it has no default, so a row that leaves it out does not compile.
// (A static_assert cannot check such pointers: with the sanitizers' null checks an address is not
// a constant.)
template <class T>
struct Required {
  T value;
  constexpr Required(T v) : value(v) {}  // NOLINT: a row names it like the plain pointer
  constexpr operator T() const { return value; }
  constexpr T operator->() const { return value; }
};

struct GameInfo {
  int type = 0;                // GAME_TYPE_*: the number every PassPara carries
  const char* name = nullptr;  // "XXL", "PPL", "TZ"

  // Start menu button, slid in to x 360 at this height.
  const char* startNormal = nullptr;
  const char* startPressed = nullptr;
  float startY = 0;

  // Chapter select.
  const char* selectTitle = nullptr;    // title picture
  const char* selectPicture = nullptr;  // game picture
  float chapterRowHeight = 98;
  const char* chapterRowOpen = nullptr;
  const char* chapterRowLocked = nullptr;
  // Picture format of a chapter row ("%d" the chapter); null: the chapter's name from "hp".
  const char* chapterPicture = nullptr;

  // The screen listing a chapter's levels; null: the level pages, titled by pagesTitle.
  const LevelScreen* levelScreen = nullptr;
  const char* pagesTitle = nullptr;

  std::span<const int> chapterSizes;  // levels per chapter

  Required<const LevelProgress*> progress;
  // A game counted by global level number (Progress::kNumbered): the g_userData field and key of
  // its highest open level and the highest value that takes.
  int UserData::*passNum = nullptr;
  const ProgressKey* passNumKey = nullptr;
  int passNumMax = 0;

  // Copies and opens the game's content database; null when the play layer reads its own files.
  void (*openContent)() = nullptr;
  // A new play layer for the level choice, set up (a failed set-up is still returned).
  Required<eng::Ptr<eng::Layer> (*)(const PassPara& para)> makePlayLayer;
  // The pictures its play layer shows, decoded while the player picks a level; null: none listed.
  std::vector<std::string> (*playPictures)() = nullptr;
  // Stores the play in progress when the game goes to the background or ends; null: nothing.
  void (*saveInProgress)() = nullptr;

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

// What a row's plain fields must say; each game's row file checks its row with it at compile
// time (the hooks it must name are Required).
constexpr bool g_isCompleteRow(const GameInfo& g) {
  return g.type > 0 && g.name && g.startNormal && g.startPressed && g.selectTitle &&
         g.selectPicture && g.chapterRowOpen && g.chapterRowLocked && !g.chapterSizes.empty() &&
         (g.passNum == nullptr || g.passNumMax > 0);
}

// A play layer built from the level choice: it copies the record and is set up once; the
// result of its set-up is not examined.
template <class L>
eng::Ptr<eng::Layer> g_makePlayLayer(const PassPara& para) {
  PassPara copy = para;
  auto layer = std::make_shared<L>(copy);
  layer->init();
  return layer;
}

// Every game, in start-menu order.
std::span<const std::reference_wrapper<const GameInfo>> g_games();
// The row of a game type; null for a number no game has.
const GameInfo* g_findGame(int type);
// Adds a game after the others (one outside the three built-in folders: an edition's, a
// test's); a row of a type already in the table replaces it. The row must outlive its use.
void g_addGame(const GameInfo& game);
// Takes a game added so out of the table again.
void g_removeGame(int type);
