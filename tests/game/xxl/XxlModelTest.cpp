// The idiom match's rules without a scene: the deal over a layout with its stars, matching in tap
// order, the hint's choice among the tiles still in play, and the time rating and award.
#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <random>
#include <set>

#include "xxl/XXL_Level.h"
#include "xxl/XXL_Rules.h"

namespace {

using xxl::Level;
using xxl::Tile;

// A random source that gives the numbers listed, then zeros.
RandomSource sequence(std::vector<long> values) {
  auto at = std::make_shared<size_t>(0);
  return [values, at]() -> long { return *at < values.size() ? values[(*at)++] : 0; };
}

std::vector<XXL_ChengYu> idioms(std::initializer_list<const char*> texts) {
  std::vector<XXL_ChengYu> out;
  for (const char* t : texts) out.emplace_back(t);
  return out;
}

std::vector<std::string> characters(const std::string& text) {
  std::vector<std::string> out;
  for (size_t i = 0; i + 3 <= text.size(); i += 3) out.push_back(text.substr(i, 3));
  return out;
}

// Tiles in index order showing the characters of `texts` one after another, on row 0.
std::vector<Tile> named(const std::vector<std::string>& chars) {
  std::vector<Tile> out;
  for (size_t k = 0; k < chars.size(); ++k) out.push_back({chars[k], 0, static_cast<int>(k)});
  return out;
}

const char* const kRow = "1111111111111111000000000000000000000000000000000000000000000000";

TEST(XxlModel, TheDealPutsEveryCharacterOnOneCellWithStarsOfTwentyFortySixty) {
  // All-zero draws leave the characters in order and star tiles 0, 1 and 2.
  Level zero =
      Level::deal(kRow, idioms({"一心一意", "画蛇添足", "息息相关", "面面相觑"}), sequence({}));
  ASSERT_EQ(zero.tiles().size(), 16u);
  EXPECT_EQ(zero.tiles()[0].character, "一");
  EXPECT_EQ(zero.tiles()[4].character, "画");
  EXPECT_EQ(zero.tiles()[9].row, 1);
  EXPECT_EQ(zero.tiles()[9].col, 1);
  std::vector<int> stars;
  for (const Tile& t : zero.tiles()) stars.push_back(t.starTime);
  EXPECT_EQ(stars,
            (std::vector<int>{20, 40, 60, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}));

  // Any draws: the same characters, three stars of 20, 40, 60 in tile order, never the last tile.
  std::mt19937 gen(7);
  std::map<int, int> starred;
  for (int round = 0; round < 200; ++round) {
    SCOPED_TRACE(round);
    const std::string layout = xxl::layoutText(3, round % 4);
    std::string cells;
    for (char c : layout)
      if (c != ',') cells += c;
    Level l = Level::deal(
        cells, idioms({"一心一意", "画蛇添足", "息息相关", "面面相觑", "守株待兔", "对牛弹琴"}),
        [&gen] { return static_cast<long>(gen() & 0x7fffffff); });
    ASSERT_EQ(l.tiles().size(), 24u);
    std::multiset<std::string> shown, wanted;
    std::vector<int> times;
    for (size_t k = 0; k < l.tiles().size(); ++k) {
      const Tile& t = l.tiles()[k];
      shown.insert(t.character);
      EXPECT_EQ(cells[8 * t.row + t.col], '1');
      if (t.starTime > 0) {
        times.push_back(t.starTime);
        ++starred[static_cast<int>(k)];
      }
    }
    for (const XXL_ChengYu& cy : l.idioms())
      for (const std::string& c : characters(cy.chengyu)) wanted.insert(c);
    EXPECT_EQ(shown, wanted);
    EXPECT_EQ(times, (std::vector<int>{20, 40, 60}));
  }
  EXPECT_EQ(starred.count(23), 0u);
  EXPECT_GE(starred.size(), 20u) << "stars spread over the other tiles";
}

TEST(XxlModel, FourTilesMatchOnlyInTheOrderTheyWereTapped) {
  // 一 心 一 意 | 画 蛇 添 足 on tiles 0..7.
  Level l(idioms({"一心一意", "画蛇添足"}), named(characters("一心一意画蛇添足")));
  for (int k : {1, 0, 2, 3}) EXPECT_TRUE(l.tap(k));  // 心一一意
  EXPECT_EQ(l.check(), Level::kNoMatch);
  EXPECT_EQ(l.selection().size(), 4u) << "a miss keeps the selection until it is cleared";
  l.clearSelection();

  // Three selected, one tapped again: it leaves, the others keep their order.
  l.tap(4);
  l.tap(5);
  l.tap(6);
  EXPECT_FALSE(l.tap(5));
  EXPECT_EQ(l.selection(), (std::vector<int>{4, 6}));
  EXPECT_EQ(l.check(), Level::kNoMatch) << "fewer than four are not checked";
  l.clearSelection();

  for (int k : {4, 5, 6, 7}) l.tap(k);
  EXPECT_EQ(l.check(), 1);
  EXPECT_TRUE(l.idioms()[1].found);
  EXPECT_TRUE(l.selection().empty());
  EXPECT_TRUE(l.tiles()[7].matched);
  EXPECT_FALSE(l.tap(7)) << "a matched tile is out of play";
  EXPECT_FALSE(l.allFound());
  for (int k : {2, 1, 0, 3}) l.tap(k);  // 一心一意 with the two 一 swapped still spells it
  EXPECT_EQ(l.check(), 0);
  EXPECT_TRUE(l.allFound());
}

TEST(XxlModel, TheHintPointsAtTheFirstUnfoundIdiomsTilesStillInPlay) {
  // 相 of 面面相觑 (tile 1) comes before the 相 of 息息相关 (tile 6); once 面面相觑 is found its
  // fading 相 must not be shown for 息息相关.
  Level l(idioms({"面面相觑", "息息相关"}), named(characters("面相面觑息息相关")));
  EXPECT_EQ(l.hintIdiom(), 0);
  EXPECT_EQ(l.hintTiles(), (std::vector<int>{0, 2, 1, 3})) << "the second 面 is the next one";
  for (int k : {0, 2, 1, 3}) l.tap(k);
  ASSERT_EQ(l.check(), 0);
  EXPECT_EQ(l.hintIdiom(), 1);
  EXPECT_EQ(l.hintTiles(), (std::vector<int>{4, 5, 6, 7}));
  for (int k : {4, 5, 6, 7}) l.tap(k);
  l.check();
  EXPECT_EQ(l.hintIdiom(), Level::kNoMatch);
  EXPECT_TRUE(l.hintTiles().empty());
  // A character with no tile left gives -1 in its place.
  Level missing(idioms({"一心一意"}), named(characters("一心一")));
  EXPECT_EQ(missing.hintTiles(), (std::vector<int>{0, 1, 2, -1}));
}

// A star of 20 s rests until the clock reaches 20, falls for a second, and is caught by a match
// while it rests or falls; the result counts only caught stars.
TEST(XxlModel, AStarIsCaughtUntilItHasFallen) {
  struct Case {
    float matchAt;
    xxl::Star before;  // what the star is just before the match
    bool caught;
  };
  const Case cases[] = {{5, xxl::Star::Resting, true},
                        {20.5f, xxl::Star::Falling, true},
                        {20.99f, xxl::Star::Falling, true},
                        {21.0f, xxl::Star::Gone, false},
                        {40, xxl::Star::Gone, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.matchAt);
    std::vector<Tile> tiles = named(characters("一心一意"));
    tiles[2].starTime = 20;
    Level l(idioms({"一心一意"}), tiles);
    EXPECT_TRUE(l.expireStars(19.9f).empty());
    const std::vector<int> falling = l.expireStars(c.matchAt >= 20 ? 20 : c.matchAt);
    EXPECT_EQ(falling, c.matchAt >= 20 ? std::vector<int>{2} : std::vector<int>{});
    EXPECT_TRUE(l.expireStars(c.matchAt).empty()) << "a star starts falling once";
    EXPECT_EQ(l.star(2, c.matchAt), c.before);
    EXPECT_EQ(l.star(0, c.matchAt), xxl::Star::None);
    for (int k : {0, 1, 2, 3}) l.tap(k);
    ASSERT_EQ(l.check(), 0);
    EXPECT_EQ(l.starsCaught(), c.caught ? 1 : 0);
    EXPECT_EQ(l.star(2, c.matchAt + 5), c.caught ? xxl::Star::Caught : xxl::Star::Gone)
        << "a caught star stays caught";
  }
}

// The star clock sleeps from one change to the next: each star's time, then the end of its fall;
// a matched tile's star changes no more.
TEST(XxlModel, TheNextStarChangeIsTheNearestTimeOrFallsEnd) {
  std::vector<Tile> tiles = named(characters("一心一意"));
  tiles[0].starTime = 40;
  tiles[2].starTime = 20;
  Level l(idioms({"一心一意"}), tiles);
  const float never = std::numeric_limits<float>::infinity();
  EXPECT_EQ(l.nextStarChange(0), 20);
  EXPECT_EQ(l.nextStarChange(19.9f), 20);
  l.expireStars(20.25f);
  EXPECT_EQ(l.nextStarChange(20.25f), 21.25f) << "the fall ends a second after it began";
  EXPECT_EQ(l.nextStarChange(21.25f), 40);
  for (int k : {0, 1, 2, 3}) l.tap(k);
  ASSERT_EQ(l.check(), 0);
  EXPECT_EQ(l.nextStarChange(30), never) << "both stars are on matched tiles";
}

TEST(XxlModel, TimeRatingAndAward) {
  struct Case {
    int seconds, idioms, stars, rating, coins;
  };
  const Case cases[] = {{40, 4, 2, 3, 9}, {41, 4, 0, 2, 4},   {60, 4, 1, 2, 6},
                        {61, 4, 3, 1, 9}, {140, 14, 0, 3, 5}, {211, 14, 0, 1, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.seconds << " s, " << c.idioms << " idioms");
    const int rating = xxl::timeRating(c.seconds, c.idioms);
    EXPECT_EQ(rating, c.rating);
    const xxl::Award a = xxl::award(rating, c.stars);
    EXPECT_EQ(a.time, rating);
    EXPECT_EQ(a.stars, 2 * c.stars);
    EXPECT_EQ(a.level, 2);
    EXPECT_EQ(a.total(), c.coins);
  }
}

}  // namespace
