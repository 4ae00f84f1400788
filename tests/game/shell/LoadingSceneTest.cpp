// LoadingScene: the logo, its own copy of the level choice, exactly one play layer built on the
// first frame, and the crossword's global number.
#include <gtest/gtest.h>

#include "engine/core/Layer.h"
#include "shell/LoadingScene.h"
#include "shell/UserData.h"
#include "tests/support/Fixture.h"

namespace {

class LoadingSceneTest : public testsupport::HeadlessTest {};

TEST_F(LoadingSceneTest, ShowsTheLogoAndKeepsItsOwnCopy) {
  PassPara para{GAME_TYPE_PPL, 2, 7};
  auto loading = LoadingScene::sceneWithTargetPara(para);
  // Changed after the scene was made: if the scene only referred to the caller's struct, the pass
  // checked below would read 99 instead of 7.
  para.pass = 99;
  EXPECT_EQ(loading->targetPara().type, GAME_TYPE_PPL);
  EXPECT_EQ(loading->targetPara().chapter, 2);
  EXPECT_EQ(loading->targetPara().pass, 7);
  dir().runWithScene(loading);
  bool logo = false;
  for (const auto& e : scene())
    if (e.image == "myLogo.png") {
      logo = true;
      EXPECT_EQ(e.world, eng::Vec2(360, 768));
    }
  // The position check in the loop runs only when a logo entry turns up, so the flag is what fails
  // the test when none does.
  EXPECT_TRUE(logo);
}

TEST_F(LoadingSceneTest, BuildsThePlayLayerOnceOnItsFirstFrame) {
  launchGame();
  const std::pair<int, const char*> cases[] = {{GAME_TYPE_XXL, "XXL_GameLayer"},
                                               {GAME_TYPE_PPL, "GameLayer"},
                                               {GAME_TYPE_TZ, "TZ_GameLayer"}};
  for (const auto& [type, cls] : cases) {
    SCOPED_TRACE(cls);
    PassPara para{type, 1, 1};
    auto loading = LoadingScene::sceneWithTargetPara(para);
    dir().replaceScene(loading);
    eng::Scene* built = nullptr;
    // Until the replacement takes effect, the running scene can still be the previous one, such as
    // the play scene of the case before. A different scene therefore counts as built only once the
    // loading scene has been seen running.
    bool seenLoading = false, stillScheduled = true;
    for (int frame = 0; frame < 5 && !built; ++frame) {
      run().frames(1);
      eng::Scene* now = dir().getRunningScene();
      if (now == loading.get()) {
        seenLoading = true;
        // On its last frame it has built the layer; nothing may be left to run again.
        stillScheduled = loading->hasPendingWork();
      } else if (seenLoading) {
        built = now;
      }
    }
    ASSERT_NE(built, nullptr) << "the loading scene never handed over";
    EXPECT_FALSE(stillScheduled);
    ASSERT_EQ(built->getChildrenCount(), 1u);
    EXPECT_NE(find(cls), nullptr);
    // A second build would replace the running scene during these extra frames, and the pointer
    // would no longer equal the first one.
    run().frames(30);
    EXPECT_EQ(dir().getRunningScene(), built) << "a second layer was built";
  }
}

TEST_F(LoadingSceneTest, UnknownGameTypeStaysOnTheLoadingScene) {
  PassPara para{7, 1, 1};
  auto loading = LoadingScene::sceneWithTargetPara(para);
  dir().runWithScene(loading);
  // Ten frames is twice the limit given above for a known type to hand over.
  run().frames(10);
  EXPECT_EQ(dir().getRunningScene(), loading.get());
}

}  // namespace
