// Calls to the host: the advert cadence, the store page, the language answers, and a host that
// has no class at all.
#include <gtest/gtest.h>

#include "shell/Helpers.h"
#include "tests/support/Fixture.h"

namespace {

// Calls the global host helpers directly and compares the messages and language calls recorded by
// the fake host. The globals they work on are set at the start of a case, since their values carry
// over from one call to the next.
class HostCallsTest : public testsupport::HeadlessTest {};

TEST_F(HostCallsTest, AdvertOnTheThirdEighthAndThirteenthCall) {
  g_adsCounter = 0;
  std::vector<int> askedAt;
  for (int call = 1; call <= 15; ++call) {
    const size_t before = hostLog().sendMsg.size();
    g_showADS();
    if (hostLog().sendMsg.size() > before) askedAt.push_back(call);
  }
  EXPECT_EQ(askedAt, (std::vector<int>{3, 8, 13}));
  // The adverts go out as message 0.
  EXPECT_EQ(hostLog().sendMsg, (std::vector<int>{0, 0, 0}));
}

TEST_F(HostCallsTest, MarketClickSendsTwo) {
  g_marketClick();
  EXPECT_EQ(hostLog().sendMsg, (std::vector<int>{2}));
}

// A host that says whether it opened a store page (the desktop's) gets the thank-you toast in
// the game when it did not; a phone's host, which cannot tell, never does.
TEST_F(HostCallsTest, MarketClickThanksThePlayerWhenNoStorePageOpened) {
  auto scene = eng::Scene::create();
  dir().runWithScene(scene);
  auto thanked = [this] {
    int n = 0;
    for (const auto& e : this->scene()) n += e.image == "thanks_tip.png";
    return n;
  };
  g_marketClick();
  EXPECT_EQ(thanked(), 0) << "no storeOpened method";
  for (int answer : {1, 0}) {
    SCOPED_TRACE(answer);
    host().registerStatic(
        "com.mirevo.pelnor/pelnor", "storeOpened", "()Z",
        [answer](const std::vector<eng::HostValue>&) -> eng::HostValue { return answer; });
    g_marketClick();
    EXPECT_EQ(thanked(), answer ? 0 : 1);
  }
  run().wait(7);
  EXPECT_EQ(thanked(), 0) << "the toast goes by itself";
}

TEST_F(HostCallsTest, LanguageAnswers) {
  // The match is exact: lower case, a trailing space or an extra letter all give 2.
  const std::pair<const char*, int> cases[] = {{"CN", 0},  {"TW", 1}, {"cn", 2}, {"CN ", 2},
                                               {"TWN", 2}, {"EN", 2}, {"", 2}};
  for (const auto& [answer, type] : cases) {
    SCOPED_TRACE(answer);
    hostLog().language = answer;
    // -1 is no valid answer, so a call that wrote nothing would be noticed.
    g_currLanguageType = -1;
    g_getCurrLanguageType();
    EXPECT_EQ(g_currLanguageType, type);
  }
}

TEST_F(HostCallsTest, WithoutTheHostClassEveryCallIsSkipped) {
  host().clear();
  g_currLanguageType = 2;
  g_getCurrLanguageType();
  EXPECT_EQ(g_currLanguageType, 0);
  // From 2 the next call is the third, when an advert is due, so the empty record shows it was
  // skipped.
  g_adsCounter = 2;
  g_showADS();
  g_marketClick();
  EXPECT_TRUE(hostLog().sendMsg.empty());
  EXPECT_EQ(g_adsCounter, 3);  // the cadence still counts
}

}  // namespace
