// What each screen names and prepares ahead for the screens it leads to: every picture a change
// loads for the first time must have been named, and every long text it lays out prepared, before
// the tap that starts it, so a list that falls behind its screen shows here rather than as a hitch.
#include <algorithm>
#include <cctype>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/sdl/SdlGraphics.h"
#include "tests/game/ppl/PplTestSupport.h"
#include "tests/game/xxl/XxlTestSupport.h"
#include "tests/support/Fixture.h"

namespace {

using Names = std::vector<std::string>;

class WatchedGraphics : public eng::SdlGraphics {
 public:
  using SdlGraphics::SdlGraphics;
  eng::Ptr<eng::Texture> loadTexture(const std::string& name) override {
    auto t = SdlGraphics::loadTexture(name);
    if (t && loaded.insert(name).second) firstLoads.push_back(name);
    return t;
  }
  void preload(const std::vector<std::string>& names) override {
    named.insert(names.begin(), names.end());
    SdlGraphics::preload(names);
  }
  eng::TextLayout layoutText(const eng::TextStyle& style, const std::string& utf8) override {
    laidOut.push_back({style, utf8});
    return SdlGraphics::layoutText(style, utf8);
  }
  void prepareText(const eng::TextStyle& style, const std::string& utf8) override {
    prepared.push_back({style, utf8});
    SdlGraphics::prepareText(style, utf8);
  }
  std::set<std::string> loaded, named;
  Names firstLoads;
  std::vector<std::pair<eng::TextStyle, std::string>> laidOut, prepared;
};

// What a change did on demand that should have been done before it: pictures it loaded first
// that were not named, and long texts (a story, not a label's word) it laid out unprepared.
struct Misses {
  Names pictures, texts;
  Names unprepared;  // every text laid out unprepared, long or short
  bool laidOutUnprepared(const std::string& text) const {
    return std::find(unprepared.begin(), unprepared.end(), text) != unprepared.end();
  }
};
constexpr size_t kLongText = 150;  // bytes: fifty Chinese characters, more than a clue or allusion

template <class Change>
Misses missesOf(WatchedGraphics& g, Change&& change) {
  const std::set<std::string> named = g.named;
  const auto prepared = g.prepared;
  g.firstLoads.clear();
  g.laidOut.clear();
  change();
  Misses out;
  for (const std::string& n : g.firstLoads)
    if (!named.count(n)) out.pictures.push_back(n);
  for (const auto& t : g.laidOut) {
    if (std::find(prepared.begin(), prepared.end(), t) != prepared.end()) continue;
    out.unprepared.push_back(t.second);
    if (t.second.size() >= kLongText) out.texts.push_back(t.second);
  }
  return out;
}

struct Step {
  const char* what;
  eng::Vec2 tap;
  eng::Vec2 dragFrom{}, dragTo{};  // a drag before the tap when they differ
};
using Route = std::vector<Step>;
void PrintTo(const Step& s, std::ostream* os) { *os << s.what; }

// From the start menu, tap by tap, as the gallery goes: each step's new screen.
const Route kRoutes[] = {
    {{"idiom chapters", {360, 520}},
     {"idiom level pages", {360, 670}},
     {"an idiom level", {135, 1031}}},
    {{"verse chapters", {360, 420}}, {"verse list", {360, 636}}, {"a verse", {360, 1110}}},
    {{"crossword chapters", {360, 320}},
     {"crossword level pages", {360, 671}},
     {"a crossword", {135, 1031}}},
    {{"crossword chapters", {360, 320}},
     {"crossword level pages", {360, 200}, {360, 150}, {360, 650}}},
    {{"the book", {80, 472}}},
};

// A headless fixture whose director draws with watched graphics.
template <class Fixture>
class Watching : public Fixture {
 protected:
  std::unique_ptr<eng::Graphics> makeGraphics(eng::FileSystem& files) override {
    auto g = std::make_unique<WatchedGraphics>(files);
    watched_ = g.get();
    return g;
  }
  WatchedGraphics* watched_ = nullptr;
};

class PreloadListTest : public Watching<testsupport::HeadlessTest>,
                        public ::testing::WithParamInterface<Route> {};

TEST_P(PreloadListTest, EveryScreenChangeFindsItsPicturesAndTextsReady) {
  launchGame();
  run().wait(2.5);
  for (const Step& s : GetParam()) {
    SCOPED_TRACE(s.what);
    if (s.dragFrom.x != s.dragTo.x || s.dragFrom.y != s.dragTo.y) {
      run().drag(s.dragFrom, s.dragTo, 0.6);
      run().wait(0.5);
    }
    const Misses m = missesOf(*watched_, [&] {
      run().tap(s.tap);
      run().wait(3);
    });
    EXPECT_EQ(m.pictures, Names{});
    EXPECT_EQ(m.texts, Names{});
  }
}

// Named after the route's last screen.
INSTANTIATE_TEST_SUITE_P(Games, PreloadListTest, ::testing::ValuesIn(kRoutes),
                         [](const ::testing::TestParamInfo<Route>& info) {
                           std::string name = info.param.back().what;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

using PreloadResultTest = Watching<xxltest::XxlTest>;

TEST_F(PreloadResultTest, TheIdiomResultDialogFindsItsPicturesAndStoryReady) {
  ASSERT_NE(start(1, 1), nullptr);
  run().wait(xxltest::kFlyIn);
  // The first idiom found, so that what the play screen itself shows is loaded.
  pick(layer_->idioms().front().chengyu);
  run().wait(1);
  const Misses m = missesOf(*watched_, [&] {
    solveAll();
    run().wait(5);
    ASSERT_NE(dialog(), nullptr);
  });
  EXPECT_EQ(m.pictures, Names{});
  EXPECT_EQ(m.texts, Names{});
  const int n = layer_->getRealPassNum(1, 1);
  EXPECT_FALSE(m.laidOutUnprepared(layer_->getCYGSStr(n)));
  EXPECT_FALSE(m.laidOutUnprepared(layer_->getCYGSTitle(n)));
}

using PreloadVerseResultTest = Watching<ppltest::PplTest>;

TEST_F(PreloadVerseResultTest, TheVerseResultDialogFindsItsPicturesAndTextsReady) {
  useVerses({ppltest::kShortVerse});
  useSequence(ppltest::kTwoPairs);
  ASSERT_NE(start(2, 1), nullptr);
  run().wait(ppltest::kLanded);
  exchange(useful());  // what the play screen itself shows is loaded
  const Misses m = missesOf(*watched_, [&] {
    solve();
    run().wait(5);
    ASSERT_NE(dialog(), nullptr);
  });
  EXPECT_EQ(m.pictures, Names{});
  EXPECT_EQ(m.texts, Names{});
  EXPECT_FALSE(m.laidOutUnprepared(dialog()->poemMoreText()));
  EXPECT_FALSE(m.laidOutUnprepared(dialog()->para().poemRow.title));
}

}  // namespace
