// XXL play on the real layer: taps in order, misses, deselection, slots, fading tiles, the speech
// bubble, the hint and stars caught while falling (the way back: BackNavigationTest).
#include "menus/LevelView.h"
#include "tests/game/xxl/XxlTestSupport.h"

using namespace eng;

namespace {

bool isWhite(const XXL_Block* t) {
  const Color3B c = t->getColor();
  return c.r == 255 && c.g == 255 && c.b == 255;
}
bool isRed(const XXL_Block* t) {
  const Color3B c = t->getColor();
  return c.r > c.g && c.r > c.b;
}
bool isGreen(const XXL_Block* t) {
  const Color3B c = t->getColor();
  return c.g > c.r && c.g > c.b;
}
int count(const std::vector<std::string>& v, const std::string& s) {
  return static_cast<int>(std::count(v.begin(), v.end(), s));
}

}  // namespace

class XxlPlayTest : public xxltest::XxlTest {
 protected:
  void SetUp() override {
    XxlTest::SetUp();
    ASSERT_NE(start(1, 1), nullptr);
    run().wait(xxltest::kFlyIn);
    audio().clear();
  }
  std::string idiom(int i) const { return layer_->idioms()[i].chengyu; }
  Node* hintButton() const { return layer_->getChildByTag(XXL_GameLayer::kTipButtonTag); }
};

TEST_F(XxlPlayTest, RightCharactersInTheWrongOrderMissAndClearAfterAFraction) {
  const auto ts = tilesFor(idiom(0));
  const std::vector<XXL_Block*> reversed(ts.rbegin(), ts.rend());
  tapAll(reversed);
  EXPECT_EQ(layer_->selection(), reversed);
  for (XXL_Block* t : ts) EXPECT_TRUE(selected(t) && isRed(t));
  // A fifth tap while the miss is shown joins the selection and is cleared with it.
  XXL_Block* fifth = tilesFor(idiom(1))[0];
  tap(fifth);
  EXPECT_EQ(layer_->selection().size(), 5u);
  run().wait(0.3);
  EXPECT_TRUE(layer_->selection().empty());
  for (XXL_Block* t : reversed) EXPECT_TRUE(!selected(t) && isWhite(t) && !t->isMatched());
  EXPECT_TRUE(!selected(fifth) && isWhite(fifth));
  EXPECT_EQ(count(audio().effects(), "cancel.mp3"), 1);
  EXPECT_EQ(layer_->foundCount(), 0);
  EXPECT_FALSE(layer_->idioms()[0].found);
  EXPECT_EQ(tiles().size(), 16u);

  // The same tiles in the idiom's order match.
  tapAll(ts);
  EXPECT_EQ(layer_->foundCount(), 1);
  EXPECT_TRUE(layer_->idioms()[0].found);
}

TEST_F(XxlPlayTest, DeselectingTheMiddleOfThreeKeepsTheOthersInOrder) {
  const auto ts = tilesFor(idiom(0));
  tapAll({ts[0], ts[1], ts[2]});
  audio().clear();
  tap(ts[1]);
  EXPECT_EQ(layer_->selection(), (std::vector<XXL_Block*>{ts[0], ts[2]}));
  EXPECT_TRUE(!selected(ts[1]) && isWhite(ts[1]));
  EXPECT_TRUE(selected(ts[0]) && selected(ts[2]));
  EXPECT_EQ(audio().effects(), std::vector<std::string>{"click.mp3"});

  // Re-adding it puts it last: first, third, second, fourth is not the idiom.
  tapAll({ts[1], ts[3]});
  EXPECT_EQ(layer_->selection(), (std::vector<XXL_Block*>{ts[0], ts[2], ts[1], ts[3]}));
  run().wait(0.35);
  EXPECT_EQ(layer_->foundCount(), 0);
  EXPECT_TRUE(layer_->selection().empty());
}

TEST_F(XxlPlayTest, SlotsFillInFindingOrder) {
  pick(idiom(2));
  ASSERT_NE(slotLabel(1), nullptr);
  EXPECT_EQ(slotLabel(1)->getString(), idiom(2));
  EXPECT_EQ(slotLabel(1)->getScale(), 0) << "appears after a second";
  pick(idiom(0));
  ASSERT_NE(slotLabel(2), nullptr);
  EXPECT_EQ(slotLabel(2)->getString(), idiom(0));
  EXPECT_EQ(slotLabel(3), nullptr);
  EXPECT_EQ(slotLabel(4), nullptr);
  run().wait(1.7);
  EXPECT_EQ(slotLabel(1)->getScale(), 1);
  EXPECT_EQ(slotLabel(2)->getScale(), 1);
  EXPECT_EQ(slotLabel(2)->getRotation(), 0);
  const auto& list = layer_->idioms();
  EXPECT_TRUE(list[0].found && list[2].found);
  EXPECT_FALSE(list[1].found || list[3].found);
  EXPECT_EQ(tiles().size(), 8u) << "matched tiles are gone once faded";
  EXPECT_EQ(count(audio().effects(), "pop_star.mp3"), 8);
  run().wait(1.5);
  EXPECT_EQ(find("ParticleBatchNode"), nullptr) << "bursts leave nothing behind";
}

TEST_F(XxlPlayTest, MatchedTilesAreOutOfPlayWhileTheyFade) {
  const auto first = tilesFor(idiom(0));
  tapAll(first);
  ASSERT_EQ(layer_->foundCount(), 1);
  // Still on the board, fading: tapping them again selects nothing and matches nothing.
  for (int round = 0; round < 2; ++round) {
    for (XXL_Block* t : first) {
      ASSERT_EQ(t->getParent(), layer_->boardPanel());
      tap(t);
      EXPECT_TRUE(isRed(t)) << "keeps the red of its match";
    }
    EXPECT_TRUE(layer_->selection().empty());
    EXPECT_EQ(layer_->foundCount(), 1);
    run().wait(0.3);
  }
  EXPECT_EQ(slotLabel(2), nullptr);

  // Every other idiom, each followed by taps on its fading tiles: the counter stops at the slots.
  for (int i = 1; i < 4; ++i) {
    const auto ts = tilesFor(idiom(i));
    tapAll(ts);
    tapAll(ts);
  }
  EXPECT_EQ(layer_->foundCount(), 4);
  run().wait(0.6);
  ASSERT_NE(dialog(), nullptr);
  for (int slot = 1; slot <= 4; ++slot) {
    ASSERT_NE(slotLabel(slot), nullptr);
    EXPECT_EQ(slotLabel(slot)->getString(), idiom(slot - 1));
  }
}

TEST_F(XxlPlayTest, BubbleShowsTheIdiomAndClosesTenSecondsAfterItWasLastShown) {
  const XXL_ChengYu cy = layer_->idioms()[1];
  pick(cy.chengyu);
  run().wait(1.4);
  EXPECT_FALSE(layer_->bubble()->isVisible());
  run().wait(0.5);  // shown at 1.5 s, scaled up over 0.3 s
  EXPECT_TRUE(layer_->bubble()->isVisible());
  EXPECT_EQ(layer_->bubble()->getScale(), 1);
  EXPECT_EQ(bubbleText(1), cy.chengyu);
  EXPECT_EQ(bubbleText(2), cy.pinyin);
  EXPECT_EQ(bubbleText(3), cy.diangu);
  EXPECT_EQ(count(audio().effects(), "wa.mp3"), 1);

  // An empty slot shows nothing; the filled one shows its idiom again and restarts the 10 s.
  run().wait(3.1);  // 5.0 s after the match
  tap(layer_->slotContainer()->getChildByTag(2));
  EXPECT_EQ(count(audio().effects(), "wa.mp3"), 1);
  tap(layer_->slotContainer()->getChildByTag(1));
  EXPECT_EQ(count(audio().effects(), "wa.mp3"), 2);
  // Shown twice within one shake: the mascot still comes back to its place.
  tap(layer_->slotContainer()->getChildByTag(1));
  run().wait(0.5);
  Node* mascot = nullptr;
  for (const auto& e : scene())
    if (e.image == "wa.png") mascot = e.node;
  ASSERT_NE(mascot, nullptr);
  EXPECT_EQ(mascot->getPosition(), Vec2(72, 850));
  run().wait(6.1);  // 11.7 s after the match: the first showing would have closed
  EXPECT_TRUE(layer_->bubble()->isVisible());
  run().wait(3.2);  // 14.9 s
  EXPECT_TRUE(layer_->bubble()->isVisible());
  run().wait(0.3);  // 15.2 s: 10 s after the slot tap
  EXPECT_FALSE(layer_->bubble()->isVisible());
  EXPECT_EQ(layer_->bubble()->getScale(), 0);
}

TEST_F(XxlPlayTest, HintCostsFiveCoinsAndIsRefusedAtFour) {
  struct Case {
    int coins;
    bool allowed;
  };
  for (Case c : {Case{5, true}, Case{4, false}}) {
    SCOPED_TRACE(c.coins);
    ASSERT_NE(start(1, 1), nullptr);
    run().wait(xxltest::kFlyIn);
    g_userData.allScore = c.coins;
    XXL_Block* held = tilesFor(idiom(1))[0];
    tap(held);
    const int ads = g_adsCounter;
    audio().clear();
    tap(hintButton());
    const auto target = tilesFor(idiom(0));  // lowest tags first, as the hint looks them up
    if (c.allowed) {
      EXPECT_EQ(g_userData.allScore, 0);
      EXPECT_EQ(settings().getInt("All_Score", -1), 0);
      EXPECT_EQ(audio().effects(), std::vector<std::string>{"money.mp3"});
      EXPECT_EQ(g_adsCounter, ads + 1);
      EXPECT_TRUE(layer_->selection().empty());
      EXPECT_TRUE(!selected(held) && isWhite(held));
      // Green one after another, 0.2 s apart; nothing is selected.
      run().wait(0.27);
      EXPECT_TRUE(isGreen(target[0]));
      EXPECT_FALSE(isGreen(target[1]));
      run().wait(0.6);
      for (XXL_Block* t : target) EXPECT_TRUE(isGreen(t) && !selected(t));
      EXPECT_TRUE(layer_->selection().empty());
      int green = 0;
      for (XXL_Block* t : tiles()) green += isGreen(t);
      EXPECT_EQ(green, 4);
      // A green tile is an ordinary tile again once tapped.
      tap(target[0]);
      EXPECT_TRUE(selected(target[0]) && isRed(target[0]));
    } else {
      EXPECT_EQ(g_userData.allScore, 4);
      EXPECT_EQ(audio().effects(), std::vector<std::string>{"alert.mp3"});
      EXPECT_EQ(g_adsCounter, ads);
      bool panel = false;
      for (const auto& e : scene()) panel = panel || e.image == "tip_noScore.png";
      EXPECT_TRUE(panel);
      run().wait(0.9);
      for (XXL_Block* t : tiles()) EXPECT_FALSE(isGreen(t));
      EXPECT_TRUE(selected(held)) << "a refused hint leaves the selection alone";
    }
  }
}

TEST_F(XxlPlayTest, CoinLabelAndFloatingChangeFollowTheHint) {
  g_userData.allScore = 12;
  tap(hintButton());
  auto* coins = find("Label", XXL_GameLayer::kCoinLabelTag);
  ASSERT_NE(coins, nullptr);
  EXPECT_EQ(coins->describe(), "7");
  bool floating = false;
  for (const auto& e : scene()) floating = floating || (e.cls == "Label" && e.text == "-5");
  EXPECT_TRUE(floating);
}

TEST_F(XxlPlayTest, RateButtonOfTheNoCoinsPanelPaysFifty) {
  g_userData.allScore = 0;
  tap(hintButton());
  run().wait(1.0);  // grown to full size, waiting before it moves off
  Node* rate = nullptr;
  for (const auto& e : scene())
    if (e.image == "mark_btn1.png" && e.cls != "Sprite") rate = e.node;
  ASSERT_NE(rate, nullptr);
  tap(rate);
  EXPECT_EQ(g_userData.allScore, 50);
  EXPECT_EQ(settings().getInt("All_Score", -1), 50);
  EXPECT_EQ(find("Label", XXL_GameLayer::kCoinLabelTag)->describe(), "50") << "shown at once";
  EXPECT_EQ(hostLog().sendMsg, std::vector<int>{2});
  run().wait(5);
  for (const auto& e : scene()) EXPECT_NE(e.image, "tip_noScore.png") << "panel removed";
}

// The panel's rating button takes a tap only while the panel stands still: growing in and rising
// to the top it may pass over another button, and a tap meant for that one must not open the store.
TEST_F(XxlPlayTest, TheNoCoinsPanelTakesNoTapWhileItMoves) {
  g_userData.allScore = 0;
  tap(hintButton());
  auto rate = [&] {
    for (const auto& e : scene())
      if (e.image == "mark_btn1.png" && e.cls != "Sprite") return e.node;
    return static_cast<Node*>(nullptr);
  };
  const double times[] = {0.4, 2.5, 3.6};  // growing, rising, at rest at the top
  const int coins[] = {0, 0, 50};
  double at = 0;
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(times[k]);
    run().wait(times[k] - at);
    at = times[k];
    ASSERT_NE(rate(), nullptr);
    tap(rate());
    EXPECT_EQ(g_userData.allScore, coins[k]);
  }
}

TEST_F(XxlPlayTest, HintWithEveryIdiomFoundStillCostsAndAsksForAnAdvert) {
  solveAll();
  ASSERT_EQ(layer_->foundCount(), 4);
  const int ads = g_adsCounter;
  tap(hintButton());  // inside the half second before the result
  EXPECT_EQ(g_userData.allScore, 45);
  EXPECT_EQ(g_adsCounter, ads + 1);
  run().wait(0.6);
  ASSERT_NE(dialog(), nullptr);
  EXPECT_EQ(g_userData.allScore, 45 + dialog()->para().award);
}

TEST_F(XxlPlayTest, HintPointsOnlyAtTilesStillInPlay) {
  // 息息相关 and then 面面相觑: once the second is found, its fading 相 (tag 11, before the 相
  // of 息息相关 on tag 15) must not be what the hint shows for the first.
  useContent(
      "CREATE TABLE timu (passnum INTEGER, cylist TEXT);"
      "CREATE TABLE pre_org_chengyu (chengyu TEXT, pinyin TEXT, diangu TEXT);"
      "INSERT INTO timu VALUES (1,'一心一意,画蛇添足,息息相关,面面相觑');"
      "INSERT INTO pre_org_chengyu VALUES ('一心一意','p','d'),('画蛇添足','p','d'),"
      " ('息息相关','p','d'),('面面相觑','p','d');");
  nameBoard("一心一意画蛇添足面面相觑息息相关", {0, 1, 2});
  ASSERT_NE(start(1, 1), nullptr);
  XXL_Block* fading = layer_->boardPanel()->getChildByTag<XXL_Block>(11);
  ASSERT_NE(fading, nullptr);
  ASSERT_EQ(fading->character(), "相");
  run().wait(xxltest::kFlyIn);
  pick(idiom(0));
  pick(idiom(1));
  pick(idiom(3));
  ASSERT_TRUE(fading->isMatched());
  tap(hintButton());
  run().wait(0.9);
  const auto hinted = tilesFor(idiom(2));
  for (XXL_Block* t : hinted) EXPECT_TRUE(isGreen(t) && !t->isMatched()) << t->getTag();
  EXPECT_FALSE(isGreen(fading));
  tapAll(hinted);
  EXPECT_TRUE(layer_->idioms()[2].found);
}

TEST_F(XxlPlayTest, StarCaughtWhileFallingStillCounts) {
  struct Case {
    double matchAt;  // seconds after the level started
    bool counts;
  };
  useContent(xxltest::kDisjointLevel);
  for (Case c : {Case{20.05, true}, Case{21.3, false}}) {
    SCOPED_TRACE(c.matchAt);
    srand48(kSeed);
    ASSERT_NE(start(1, 1), nullptr);
    XXL_Block* star = nullptr;
    for (XXL_Block* t : tiles())
      if (t->starTime() == 20) star = t;
    ASSERT_NE(star, nullptr);
    std::string owner;
    for (const XXL_ChengYu& cy : layer_->idioms())
      if (cy.chengyu.find(star->character()) != std::string::npos) owner = cy.chengyu;
    const float restY = star->getChildByTag(XXL_Block::kStarTag)->getPositionY();
    run().wait(c.matchAt);
    // Picks the star tile itself and, for the idiom's other characters, tiles without stars.
    std::vector<XXL_Block*> ts;
    for (const std::string& ch : xxltest::characters(owner))
      ts.push_back(ch == star->character() && std::find(ts.begin(), ts.end(), star) == ts.end()
                       ? star
                       : tileWith(ch, ts, 0));
    if (c.counts) {
      Node* s = star->getChildByTag(XXL_Block::kStarTag);
      ASSERT_NE(s, nullptr);
      EXPECT_LT(s->getPositionY(), restY) << "already falling";
    } else {
      EXPECT_EQ(star->getChildByTag(XXL_Block::kStarTag), nullptr);
    }
    int others = 0;
    for (XXL_Block* t : ts) others += t != star && t->starTime() > 0;
    tapAll(ts);
    ASSERT_TRUE(layer_->idioms().size() == 4 && star->isMatched());
    run().wait(2.5);
    EXPECT_EQ(layer_->stars(), others + (c.counts ? 1 : 0));
    EXPECT_EQ(layer_->starsCaught(), layer_->stars()) << "what landed is what was caught";
    EXPECT_EQ(layer_->starDisplay(0)->describe(), layer_->stars() > 0 ? "s2.png" : "star_pos.png");
  }
}
