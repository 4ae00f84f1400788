// The start menu: game buttons lead to their chapter lists, music switch, bursts, agreement dialog
// and its sources-and-licences page.
#include "engine/core/Menu.h"
#include "menus/CreditsDlgLayer.h"
#include "menus/SelectPassLayer.h"
#include "menus/StartLayer.h"
#include "menus/UserLineDlgLayer.h"
#include "menus/wScrollLabel.h"
#include "shell/Helpers.h"
#include "tests/game/menus/MenuTestSupport.h"

using namespace eng;

class StartLayerTest : public testsupport::HeadlessTest {
 protected:
  void launch() {
    launchGame();
    run().frames(1);
  }
  StartLayer* start() const { return dynamic_cast<StartLayer*>(find("StartLayer")); }
  // The menu item showing a picture, on the running screen.
  Node* itemShowing(const std::string& picture) const {
    for (const auto& e : scene())
      if (dynamic_cast<MenuItem*>(e.node) && e.node->describe() == picture) return e.node;
    return nullptr;
  }
};

TEST_F(StartLayerTest, EachGameButtonOpensItsChapterListThroughAFade) {
  launch();
  struct Case {
    const char* picture;
    int type;
  };
  for (Case c : {Case{"xxlstart1.png", 1}, Case{"pplstart1.png", 2}, Case{"tzstart1.png", 3}}) {
    SCOPED_TRACE(c.picture);
    auto scene = Scene::create();
    scene->addChild(StartLayer::create());
    dir().replaceScene(scene);
    run().wait(0.5);  // the buttons have slid in
    Node* button = itemShowing(c.picture);
    ASSERT_NE(button, nullptr);
    audio().clear();
    run().tap(centreOf(button));
    EXPECT_EQ(audio().effects(), std::vector<std::string>{"click.mp3"});
    run().wait(0.6);
    auto* select = dynamic_cast<SelectPassLayer*>(find("SelectPassLayer"));
    ASSERT_NE(select, nullptr);
    EXPECT_EQ(select->gameType(), c.type);
  }
}

TEST_F(StartLayerTest, MusicButtonTwiceStoresTwiceAndRestoresPictures) {
  launch();
  ASSERT_TRUE(g_bBGMusic);
  Node* music = itemShowing("bg_music_on1.png");
  ASSERT_NE(music, nullptr);
  const Vec2 at = centreOf(music);
  const int flushes = settings().flushCount();

  run().tap(at);
  EXPECT_FALSE(g_bBGMusic);
  EXPECT_EQ(std::get<bool>(settings().flushed().at("AUDIO")), false);
  EXPECT_NE(itemShowing("bg_music_off1.png"), nullptr);
  EXPECT_EQ(audio().calls.back().what, "pause");

  run().tap(at);
  EXPECT_TRUE(g_bBGMusic);
  EXPECT_EQ(std::get<bool>(settings().flushed().at("AUDIO")), true);
  EXPECT_EQ(settings().flushCount(), flushes + 2);
  EXPECT_NE(itemShowing("bg_music_on1.png"), nullptr);
  EXPECT_EQ(audio().calls.back().what, "resume");
}

// Music switched on again plays the screen's music at once, whether it was paused here or never
// started because the switch was off when the menu was built.
TEST_F(StartLayerTest, MusicSwitchedOnStartsTheMenusMusicAtOnce) {
  settings().setBool("AUDIO", false);
  launch();
  EXPECT_TRUE(audio().music().empty());
  run().tap(centreOf(itemShowing("bg_music_off1.png")));
  EXPECT_TRUE(g_bBGMusic);
  EXPECT_EQ(audio().music(), std::vector<std::string>{"bg.mp3"});
  EXPECT_TRUE(audio().isMusicPlaying());

  // Off, a game played (its screen stops the music), back on a new menu, on again.
  run().tap(centreOf(itemShowing("bg_music_on1.png")));
  EXPECT_FALSE(audio().isMusicPlaying());
  dir().audio().stopMusic();
  auto scene = Scene::create();
  scene->addChild(StartLayer::create());
  dir().replaceScene(scene);
  run().frames(1);
  audio().clear();
  run().tap(centreOf(itemShowing("bg_music_off1.png")));
  EXPECT_EQ(audio().music(), std::vector<std::string>{"bg.mp3"});
  EXPECT_TRUE(audio().isMusicPlaying());
}

// Each burst sits in a batch of its own, which goes once its particles are gone.
TEST_F(StartLayerTest, BurstOnlyWhereNoButtonTookTheTouch) {
  launch();
  auto bursts = [this] {
    int n = 0;
    for (const auto& e : scene())
      if (e.cls == "ParticleBatchNode") ++n;
    return n;
  };
  run().wait(0.5);
  const int before = bursts();
  run().tap({120, 900});
  EXPECT_EQ(bursts(), before + 1);
  const int quiet = bursts();
  run().tap(centreOf(itemShowing("haoping.png")));
  EXPECT_EQ(bursts(), quiet);
  EXPECT_EQ(hostLog().sendMsg, std::vector<int>{2});
  // Twenty taps leave nothing behind once their bursts are over (the title's own burst comes
  // only every 6 s).
  for (int i = 0; i < 20; ++i) run().tap({120.0f + 20 * i, 900});
  EXPECT_EQ(bursts(), quiet + 20);
  run().wait(3);
  EXPECT_EQ(bursts(), 0);
}

TEST_F(StartLayerTest, AgreementDialogIsModalAndCloses) {
  launch();
  run().tap(centreOf(itemShowing("userLine.png")));
  auto* dlg = dynamic_cast<UserLineDlgLayer*>(start()->getChildByTag(StartLayer::kDialogTag));
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(dlg->getLocalZOrder(), 666);
  // The game buttons beneath take nothing while it is open.
  audio().clear();
  run().tap({360, 520});
  EXPECT_TRUE(audio().effects().empty());
  EXPECT_NE(find("UserLineDlgLayer"), nullptr);
  run().tap(centreOf(itemShowing("know.png")));
  EXPECT_EQ(find("UserLineDlgLayer"), nullptr);
}

// The sources-and-licences page opens over the agreement, shows its own long text scrolled to the
// first line, scrolls under a drag, and its close button leaves the agreement open.
TEST_F(StartLayerTest, AgreementLeadsToTheCreditsPageAndBack) {
  launch();
  run().tap(centreOf(itemShowing("userLine.png")));
  auto* dlg = dynamic_cast<UserLineDlgLayer*>(find("UserLineDlgLayer"));
  ASSERT_NE(dlg, nullptr);
  run().tap(centreOf(itemShowing("credits_btn.png")));
  auto* page = dynamic_cast<CreditsDlgLayer*>(dlg->getChildByTag(UserLineDlgLayer::kCreditsTag));
  ASSERT_NE(page, nullptr);
  wScrollLabel* text = nullptr;
  for (const auto& e : scene())
    if (auto* l = dynamic_cast<wScrollLabel*>(e.node); l && l->getParent()->getParent() == page)
      text = l;
  ASSERT_NE(text, nullptr);
  const std::string& shown = text->getLabel()->getString();
  EXPECT_EQ(shown, g_getDicString("credits"));
  for (const char* must : {"来源与许可", "CC-CEDICT", "CC BY-SA 4.0", "联系我们"})
    EXPECT_NE(shown.find(must), std::string::npos) << must;

  ScrollView* view = text->getScrollView();
  const float start = view->getContentOffset().y;
  EXPECT_FLOAT_EQ(start, view->minContainerOffset().y) << "starts at its first line";
  run().drag({360, 500}, {360, 900}, 0.5);
  run().wait(1);
  EXPECT_GT(view->getContentOffset().y, start + 100);

  // The page's close button sits where the agreement's does: one tap closes the page only.
  run().tap({630, 170});
  EXPECT_EQ(dlg->getChildByTag(UserLineDlgLayer::kCreditsTag), nullptr);
  EXPECT_NE(find("UserLineDlgLayer"), nullptr);
}

// Escape takes back one page at a time, as the close buttons do; Backspace closes nothing.
TEST_F(StartLayerTest, EscapeClosesTheCreditsPageThenTheAgreement) {
  launch();
  run().tap(centreOf(itemShowing("userLine.png")));
  auto* dlg = dynamic_cast<UserLineDlgLayer*>(find("UserLineDlgLayer"));
  ASSERT_NE(dlg, nullptr);
  run().tap(centreOf(itemShowing("credits_btn.png")));
  ASSERT_NE(dlg->getChildByTag(UserLineDlgLayer::kCreditsTag), nullptr);

  run().key(KeyCode::Backspace);
  EXPECT_NE(dlg->getChildByTag(UserLineDlgLayer::kCreditsTag), nullptr);
  run().key(KeyCode::Back);
  EXPECT_EQ(dlg->getChildByTag(UserLineDlgLayer::kCreditsTag), nullptr);
  EXPECT_NE(find("UserLineDlgLayer"), nullptr);
  run().key(KeyCode::Back);
  EXPECT_EQ(find("UserLineDlgLayer"), nullptr);
  EXPECT_NE(find("StartLayer"), nullptr) << "the start menu has no back key of its own";
}

// The agreement is written for a game played offline on a desktop: it does not restrict copying
// of share-alike data, it says where progress is kept, and it names a way to reach the makers.
TEST_F(StartLayerTest, AgreementRestrictsNothingTheLicencesAllowAndSaysWhereSavesLive) {
  launch();
  const std::string text = g_getDicString("agreement");
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.find("不得以营利为目的复制"), std::string::npos);
  EXPECT_NE(text.find("~/.local/share/pelnor"), std::string::npos);
  EXPECT_NE(text.find("来源与许可"), std::string::npos);
  EXPECT_NE(text.find("联系我们"), std::string::npos);
}
