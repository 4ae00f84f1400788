// XXL level generation on the real layer: layout by level, tile and slot counts, the stars drawn,
// the fly-in timing and the choice of story file.
#include <map>
#include <set>

#include "engine/core/PList.h"
#include "tests/game/shell/ScreenChecks.h"
#include "tests/game/xxl/XxlTestSupport.h"

using namespace eng;
using xxltest::characters;

namespace {

// The layout's tiles as (row, column) cells, top row first.
std::set<std::pair<int, int>> cellsOf(const std::string& layout) {
  std::set<std::pair<int, int>> out;
  int cell = 0;
  for (char ch : layout) {
    if (ch == ',') continue;
    if (ch == '1') out.insert({cell / 8, cell % 8});
    ++cell;
  }
  return out;
}

}  // namespace

class XxlLevelTest : public xxltest::XxlTest {};

TEST_F(XxlLevelTest, LayoutFollowsTheLevelNumberModuloFour) {
  const std::string index1 =
      "00000000,00000000,00011000,11011011,11011011,00011000,00000000,00000000";
  const std::string index0 =
      "00000000,00000000,00000000,11111111,11111111,00000000,00000000,00000000";
  struct Case {
    int level;
    const std::string& layout;
  };
  for (const Case& c : {Case{1, index1}, Case{4, index0}, Case{5, index1}}) {
    SCOPED_TRACE(c.level);
    ASSERT_NE(start(1, c.level), nullptr);
    std::set<std::pair<int, int>> cells;
    for (const xxl::Tile& t : layer_->board().tiles()) cells.insert({t.row, t.col});
    EXPECT_EQ(cells, cellsOf(c.layout));
    // On screen the layout's rows run top to bottom and its columns left to right.
    run().wait(xxltest::kFlyIn);
    const auto ts = tiles();
    const auto& model = layer_->board().tiles();
    for (size_t i = 0; i < ts.size(); ++i)
      for (size_t j = 0; j < ts.size(); ++j) {
        const Rect a = testsupport::worldRect(ts[i]), b = testsupport::worldRect(ts[j]);
        if (model[i].row < model[j].row) {
          EXPECT_GT(a.minY(), b.minY()) << i << " above " << j;
        }
        if (model[i].row == model[j].row && model[i].col < model[j].col) {
          EXPECT_LT(a.minX(), b.minX()) << i << " left of " << j;
        }
      }
  }
}

TEST_F(XxlLevelTest, TilesSlotsAndSlotRowsByChapter) {
  struct Case {
    int chapter, tiles;
    std::vector<float> rows;  // slot row heights, top row first
  };
  const Case cases[] = {
      {1, 16, {146}}, {3, 24, {146, 92}}, {6, 40, {200, 146, 92}}, {10, 56, {200, 146, 92, 38}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chapter);
    ASSERT_NE(start(c.chapter, 1), nullptr);
    const int idioms = c.tiles / 4;
    ASSERT_EQ(static_cast<int>(layer_->idioms().size()), idioms);
    ASSERT_EQ(static_cast<int>(tiles().size()), c.tiles);
    ASSERT_EQ(static_cast<int>(layer_->slotContainer()->getChildrenCount()), idioms);
    std::set<float> rows;
    std::vector<const Node*> slots;
    for (int j = 0; j < idioms; ++j) {
      Node* slot = layer_->slotContainer()->getChildByTag(j + 1);
      ASSERT_NE(slot, nullptr) << "slot " << j + 1;
      EXPECT_EQ(slot->getPositionY(), c.rows[j / 4]) << "slot " << j + 1;
      rows.insert(slot->getPositionY());
      slots.push_back(slot);
      // Four to a row, read left to right.
      if (j % 4 > 0) {
        EXPECT_GT(slot->getPositionX(), slots[j - 1]->getPositionX());
      }
    }
    EXPECT_EQ(rows.size(), c.rows.size());
    // The player sees every slot on the slot panel, every landed tile inside the board's frame,
    // none covering another.
    testsupport::expectInsideAndApart(slots, testsupport::worldRect(layer_->slotContainer()),
                                      "slot");
    run().wait(xxltest::kFlyIn);
    const std::vector<XXL_Block*> landed = tiles();
    const std::vector<const Node*> pieces(landed.begin(), landed.end());
    const Node* frame = nullptr;
    for (const auto& e : scene())
      if (e.image == "xxl_box.png") frame = e.node;
    ASSERT_NE(frame, nullptr);
    testsupport::expectInsideAndApart(pieces, testsupport::worldRect(frame), "tile");

    // Every character of every idiom lies on exactly one tile.
    std::multiset<std::string> wanted, shown;
    for (const XXL_ChengYu& cy : layer_->idioms())
      for (const std::string& ch : characters(cy.chengyu)) wanted.insert(ch);
    for (XXL_Block* t : tiles()) shown.insert(t->character());
    EXPECT_EQ(shown, wanted);
    for (const XXL_ChengYu& cy : layer_->idioms()) {
      EXPECT_FALSE(cy.pinyin.empty()) << cy.chengyu;
      EXPECT_FALSE(cy.diangu.empty()) << cy.chengyu;
    }
  }
}

// Where the stars go is the deal's rule (XxlModelTest); the layer draws a star on exactly the
// tiles the board gives one, whatever the draw.
TEST_F(XxlLevelTest, StarsAreDrawnOnTheTilesTheBoardGivesThem) {
  ASSERT_NE(start(1, 2), nullptr);
  for (long seed : {1, 2, 3}) {
    SCOPED_TRACE(seed);
    srand48(seed);
    layer_->internalNextPass();
    const auto ts = tiles();
    ASSERT_EQ(ts.size(), layer_->board().tiles().size());
    int drawn = 0;
    for (XXL_Block* t : ts) {
      const int time = layer_->board().tiles()[t->getTag() - 1].starTime;
      EXPECT_EQ(t->star() != nullptr, time > 0) << "tile " << t->getTag();
      EXPECT_EQ(t->starTime(), time) << "tile " << t->getTag();
      drawn += t->star() != nullptr;
    }
    EXPECT_EQ(drawn, 3);
  }
}

TEST_F(XxlLevelTest, FlyInGroupsOfEightByTileIndex) {
  ASSERT_NE(start(10, 1), nullptr);
  const auto ts = tiles();
  ASSERT_EQ(ts.size(), 56u);
  struct Case {
    int k;
    double delay;
  };
  // Tile 8 opens the second group and leaves before tile 7; the last leaves at 3.56 s.
  const Case cases[] = {{0, 0}, {7, 0.56}, {8, 0.5}, {54, 3.48}, {55, 3.56}};
  const double frame = 1.0 / 60;
  // 300 frames are 5 s, enough for the last tile to land at about 3.56 + 1 = 4.56 s.
  for (int f = 0; f <= 300; ++f) {
    const double t = f * frame;  // since the level started
    for (const Case& c : cases) {
      const Vec2 home = layer_->tilePositions()[c.k];
      const Vec2 at = ts[c.k]->getPosition();
      // Tiles fly in vertically, so x is already final before they leave.
      EXPECT_EQ(at.x, home.x);
      // Two frames of slack on each side absorb rounding to whole frames. Height is checked before
      // departure, in the first half second of flight and after landing; the rest of the flight is
      // left open.
      if (t < c.delay - 2 * frame) {
        EXPECT_EQ(at.y, 1350) << "tile " << c.k << " at " << t;
      } else if (t > c.delay + 2 * frame && t < c.delay + 0.5) {
        EXPECT_LT(at.y, 1350) << "tile " << c.k << " at " << t;
        EXPECT_GT(at.y, home.y) << "tile " << c.k << " at " << t;
      } else if (t > c.delay + 1 + 2 * frame) {
        EXPECT_NEAR(at.y, home.y, 0.01) << "tile " << c.k << " at " << t;
      }
    }
    run().frames(1);
  }
}

TEST_F(XxlLevelTest, StoryComesFromTheFileOfTheLevelsHundred) {
  const ValueMap low = plist::readDictionary("cygs.xml");
  const ValueMap high = plist::readDictionary("cygs_high.xml");
  // Returns an empty string for an absent key or a value that is not a string.
  auto text = [](const ValueMap& d, const std::string& key) {
    auto it = d.find(key);
    const std::string* s = it == d.end() ? nullptr : std::get_if<std::string>(&it->second.v);
    return s ? *s : std::string();
  };
  struct Case {
    int chapter, level, absolute;
    bool highFile;
    int story;
  };
  // Story numbers restart after 100: level 100 still reads story 100 of the low file, 101 reads
  // story 1 of the high one.
  const Case cases[] = {{4, 1, 37, false, 37},
                        {6, 24, 100, false, 100},
                        {7, 1, 101, true, 1},
                        {8, 13, 137, true, 37},
                        {10, 24, 196, true, 96}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.absolute);
    ASSERT_NE(start(c.chapter, c.level), nullptr);
    const ValueMap& file = c.highFile ? high : low;
    const std::string n = std::to_string(c.story);
    const std::string title = text(file, "gs" + n + "_title");
    const std::string body = text(file, "gs" + n + "_content");
    // Without these checks, two empty strings would compare equal below and hide an absent story.
    ASSERT_FALSE(title.empty());
    ASSERT_FALSE(body.empty());
    EXPECT_EQ(layer_->getCYGSTitle(c.absolute), title);
    EXPECT_EQ(layer_->getCYGSStr(c.absolute), body);
  }
  // The two files tell different stories under the same number.
  EXPECT_NE(text(low, "gs37_title"), text(high, "gs37_title"));
}
