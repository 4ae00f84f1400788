// The only way progress changes: coins, unlocks, stars, switches and the crossword play state.
// Every operation updates g_userData and makes the change durable before it returns, or, inside a
// Transaction, when the outermost Transaction ends.
#pragma once
#include <string>

#include "shell/BookRecord.h"
#include "shell/SoundSettings.h"

struct LevelProgress;

namespace Progress {

// Changes that belong together (a finish, a paid tip and what it revealed) reach storage in one
// flush, so a process killed at any moment leaves all of them or none.
class Transaction {
 public:
  Transaction();
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
};

// What one finished level changes.
struct LevelFinish {
  int type = 0;     // GAME_TYPE_*
  int chapter = 0;  // 1-based
  int pass = 0;     // 1-based, inside the chapter
  int coins = 0;    // added to the balance
  int stars = 0;    // the best is kept, by a game that keeps stars per level
  bool won = true;  // only a won level opens the next one
};
// Stores all of it in one transaction: the coins, and what the game's progress records of it
// (the stars, the level it opens). True when a level was opened.
bool finishLevel(const LevelFinish& finish);

// The progress of a game counted by one global level number: the highest open level, kept in the
// row's g_userData field under the row's key.
extern const LevelProgress kNumbered;
// The verse stages: every chapter open, each with its own open count and best stars per pass.
extern const LevelProgress kStages;

// --- coins, shared by every game ---
int coins();
void addCoins(int amount);
// Takes `amount` when the balance holds it; otherwise false and nothing is taken.
bool spendCoins(int amount);

// --- games counted by global level number (XXL, TZ) ---
// Highest open level of the game; 0 for a game without a global level number.
int passNum(int type);
// Level `passNum` was finished: when it was the highest open one, the next one opens (never past
// the game's limit). True when a level was opened.
bool unlockAfter(int type, int passNum);

// --- verse passes (PPL) ---
// The chapter's open count after pass `pass` ends: one more when it was won and was the newest
// open pass (after a chapter's last pass that is its size + 1).
int openAfterPass(int enableQuestionNum, int pass, int chapterSize, bool won);

// --- the book, and the stars of idiom match levels ---
// The most stars caught on XXL level `passNum`; 0 for one finished before stars were kept.
int xxlStars(int passNum);
// What a game (by type) has put in the book: its stored record, then whatever older progress proves
// finished that the record lacks (a store written before the book, or a key that was lost).
book::Record bookRecord(int type);
// A finish enters the book (XXL: level, its stars; PPL: chapter, pass; TZ: crossword, stars):
// written with the finish's other keys and made durable by the finish's own flush.
void writeFinishToBook(int type, int a, int b);

// --- switches ---
void setSoundOn(bool on);  // also the sound switch g_bBGMusic
// The sound settings beneath it (shell/SoundSettings.h), also into g_soundSettings.
SoundSettings soundSettings();
void setSoundSettings(const SoundSettings& s);
void setGoodMark();  // the player has rated the game
// The edition the player chose in the settings: "CN", "TW", or empty to follow the system. It
// takes effect at the next start.
std::string languageChoice();
void setLanguageChoice(const std::string& language);

// --- the desktop window ---
struct WindowPlace {
  int x = 0, y = 0, w = 0, h = 0;  // screen units; a size of 0: never placed
  bool fullscreen = false;
};
WindowPlace windowPlace();
void saveWindowPlace(const WindowPlace& p);

// --- crossword play state of crossword `passNum` ---
struct PlayState {
  std::string letters;  // "PlayData%d"
  std::string summary;  // "PlayDataSummary%d"
};
PlayState playState(int passNum);
// Writes the progress keys, the letters (kept as stored when empty) and the summary.
void savePlayState(int passNum, const std::string& letters, const std::string& summary);
// Writes the progress keys, empty letters and the summary.
void clearPlayState(int passNum, const std::string& summary);

}  // namespace Progress
