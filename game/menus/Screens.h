// One way to each screen. Every button, back key and dialog that leads to one of them calls
// these; each builds the screen afresh in a new scene (there is no scene stack).
#pragma once
#include <string>
#include <vector>

#include "shell/PassPara.h"

struct GameInfo;

// A screen that lists a chapter's levels: a row's levelScreen.
struct LevelScreen {
  void (*show)(const GameInfo& game, int chapter);
  // Its pictures, decoded ahead while the player is on the chapter list.
  std::vector<std::string> (*pictures)(const GameInfo& game);
};
// Pages of numbered level buttons under the row's pagesTitle (a row's default).
extern const LevelScreen g_levelPages;
// The verse game's list of verses.
extern const LevelScreen g_verseList;

// With a 0.5 s fade.
void g_showStartMenu();
void g_showChapterSelect(int type);
// Stays on the current screen when the view cannot be set up.
void g_showLevelPages(int type, int chapter);
void g_showVerseList(int chapter);
// The book of everything finished, from the start menu.
void g_showBook();
// The row's level screen.
void g_showLevelChoice(const GameInfo& game, int chapter);
// Through the loading scene, without a transition.
void g_showPlay(const PassPara& para);

// Pictures of the screens a screen leads to, decoded ahead (once it has settled) so that moving
// on does not wait for them.
void g_preloadChapterSelects();                   // from the start menu
void g_preloadLevelChoice(const GameInfo& game);  // from a game's chapter list
void g_preloadPlay(const GameInfo& game);         // from its level pages or verse list
