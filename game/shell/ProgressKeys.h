// Every settings key the game stores, declared once with its type and default, and typed reads and
// writes that take the default from the declaration.
#pragma once
#include <string>

enum class KeyType { Bool, Int, String };

struct ProgressKey {
  const char* format;  // the key itself, or a printf format with one or two %d (chapter, pass ...)
  KeyType type;
  int def;  // default of a Bool (0 / 1) or Int key; String keys default to the empty text
  // The key with its numbers filled in.
  std::string name(int a = 0, int b = 0) const;
};

namespace keys {
// PPL chapter progress was stored at least once; the per-chapter keys are read only then.
inline constexpr ProgressKey DataExisted{"Kestro_Data_Existed", KeyType::Bool, 0};
inline constexpr ProgressKey PassStars{"%d_%d_StarNum", KeyType::Int, 0};  // chapter, pass
inline constexpr ProgressKey EnableQuestionNum{"%d_EnableQuestionNum", KeyType::Int, 1};
inline constexpr ProgressKey ChapterStars{"%d_StarNum", KeyType::Int, 0};
inline constexpr ProgressKey GoodMark{"GoodMark_Flag", KeyType::Bool, 0};
inline constexpr ProgressKey AllScore{"All_Score", KeyType::Int, 50};
inline constexpr ProgressKey XxlPassNum{"XXL_PASSNUM", KeyType::Int, 1};
inline constexpr ProgressKey TzPassNum{"TZ_PASSNUM", KeyType::Int, 1};
inline constexpr ProgressKey Audio{"AUDIO", KeyType::Bool, 1};
inline constexpr ProgressKey PlayData{"PlayData%d", KeyType::String, 0};  // crossword number
inline constexpr ProgressKey PlayDataSummary{"PlayDataSummary%d", KeyType::String, 0};

inline constexpr const ProgressKey* kAll[] = {&DataExisted,  &PassStars,      &EnableQuestionNum,
                                              &ChapterStars, &GoodMark,       &AllScore,
                                              &XxlPassNum,   &TzPassNum,      &Audio,
                                              &PlayData,     &PlayDataSummary};
}  // namespace keys

// Reads fall back to the declared default when the key is absent. Writes are not flushed.
bool readBool(const ProgressKey& key, int a = 0, int b = 0);
int readInt(const ProgressKey& key, int a = 0, int b = 0);
std::string readString(const ProgressKey& key, int a = 0, int b = 0);
void writeBool(const ProgressKey& key, bool v, int a = 0, int b = 0);
void writeInt(const ProgressKey& key, int v, int a = 0, int b = 0);
void writeString(const ProgressKey& key, const std::string& v, int a = 0, int b = 0);
// Makes every write so far durable.
void flushProgress();
