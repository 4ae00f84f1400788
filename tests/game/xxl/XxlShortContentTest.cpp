// XXL levels over a small content database with faults: no level row, too few idioms, an idiom
// without its details row, idioms that are not four 3-byte characters.
#include "tests/game/xxl/XxlTestSupport.h"

using namespace eng;

namespace {

constexpr const char* kContent =
    "CREATE TABLE timu (passnum INTEGER, cylist TEXT);"
    "CREATE TABLE pre_org_chengyu (chengyu TEXT, pinyin TEXT, diangu TEXT);"
    "INSERT INTO pre_org_chengyu VALUES"
    " ('一心一意','yī xīn yī yì','一'),('画蛇添足','huà shé tiān zú','画'),"
    " ('守株待兔','shǒu zhū dài tù','守'),('对牛弹琴','duì niú tán qín','对'),"
    " ('一二三','yī èr sān','x'),('abcdefghijkl','a','b');"
    // 2: two idioms where four are needed; 3: one usable idiom among an idiom without details,
    // twelve single-byte letters and three characters; 4: nothing usable; 5: complete.
    "INSERT INTO timu VALUES (2,'一心一意,画蛇添足'),"
    " (3,'三心二意,一心一意,abcdefghijkl,一二三'),"
    " (4,'三心二意,一二三'),"
    " (5,'一心一意,画蛇添足,守株待兔,对牛弹琴');";

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  size_t p = 0;
  for (size_t q; (q = text.find('\n', p)) != std::string::npos; p = q + 1)
    out.push_back(text.substr(p, q - p));
  if (p < text.size()) out.push_back(text.substr(p));
  return out;
}

}  // namespace

class XxlShortContentTest : public xxltest::XxlTest {
 protected:
  void SetUp() override {
    XxlTest::SetUp();
    useContent(kContent);
  }
};

TEST_F(XxlShortContentTest, BoardHoldsTheUsableIdiomsAndOneLineNamesTheLevel) {
  struct Case {
    int level;
    std::vector<std::string> idioms;  // what the board is made of
  };
  const Case cases[] = {{1, {}},
                        {2, {"一心一意", "画蛇添足"}},
                        {3, {"一心一意"}},
                        {4, {}},
                        {5, {"一心一意", "画蛇添足", "守株待兔", "对牛弹琴"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    testing::internal::CaptureStderr();
    ASSERT_NE(start(1, c.level), nullptr);
    const std::vector<std::string> err = lines(testing::internal::GetCapturedStderr());
    if (c.idioms.size() == 4) {
      EXPECT_TRUE(err.empty()) << err.front();
    } else {
      ASSERT_EQ(err.size(), 1u);
      EXPECT_NE(err[0].find("level " + std::to_string(c.level) + " "), std::string::npos) << err[0];
    }
    std::vector<std::string> shown;
    for (const XXL_ChengYu& cy : layer_->idioms()) shown.push_back(cy.chengyu);
    EXPECT_EQ(shown, c.idioms);
    const size_t n = 4 * c.idioms.size();
    const auto ts = tiles();
    EXPECT_EQ(ts.size(), n);
    EXPECT_EQ(layer_->tilePositions().size(), n);
    EXPECT_EQ(layer_->slotContainer()->getChildrenCount(), c.idioms.size());
    int stars = 0;
    for (XXL_Block* t : ts) stars += t->starTime() > 0;
    EXPECT_EQ(stars, n >= 4 ? 3 : 0);
    if (!ts.empty()) {
      EXPECT_EQ(ts.back()->starTime(), -1);
    }
  }
}

TEST_F(XxlShortContentTest, ShortLevelIsPlayedToItsEndWithTheIdiomsItHas) {
  g_userData.xxlPassNum = 3;
  testing::internal::CaptureStderr();
  ASSERT_NE(start(1, 3), nullptr);
  testing::internal::GetCapturedStderr();
  run().wait(xxltest::kFlyIn);
  pick("一心一意");
  run().wait(0.6);
  ASSERT_NE(dialog(), nullptr);
  EXPECT_EQ(g_userData.xxlPassNum, 4);
  EXPECT_EQ(dialog()->para().timeRating, 3);
}

TEST_F(XxlShortContentTest, EmptyBoardIsNeverFinished) {
  for (int level : {1, 4}) {
    SCOPED_TRACE(level);
    g_userData.xxlPassNum = level;
    const int coins = g_userData.allScore;
    testing::internal::CaptureStderr();
    ASSERT_NE(start(1, level), nullptr);
    testing::internal::GetCapturedStderr();
    run().wait(3);
    run().tap({360, 470});                                     // the middle of the empty board
    tap(layer_->getChildByTag(XXL_GameLayer::kTipButtonTag));  // a hint with nothing to show
    run().wait(1);
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(g_userData.xxlPassNum, level);
    EXPECT_EQ(g_userData.allScore, coins - 5);
    EXPECT_TRUE(tiles().empty());
  }
}
