// Shared fixture of the XXL play tests: the game launched headless over the built assets, the
// idiom database open, a level shown through the loading scene, and taps on tiles by character.
#pragma once
#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "data/DBUtil.h"
#include "engine/core/Director.h"
#include "engine/core/Label.h"
#include "shell/Helpers.h"
#include "shell/LoadingScene.h"
#include "shell/PassPara.h"
#include "shell/UserData.h"
#include "tests/game/shell/BareDirector.h"
#include "tests/support/Fixture.h"
#include "tests/support/SqlFile.h"
#include "xxl/XXL_Block.h"
#include "xxl/XXL_FinishDlgLayer.h"
#include "xxl/XXL_GameLayer.h"

namespace xxltest {

// Every tile has landed 4.56 s after the level starts.
constexpr double kFlyIn = 4.7;

inline std::vector<std::string> characters(const std::string& idiom) {
  std::vector<std::string> out;
  for (size_t i = 0; i + 3 <= idiom.size(); i += 3) out.push_back(idiom.substr(i, 3));
  return out;
}

// Level 1 of four idioms that share no character, so a tile's idiom is known from its text.
constexpr const char* kDisjointLevel =
    "CREATE TABLE timu (passnum INTEGER, cylist TEXT);"
    "CREATE TABLE pre_org_chengyu (chengyu TEXT, pinyin TEXT, diangu TEXT);"
    "INSERT INTO timu VALUES (1,'守株待兔,大吃一惊,名副其实,对牛弹琴');"
    "INSERT INTO pre_org_chengyu VALUES ('守株待兔','shǒu zhū dài tù','守'),"
    " ('大吃一惊','dà chī yī jīng','大'),('名副其实','míng fù qí shí','名'),"
    " ('对牛弹琴','duì niú tán qín','对');";

class XxlTest : public testsupport::HeadlessTest {
 protected:
  static constexpr long kSeed = 4242;

  void SetUp() override {
    HeadlessTest::SetUp();
    launchGame();
    run().frames(1);
    g_readXXLGameData();
    srand48(kSeed);
  }
  void TearDown() override {
    XXL_GameLayer::setDealer(nullptr);
    DBUtil::closeDB();
    HeadlessTest::TearDown();
  }

  // Replaces the shipped idiom database by one made from `sql` for the rest of the test.
  void useContent(const char* sql) {
    const std::string path = contentDir_.file("xxl");
    ASSERT_NO_FATAL_FAILURE(testsupport::writeDatabase(path, sql));
    ASSERT_EQ(DBUtil::initDB(path.c_str()), SQLITE_OK);
  }

  // Shows level `level` of `chapter` the way the level pages do.
  XXL_GameLayer* start(int chapter, int level) {
    PassPara p{1, chapter, level};
    dir().replaceScene(LoadingScene::sceneWithTargetPara(p));
    run().frames(2);
    layer_ = dynamic_cast<XXL_GameLayer*>(find("XXL_GameLayer"));
    EXPECT_NE(layer_, nullptr);
    return layer_;
  }

  // The next boards are dealt as named: tile k (on the layout's k-th cell) shows character k of
  // `chars`, and the tiles listed in `stars` carry stars of 20, 40 and 60 s in that order.
  void nameBoard(const std::string& chars, std::vector<int> stars) {
    XXL_GameLayer::setDealer([chars, stars](const std::string& layout,
                                            std::vector<XXL_ChengYu> idioms) {
      std::vector<xxl::Tile> tiles = xxl::Level::deal(layout, idioms, [] { return 0L; }).tiles();
      const std::vector<std::string> named = characters(chars);
      for (size_t k = 0; k < tiles.size(); ++k) {
        tiles[k].character = k < named.size() ? named[k] : std::string();
        tiles[k].starTime = -1;
      }
      for (size_t i = 0; i < stars.size(); ++i) tiles.at(stars[i]).starTime = 20 * (int(i) + 1);
      return xxl::Level(std::move(idioms), std::move(tiles));
    });
  }

  std::vector<XXL_Block*> tiles() const {
    std::vector<XXL_Block*> out;
    for (const auto& c : layer_->boardPanel()->getChildren())
      if (auto* t = dynamic_cast<XXL_Block*>(c.get())) out.push_back(t);
    std::sort(out.begin(), out.end(),
              [](XXL_Block* a, XXL_Block* b) { return a->getTag() < b->getTag(); });
    return out;
  }

  // A tile still in play showing `ch`, not one of `skip`; with `star` set, one carrying a star
  // is preferred (or, when false, one without).
  XXL_Block* tileWith(const std::string& ch, const std::vector<XXL_Block*>& skip = {},
                      int star = -1) const {
    XXL_Block* any = nullptr;
    for (XXL_Block* t : tiles()) {
      if (t->isMatched() || t->character() != ch) continue;
      if (std::find(skip.begin(), skip.end(), t) != skip.end()) continue;
      const bool hasStar = t->starTime() > 0;
      if (star < 0 || hasStar == (star == 1)) return t;
      if (!any) any = t;
    }
    return any;
  }

  // The tiles that spell `idiom`, in its order.
  std::vector<XXL_Block*> tilesFor(const std::string& idiom, int star = -1) const {
    std::vector<XXL_Block*> out;
    for (const std::string& ch : characters(idiom)) out.push_back(tileWith(ch, out, star));
    return out;
  }

  // Whether the board counts the tile selected.
  bool selected(const XXL_Block* t) const { return layer_->board().isSelected(t->getTag() - 1); }

  void tap(const eng::Node* n) {
    ASSERT_NE(n, nullptr);
    run().tap(centreOf(n));
  }
  void tapAll(const std::vector<XXL_Block*>& ts) {
    for (XXL_Block* t : ts) tap(t);
  }
  void pick(const std::string& idiom, int star = -1) { tapAll(tilesFor(idiom, star)); }

  // Star tiles among those showing a character of `idiom`.
  int starsOn(const std::string& idiom) const {
    int n = 0;
    for (XXL_Block* t : tiles()) {
      const auto cs = characters(idiom);
      if (t->starTime() > 0 && std::find(cs.begin(), cs.end(), t->character()) != cs.end()) ++n;
    }
    return n;
  }

  eng::Label* slotLabel(int slot) const {
    eng::Node* s = layer_->slotContainer()->getChildByTag(slot);
    return s ? s->getChildByTag<eng::Label>(XXL_GameLayer::kSlotLabelTag) : nullptr;
  }
  std::string bubbleText(int tag) const {
    auto* l = layer_->bubble()->getChildByTag<eng::Label>(tag);
    return l ? l->getString() : std::string();
  }
  XXL_FinishDlgLayer* dialog() const {
    return layer_ ? layer_->getChildByTag<XXL_FinishDlgLayer>(XXL_GameLayer::kDialogTag) : nullptr;
  }
  // Steps single frames until the clock shows `s` seconds (or a little past, on a miss).
  void waitForSecond(int s) {
    for (int i = 0; i < 200 * 60 && layer_->seconds() < s; ++i) run().frames(1);
  }
  // Finds every idiom of the level in list order.
  void solveAll() {
    for (const XXL_ChengYu& cy : std::vector<XXL_ChengYu>(layer_->idioms()))
      if (!cy.found) pick(cy.chengyu);
  }

  XXL_GameLayer* layer_ = nullptr;
  testsupport::TempDir contentDir_;
};

}  // namespace xxltest
