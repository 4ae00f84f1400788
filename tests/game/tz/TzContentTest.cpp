// Content check of the built crossword files, read with the engine's property-list reader as the
// crossword layer reads them: every crossword's keys, cells, letters and shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/game/tz/CrosswordCheck.h"

namespace {

using tzcheck::number;
using tzcheck::text;

// Loads the idiom table and both crossword files once each, on first use, and runs two tests over
// them. The first passes each crossword to crosswordFaults; the second sorts crosswords by chapter
// and compares averages between three spans of chapters. Both count on 200 crosswords, split
// between the files after number 100.
constexpr int kCrosswords = 200;
// The sizes add up to kCrosswords, which chapterOf relies on to stay inside the table.
constexpr int kChapterSizes[] = {4, 8, 12, 12, 12, 24, 28, 28, 36, 36};

const tzcheck::Source& sourceIdioms() {
  static const tzcheck::Source source =
      tzcheck::readSource(std::string(PELNOR_SOURCE_DIR) + "/assets/content/xxl/idioms.tsv");
  return source;
}

// The file the layer loads for crossword p.
const eng::ValueMap& crosswordFile(int p) {
  static const eng::ValueMap files[2] = {
      tzcheck::readDictionaryFile(std::string(PELNOR_ASSET_DIR) + "/tz/dicData1.xml"),
      tzcheck::readDictionaryFile(std::string(PELNOR_ASSET_DIR) + "/tz/dicData2.xml")};
  return files[p > 100 ? 1 : 0];
}

// p must be 1 to 200. For 13, taking off 4 and then 8 leaves 1, which fits the third size, so the
// result is 2.
int chapterOf(int p) {
  int c = 0;
  while (p > kChapterSizes[c]) p -= kChapterSizes[c++];
  return c;
}

}  // namespace

TEST(TzContentTest, EveryCrosswordIsAConnectedGridOfIdiomsTheLayerCanFinish) {
  ASSERT_FALSE(sourceIdioms().empty()) << "idioms.tsv not read";
  ASSERT_FALSE(crosswordFile(1).empty()) << "tz/dicData1.xml not built";
  ASSERT_FALSE(crosswordFile(101).empty()) << "tz/dicData2.xml not built";
  for (int p = 1; p <= kCrosswords; ++p) {
    int count = 0;
    for (const std::string& f :
         tzcheck::crosswordFaults(crosswordFile(p), p, sourceIdioms(), &count))
      ADD_FAILURE() << "crossword " << p << ": " << f;
  }
}

// Chapters 1-3, 4-7 and 8-10: more idioms per crossword and rarer ones (higher rank) in each.
TEST(TzContentTest, LaterChaptersHaveMoreAndRarerIdioms) {
  const int spans[] = {0, 0, 0, 1, 1, 1, 1, 2, 2, 2};  // by chapter
  double idioms[3] = {}, crosswords[3] = {}, rankSum[3] = {};
  int fewest[10], most[10];
  // Starting at 99 and 0 lets the first crossword of a chapter replace both values.
  std::fill(fewest, fewest + 10, 99);
  std::fill(most, most + 10, 0);
  for (int p = 1; p <= kCrosswords; ++p) {
    const int c = chapterOf(p);
    const eng::ValueMap& dic = crosswordFile(p);
    const std::string* ciNum = text(dic, "ciNum" + std::to_string(p));
    const int n = ciNum ? number(*ciNum) : 0;
    fewest[c] = std::min(fewest[c], n);
    most[c] = std::max(most[c], n);
    crosswords[spans[c]] += 1;
    for (int k = 1; k <= n; ++k) {
      const std::string* term = text(dic, "term" + std::to_string(p) + "_" + std::to_string(k));
      // Lookup and end come from the same static table, so a missing term can be treated like a
      // failed find.
      auto it = term ? sourceIdioms().find(*term) : sourceIdioms().end();
      if (it == sourceIdioms().end()) continue;
      rankSum[spans[c]] += it->second.rank;
      idioms[spans[c]] += 1;
    }
  }
  EXPECT_GE(fewest[0], 3);
  EXPECT_LE(most[0], 4);
  EXPECT_GE(fewest[9], 7);
  EXPECT_LE(most[9], 9);
  for (int s = 1; s < 3; ++s) {
    SCOPED_TRACE("span " + std::to_string(s));
    // These counts divide the rank sums below, and would be 0 if no term were found in the table.
    ASSERT_GT(idioms[s - 1], 0);
    ASSERT_GT(idioms[s], 0);
    EXPECT_GT(idioms[s] / crosswords[s], idioms[s - 1] / crosswords[s - 1]);
    EXPECT_GT(rankSum[s] / idioms[s], rankSum[s - 1] / idioms[s - 1]) << "mean rank";
  }
}
