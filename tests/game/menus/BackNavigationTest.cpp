// Where the way back leads, from every screen that has one, by its on-screen button and by the
// back key alike.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "menus/LevelView.h"
#include "menus/ListLayer.h"
#include "menus/Screens.h"
#include "menus/SelectPassLayer.h"
#include "shell/PassPara.h"
#include "shell/UserData.h"
#include "tests/support/Fixture.h"

using namespace eng;

namespace {

// Each case opens a screen, checks by its name that it is the one running, goes back once and
// compares the name of the screen that follows. where() turns the running screen into text, and
// the same wording serves as the expected start and the expected end. Every case runs twice, first
// by tapping the button found through its picture and then by the back key, so the two ways are
// held to one answer.
class BackNavigationTest : public testsupport::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    launchGame();
    run().frames(1);
    g_userData.xxlPassNum = g_userData.tzPassNum = 40;  // chapter 3 is open in both
  }

  // The running screen as a player would name it.
  std::string where() const {
    if (auto* s = dynamic_cast<SelectPassLayer*>(find("SelectPassLayer")))
      return "chapters of " + std::to_string(s->gameType());
    if (auto* v = dynamic_cast<LevelView*>(find("LevelView")))
      return "levels of " + std::to_string(v->gameType()) + " chapter " +
             std::to_string(v->chapter());
    if (auto* l = dynamic_cast<ListLayer*>(find("ListLayer")))
      return "verses of chapter " + std::to_string(l->chapter());
    if (find("StartLayer")) return "start";
    for (const char* play : {"XXL_GameLayer", "GameLayer", "TZ_GameLayer"})
      if (find(play)) return play;
    // No case expects this text, so a screen that is none of the above fails the comparison.
    return "?";
  }

  // The visible on-screen item showing `picture`.
  Node* showing(const std::string& picture) const {
    // The whole picture name must match, which is why the crossword's button is asked for as
    // "tz/returnBtn.png".
    for (const auto& e : scene())
      if (e.visible && e.node->describe() == picture) return e.node;
    return nullptr;
  }

  // A game's play screen, entered as its level choice does: its chapter list has opened its
  // content first.
  void play(int type, int chapter, int pass) {
    g_showChapterSelect(type);
    run().wait(0.6);
    g_showPlay({type, chapter, pass});
    run().frames(3);
  }
};

TEST_F(BackNavigationTest, EveryScreenLeadsBackWhereItsPlayerExpects) {
  struct Case {
    const char* screen;
    std::function<void()> open;
    const char* backButton;  // its picture
    const char* leadsTo;
  };
  // The way back keeps the chapter: play(GAME_TYPE_XXL, 3, 5) must return to "levels of 1 chapter
  // 3". A verse returns to its chapter's verse list instead of level pages.
  const Case cases[] = {
      {"chapters of 1", [] { g_showChapterSelect(GAME_TYPE_XXL); }, "up1.png", "start"},
      {"chapters of 2", [] { g_showChapterSelect(GAME_TYPE_PPL); }, "up1.png", "start"},
      {"chapters of 3", [] { g_showChapterSelect(GAME_TYPE_TZ); }, "up1.png", "start"},
      {"levels of 1 chapter 3", [] { g_showLevelPages(GAME_TYPE_XXL, 3); }, "up1.png",
       "chapters of 1"},
      {"levels of 3 chapter 2", [] { g_showLevelPages(GAME_TYPE_TZ, 2); }, "up1.png",
       "chapters of 3"},
      {"verses of chapter 1", [] { g_showVerseList(1); }, "up1.png", "chapters of 2"},
      {"XXL_GameLayer", [this] { play(GAME_TYPE_XXL, 3, 5); }, "returnBtn.png",
       "levels of 1 chapter 3"},
      {"TZ_GameLayer", [this] { play(GAME_TYPE_TZ, 2, 3); }, "tz/returnBtn.png",
       "levels of 3 chapter 2"},
      {"GameLayer", [this] { play(GAME_TYPE_PPL, 2, 1); }, "returnBtn.png", "verses of chapter 2"},
  };
  for (const Case& c : cases) {
    for (bool key : {false, true}) {
      SCOPED_TRACE(std::string(c.screen) + (key ? ", back key" : ", back button"));
      // Going back has left the screen, so it is opened afresh for the second way.
      c.open();
      run().wait(0.7);
      // A wrong start ends the whole test, since going back from it would prove nothing; a wrong
      // destination below lets the other cases run.
      ASSERT_EQ(where(), c.screen);
      if (key) {
        run().keyBack();
      } else {
        Node* back = showing(c.backButton);
        ASSERT_NE(back, nullptr);
        run().tap(centreOf(back));
      }
      run().wait(0.7);
      EXPECT_EQ(where(), c.leadsTo);
    }
  }
}

}  // namespace
