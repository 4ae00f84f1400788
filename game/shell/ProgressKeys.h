// Every settings key the game stores, declared once with its type and default, and typed reads and
// writes that take the default from the declaration.
#pragma once
#include <climits>
#include <string>

enum class KeyType { Bool, Int, String };

struct ProgressKey {
  const char* format;  // the key itself, or a printf format with one or two %d (chapter, pass ...)
  KeyType type;
  int def;  // default of a Bool (0 / 1) or Int key; String keys default to the empty text
  // The values an Int key can hold in play; a stored value outside is clamped (one stderr line).
  int min = INT_MIN;
  int max = INT_MAX;
  // The key with its numbers filled in.
  std::string name(int a = 0, int b = 0) const;
};

// The coin balance never goes past this (a billion), whatever is added.
inline constexpr int kMaxCoins = 1'000'000'000;

namespace keys {
// PPL chapter progress was stored at least once; the per-chapter keys are read only then.
inline constexpr ProgressKey DataExisted{"Kestro_Data_Existed", KeyType::Bool, 0};
// chapter, pass
inline constexpr ProgressKey PassStars{"%d_%d_StarNum", KeyType::Int, 0, 0, 3};
// At most one past the longest chapter (its last pass won).
inline constexpr ProgressKey EnableQuestionNum{"%d_EnableQuestionNum", KeyType::Int, 1, 1, 102};
inline constexpr ProgressKey ChapterStars{"%d_StarNum", KeyType::Int, 0, 0, 3 * 101};
inline constexpr ProgressKey GoodMark{"GoodMark_Flag", KeyType::Bool, 0};
// Far below where adding a level's award could overflow.
inline constexpr ProgressKey AllScore{"All_Score", KeyType::Int, 50, 0, kMaxCoins};
// The idiom match opens one past its last level once that is won; the crossword stops at its last.
inline constexpr ProgressKey XxlPassNum{"XXL_PASSNUM", KeyType::Int, 1, 1, 197};
inline constexpr ProgressKey TzPassNum{"TZ_PASSNUM", KeyType::Int, 1, 1, 200};
inline constexpr ProgressKey Audio{"AUDIO", KeyType::Bool, 1};
inline constexpr ProgressKey PlayData{"PlayData%d", KeyType::String, 0};  // crossword number
inline constexpr ProgressKey PlayDataSummary{"PlayDataSummary%d", KeyType::String, 0};
// The player's choice of edition in the settings: "CN" (Simplified), "TW" (Traditional), or empty
// to follow the system's language. Read by the host before the game starts; it takes effect at
// the next start, since the texts and pictures of an edition are loaded at start.
inline constexpr ProgressKey Language{"LANGUAGE", KeyType::String, 0};

// XXL global level: the most stars caught on it (levels finished before stars were kept hold none).
inline constexpr ProgressKey XxlLevelStars{"XXL_%d_StarNum", KeyType::Int, 0, 0, 3};
// The book: what each game has finished, in the order first finished (shell/BookRecord.h).
inline constexpr ProgressKey BookXxl{"Book_XXL", KeyType::String, 0};  // "3,1,2": levels
inline constexpr ProgressKey BookPpl{"Book_PPL", KeyType::String, 0};  // "1-1,1-2": verses
inline constexpr ProgressKey BookTz{"Book_TZ", KeyType::String, 0};    // "1-3": crossword-stars

// The desktop window as the player last left it: place and size in screen units (a size of 0:
// never placed) and whether it filled the screen.
inline constexpr ProgressKey WindowX{"WINDOW_X", KeyType::Int, 0, -65536, 65536};
inline constexpr ProgressKey WindowY{"WINDOW_Y", KeyType::Int, 0, -65536, 65536};
inline constexpr ProgressKey WindowW{"WINDOW_W", KeyType::Int, 0, 0, 16384};
inline constexpr ProgressKey WindowH{"WINDOW_H", KeyType::Int, 0, 0, 16384};
inline constexpr ProgressKey WindowFullscreen{"WINDOW_FULLSCREEN", KeyType::Bool, 0};

// The settings panel's sound settings beneath the master switch "AUDIO" (volumes 0 to 100).
inline constexpr ProgressKey MusicOn{"MUSIC_ON", KeyType::Bool, 1};
inline constexpr ProgressKey EffectsOn{"EFFECTS_ON", KeyType::Bool, 1};
inline constexpr ProgressKey MusicVolume{"MUSIC_VOLUME", KeyType::Int, 100, 0, 100};
inline constexpr ProgressKey EffectsVolume{"EFFECTS_VOLUME", KeyType::Int, 100, 0, 100};

inline constexpr const ProgressKey* kAll[] = {
    &DataExisted,     &PassStars,  &EnableQuestionNum, &ChapterStars, &GoodMark,
    &AllScore,        &XxlPassNum, &TzPassNum,         &Audio,        &PlayData,
    &PlayDataSummary, &Language,   &XxlLevelStars,     &BookXxl,      &BookPpl,
    &BookTz,          &WindowX,    &WindowY,           &WindowW,      &WindowH,
    &WindowFullscreen, &MusicOn, &EffectsOn, &MusicVolume, &EffectsVolume};
}  // namespace keys

// Reads fall back to the declared default when the key is absent. An Int key stored as text or a
// real counts by its whole part, any other text or type gives the default, and a number outside
// the key's range (past 32 bits too) is clamped; a Bool key stored as 0 or 1 of another type is
// taken as such, anything else gives the default; each such repair is one stderr line naming the
// stored value. Writes are not flushed.
bool readBool(const ProgressKey& key, int a = 0, int b = 0);
// The key holds a value of any type.
bool isStored(const ProgressKey& key, int a = 0, int b = 0);
int readInt(const ProgressKey& key, int a = 0, int b = 0);
std::string readString(const ProgressKey& key, int a = 0, int b = 0);
void writeBool(const ProgressKey& key, bool v, int a = 0, int b = 0);
void writeInt(const ProgressKey& key, int v, int a = 0, int b = 0);
void writeString(const ProgressKey& key, const std::string& v, int a = 0, int b = 0);
// Makes every write so far durable.
void flushProgress();
