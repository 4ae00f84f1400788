// The end of an XXL level on the real layer: time rating, award, unlock, the result dialog's kinds
// and buttons, its timeline, and the next level on the same layer.
#include "engine/core/Menu.h"
#include "menus/LevelView.h"
#include "menus/SelectPassLayer.h"
#include "tests/game/shell/KillAtFinish.h"
#include "tests/game/xxl/XxlTestSupport.h"

using namespace eng;

namespace {

std::vector<std::string> atlasTexts(Node* panel) {
  std::vector<std::string> out;
  for (const auto& group : panel->getChildren())
    for (const auto& c : group->getChildren())
      if (auto* a = dynamic_cast<LabelAtlas*>(c.get())) out.push_back(a->getString());
  return out;
}

bool hasImage(const std::vector<eng::headless::DumpEntry>& dump, const std::string& image) {
  for (const auto& e : dump)
    if (e.image == image && e.visible) return true;
  return false;
}

}  // namespace

class XxlFinishTest : public xxltest::XxlTest {
 protected:
  // Starts a level, lets it land and finds every idiom; the dialog opens half a second later.
  XXL_FinishDlgLayer* finish(int chapter, int level) {
    if (!start(chapter, level)) return nullptr;
    run().wait(xxltest::kFlyIn);
    solveAll();
    run().wait(0.6);
    return dialog();
  }
};

TEST_F(XxlFinishTest, TimeRatingByTenAndFifteenSecondsAnIdiom) {
  struct Case {
    int seconds, rating;
  };
  // Four idioms: up to 40 s is 3, up to 60 s is 2, more is 1.
  for (Case c : {Case{40, 3}, Case{41, 2}, Case{60, 2}, Case{61, 1}}) {
    SCOPED_TRACE(c.seconds);
    g_userData.allScore = 50;
    ASSERT_NE(start(1, 1), nullptr);
    run().wait(xxltest::kFlyIn);
    const auto list = layer_->idioms();
    for (int i = 0; i < 3; ++i) pick(list[i].chengyu);
    waitForSecond(c.seconds);
    pick(list[3].chengyu);
    run().wait(0.6);
    ASSERT_NE(dialog(), nullptr);
    const XXL_FINISH_DLG_PARA p = dialog()->para();
    EXPECT_EQ(p.seconds, c.seconds);
    EXPECT_EQ(p.timeRating, c.rating);
    EXPECT_EQ(p.award, c.rating + 2 * p.stars + 2);
    EXPECT_EQ(g_userData.allScore, 50 + p.award);
    EXPECT_EQ(p.allScore, g_userData.allScore);
  }
}

// A star caught with the level's last idiom is still flying when the result is computed; it
// counts all the same, and by the time the panel arrives the display shows it too.
TEST_F(XxlFinishTest, StarsCaughtWithTheLastIdiomCountInTheResult) {
  // One star on each of 守株待兔, 大吃一惊 and 对牛弹琴: the last is caught after the other two.
  useContent(xxltest::kDisjointLevel);
  nameBoard("守株待兔大吃一惊名副其实对牛弹琴", {0, 4, 12});
  const std::string last = "对牛弹琴";
  ASSERT_NE(start(1, 1), nullptr);
  ASSERT_EQ(starsOn(last), 1);
  run().wait(xxltest::kFlyIn);
  for (const XXL_ChengYu& cy : std::vector<XXL_ChengYu>(layer_->idioms()))
    if (cy.chengyu != last) pick(cy.chengyu);
  run().wait(2.2);  // their stars have landed
  ASSERT_EQ(layer_->stars(), 2);
  pick(last);
  run().wait(0.6);
  ASSERT_NE(dialog(), nullptr);
  EXPECT_EQ(layer_->stars(), 2) << "the last star is still on its way";
  const XXL_FINISH_DLG_PARA p = dialog()->para();
  EXPECT_EQ(p.timeRating, 3);
  EXPECT_EQ(p.stars, 3);
  EXPECT_EQ(p.award, 11);  // 3 + 6 + 2
  EXPECT_EQ(g_userData.allScore, 61);
  EXPECT_EQ(settings().getInt("All_Score", -1), 61);
  EXPECT_EQ(atlasTexts(dialog()->panel()), (std::vector<std::string>{"3", "6", "2"}));
  // The star lands long before the panel does: display and dialog agree.
  run().wait(1.6);
  EXPECT_EQ(layer_->stars(), 3);
  EXPECT_EQ(layer_->starDisplay(2)->describe(), "s2.png");
  EXPECT_EQ(dialog()->para().stars, 3);
  EXPECT_EQ(g_userData.allScore, 61);
}

TEST_F(XxlFinishTest, OnlyTheHighestOpenLevelRaisesThePassNumber) {
  struct Case {
    int passNum, chapter, level, after;
  };
  const Case cases[] = {{1, 1, 1, 2}, {5, 1, 1, 5}, {5, 1, 5, 6}, {5, 1, 4, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "passNum " << c.passNum << " level " << c.level);
    g_userData.xxlPassNum = c.passNum;
    const int coins = g_userData.allScore;
    const int flushes = settings().flushCount();
    XXL_FinishDlgLayer* d = finish(c.chapter, c.level);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(g_userData.xxlPassNum, c.after);
    // Coins and unlock in one flush: a kill between two left the coins paid, the level locked.
    EXPECT_EQ(settings().flushCount(), flushes + 1);
    EXPECT_EQ(std::get<int>(settings().flushed().at("XXL_PASSNUM")), c.after);
    EXPECT_EQ(std::get<int>(settings().flushed().at("All_Score")), g_userData.allScore);
    EXPECT_EQ(g_userData.allScore, coins + d->para().award) << "a replay pays too";
    EXPECT_EQ(d->para().passNum, c.level);
  }
}

TEST_F(XxlFinishTest, FinishKindsShowTheirButtonsAndLeadWhereTheySay) {
  struct Case {
    int chapter, level, absolute, kind;
    const char* text;                  // sprite beside the buttons, or null
    std::vector<std::string> buttons;  // normal images, left to right
    int tapped;                        // which button is tapped
    const char* target;                // class of the screen it leads to
  };
  const Case cases[] = {
      {1, 3, 3, 0, nullptr, {"return_btn.png", "next_btn.png"}, 0, "LevelView"},
      {1, 8, 8, 1, "finsh_low_stage_txt.png", {"high_stage_btn.png"}, 0, "SelectPassLayer"},
      {10, 24, 196, 2, "finsh_all_stage_txt.png", {"return_btn.png"}, 0, "SelectPassLayer"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.absolute);
    g_userData.xxlPassNum = 196;
    XXL_FinishDlgLayer* d = finish(c.chapter, c.level);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->para().finishKind, c.kind);
    EXPECT_EQ(d->para().passNum, c.absolute);
    const auto dump = scene();
    for (const char* t : {"finsh_low_stage_txt.png", "finsh_all_stage_txt.png"})
      EXPECT_EQ(hasImage(dump, t), c.text && std::string(c.text) == t) << t;
    std::vector<MenuItemSprite*> items;
    for (const auto& n : d->menu()->getChildren())
      if (auto* item = dynamic_cast<MenuItemSprite*>(n.get())) items.push_back(item);
    ASSERT_EQ(items.size(), c.buttons.size());
    for (size_t i = 0; i < items.size(); ++i) {
      EXPECT_EQ(items[i]->getNormalImage()->describe(), c.buttons[i]);
      EXPECT_EQ(items[i]->getScale(), 1.2f);
      if (i > 0) {
        EXPECT_GT(items[i]->getPositionX(), items[i - 1]->getPositionX());
      }
    }
    // The story of the level under its title.
    bool title = false;
    for (const auto& e : dump) title = title || e.text == layer_->getCYGSTitle(c.absolute);
    EXPECT_TRUE(title);

    run().wait(4.5);  // landed
    EXPECT_NEAR(d->panel()->getPositionY(), 640, 0.5);
    tap(items[c.tapped]);
    run().wait(0.7);
    EXPECT_NE(find(c.target), nullptr);
    if (auto* pages = dynamic_cast<LevelView*>(find("LevelView"))) {
      EXPECT_EQ(pages->chapter(), c.chapter);
    }
    layer_ = nullptr;
  }
}

TEST_F(XxlFinishTest, DialogTimelineSoundsMusicAndAdvert) {
  ASSERT_NE(start(1, 1), nullptr);
  run().wait(xxltest::kFlyIn);
  solveAll();
  while (!dialog()) run().frames(1);
  audio().clear();
  const int ads = g_adsCounter;
  // When each sound, the music and the advert request came, in seconds after the dialog opened.
  std::vector<std::pair<std::string, double>> heard;
  double advertAt = -1;
  for (int f = 1; f <= 6 * 60; ++f) {
    const size_t before = audio().calls.size();
    run().frames(1);
    for (size_t i = before; i < audio().calls.size(); ++i) {
      const auto& call = audio().calls[i];
      if (call.what == "effect" || call.what == "music-once")
        heard.push_back({call.name, f / 60.0});
    }
    if (advertAt < 0 && g_adsCounter > ads) advertAt = f / 60.0;
  }
  const std::vector<std::pair<std::string, double>> expected = {{"finish2.mp3", 1.0},
                                                                {"select.mp3", 4.3},
                                                                {"select.mp3", 4.6},
                                                                {"select.mp3", 4.9},
                                                                {"xxlfinish.mp3", 5.0}};
  std::vector<std::pair<std::string, double>> dialogSounds;
  // The layer's own sounds go on beneath: the last tiles, their stars, the bubble.
  for (const auto& h : heard)
    if (h.first == "finish2.mp3" || h.first == "select.mp3" || h.first == "xxlfinish.mp3")
      dialogSounds.push_back(h);
  ASSERT_EQ(dialogSounds.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(dialogSounds[i].first, expected[i].first);
    EXPECT_NEAR(dialogSounds[i].second, expected[i].second, 0.05) << expected[i].first;
  }
  EXPECT_NEAR(advertAt, 5.0, 0.05);
}

// A tap on a result button while its panel slides in does nothing; once landed it leads on.
TEST_F(XxlFinishTest, TheResultsButtonsWorkOnlyOnceItHasLanded) {
  XXL_FinishDlgLayer* d = finish(1, 1);
  ASSERT_NE(d, nullptr);
  Node* back = d->menu()->getChildren()[0].get();
  run().wait(3.3);  // sliding in
  tap(back);
  run().wait(0.6);
  EXPECT_EQ(dialog(), d);
  EXPECT_EQ(find("LevelView"), nullptr);
  run().wait(0.5);  // landed
  tap(back);
  run().wait(0.6);
  EXPECT_NE(find("LevelView"), nullptr);
}

TEST_F(XxlFinishTest, NextLevelStartsOnTheSameLayerAndNothingBeneathTheDialogIsTouchable) {
  XXL_FinishDlgLayer* d = finish(1, 1);
  ASSERT_NE(d, nullptr);
  XXL_GameLayer* before = layer_;
  run().wait(4.5);
  const int coins = g_userData.allScore;
  tap(layer_->getChildByTag(XXL_GameLayer::kTipButtonTag));
  EXPECT_EQ(g_userData.allScore, coins) << "the dialog swallows the tap";

  MenuItemSprite* next = nullptr;
  for (const auto& n : d->menu()->getChildren())
    if (auto* item = dynamic_cast<MenuItemSprite*>(n.get()))
      if (item->getNormalImage()->describe() == "next_btn.png") next = item;
  ASSERT_NE(next, nullptr);
  audio().clear();
  tap(next);
  EXPECT_EQ(dialog(), nullptr);
  EXPECT_EQ(find("XXL_GameLayer"), before);
  EXPECT_EQ(layer_->chapter(), 1);
  EXPECT_EQ(layer_->level(), 2);
  EXPECT_EQ(layer_->foundCount(), 0);
  EXPECT_EQ(layer_->stars(), 0);
  EXPECT_LE(layer_->seconds(), 1);
  EXPECT_EQ(tiles().size(), 16u);
  for (XXL_Block* t : tiles()) EXPECT_FALSE(t->isMatched() || selected(t));
  EXPECT_EQ(layer_->slotContainer()->getChildrenCount(), 4u);
  EXPECT_EQ(slotLabel(1), nullptr);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(layer_->starDisplay(i)->describe(), "star_pos.png");
  EXPECT_FALSE(layer_->bubble()->isVisible());
  const auto fx = audio().effects();
  EXPECT_NE(std::find(fx.begin(), fx.end(), "xxlbegin.mp3"), fx.end());
  // The level after a chapter's last is the next chapter's first.
  ASSERT_NE(start(1, 8), nullptr);
  layer_->nextPass();
  EXPECT_EQ(layer_->chapter(), 2);
  EXPECT_EQ(layer_->level(), 1);
  EXPECT_EQ(tiles().size(), 24u);
}

namespace {

class XxlFinishKillTest : public xxltest::XxlTest {
 protected:
  XxlFinishKillTest() { settings_ = std::make_unique<testsupport::MirroredStore>(); }
};

// A kill at any moment of a won level's saving leaves its coins and its unlock both stored or
// neither: never the coins paid and the next level still locked.
TEST_F(XxlFinishKillTest, AKillWhileAWinIsSavedKeepsAllOfItOrNone) {
  std::string last;
  auto prepare = [&] {
    g_userData.allScore = 40;
    g_userData.xxlPassNum = 1;
    settings().setInt("All_Score", 40);
    settings().setInt("XXL_PASSNUM", 1);
    ASSERT_NE(start(1, 1), nullptr);
    run().wait(xxltest::kFlyIn);
    const std::vector<XXL_ChengYu> idioms = layer_->idioms();
    for (size_t i = 0; i + 1 < idioms.size(); ++i) pick(idioms[i].chengyu);
    last = idioms.back().chengyu;
  };
  auto win = [&] {
    pick(last);
    run().wait(0.6);
    ASSERT_NE(dialog(), nullptr);
  };
  testsupport::expectWholeFinishOrNone(static_cast<testsupport::MirroredStore&>(settings()),
                                       contentDir_.path, prepare, win);
}

}  // namespace
