// Shared fixture of the PPL layer tests: the game launched headless, verses handed in as the
// chapter's loaded rows, a scripted random source, passes opened through the loading scene, and
// taps on tiles by character.
#pragma once
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "data/DBUtil.h"
#include "engine/core/Director.h"
#include "ppl/Box.h"
#include "ppl/FinishDlgLayer.h"
#include "ppl/GameLayer.h"
#include "shell/Helpers.h"
#include "shell/LoadingScene.h"
#include "shell/UserData.h"
#include "tests/support/Fixture.h"

namespace ppltest {

// Every tile of a full board has landed 5.1 s after the pass starts.
constexpr double kLanded = 5.2;
// An exchange flies 0.5 s and waits 0.1 s.
constexpr double kExchange = 0.7;

// Five characters and a full stop: in chapter 2 one character is pre-placed and four scrambled.
constexpr const char* kShortVerse = "甲乙丙丁戊。";
// With kShortVerse: 甲 pre-placed, then 乙 and 丙 trade cells, and 丁 and 戊.
const std::vector<long> kTwoPairs = {0, 0, 0, 0, 0, 1, 0, 1, 0};
// Eight characters in one row: in chapter 2 one is pre-placed and seven scrambled, the sixth of
// them (庚) the row bonus.
constexpr const char* kRowVerse = "甲乙丙丁戊己庚辛";
// With kRowVerse: 甲 pre-placed, the other seven each on the next one's cell (己 on 庚's).
const std::vector<long> kRowCycle = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1};

class PplTest : public testsupport::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    launchGame();
    run().frames(1);
    GameLayer::praiseCounter() = 0;
    savedSource_ = GameLayer::randomSource();
  }
  void TearDown() override {
    GameLayer::randomSource() = savedSource_;
    DBUtil::m_poemTableData.clear();
    HeadlessTest::TearDown();
  }

  // The chapter's verse rows, one per content, titled 题1, 题2, ...
  void useVerses(const std::vector<std::string>& contents) {
    DBUtil::m_poemTableData.clear();
    for (size_t i = 0; i < contents.size(); ++i) {
      PoemTableRow r;
      r.title = "题" + std::to_string(i + 1);
      r.author = "〔唐〕某";
      r.content = contents[i];
      r.content_more = "全文";
      r.explain = "释义";
      r.explain_more = "译文内容";
      r.review = "赏析内容";
      DBUtil::m_poemTableData.push_back(r);
    }
  }
  // The scramble draws these numbers, then zeros.
  void useSequence(std::vector<long> seq) {
    auto at = std::make_shared<size_t>(0);
    GameLayer::randomSource() = [seq, at] { return *at < seq.size() ? seq[(*at)++] : 0L; };
  }

  GameLayer* start(int chapter, int pass) {
    PassPara p{2, chapter, pass};
    dir().replaceScene(LoadingScene::sceneWithTargetPara(p));
    run().frames(2);
    layer_ = dynamic_cast<GameLayer*>(find("GameLayer"));
    EXPECT_NE(layer_, nullptr);
    return layer_;
  }

  const QiPan& pan() const { return layer_->qiPan(); }
  Box* box(const std::string& zi) const {
    for (Box* b : layer_->boxes())
      if (b->zi == zi) return b;
    return nullptr;
  }
  bool wrong(int t) const {
    const ppl::Tile& tile = pan().tiles[t];
    return tile.type == BOX_TYPE_CHAR && tile.state != BOX_STATE_OK &&
           pan().answers[tile.row][tile.col] != tile.zi;
  }
  std::string wantAt(int t) const { return pan().answers[pan().tiles[t].row][pan().tiles[t].col]; }
  // Two wrong tiles whose exchange places neither, or nulls.
  std::pair<Box*, Box*> wasteful() const {
    for (int a = 0; a < pan().tileCount(); ++a)
      for (int b = a + 1; b < pan().tileCount(); ++b)
        if (wrong(a) && wrong(b) && wantAt(a) != pan().tiles[b].zi &&
            wantAt(b) != pan().tiles[a].zi)
          return {layer_->boxes()[a], layer_->boxes()[b]};
    return {nullptr, nullptr};
  }
  // A wrong tile and the tile that belongs on its cell.
  std::pair<Box*, Box*> useful() const {
    for (int a = 0; a < pan().tileCount(); ++a) {
      if (!wrong(a)) continue;
      for (int b = 0; b < pan().tileCount(); ++b)
        if (b != a && wrong(b) && pan().tiles[b].zi == wantAt(a))
          return {layer_->boxes()[a], layer_->boxes()[b]};
    }
    return {nullptr, nullptr};
  }

  void tap(const eng::Node* n) {
    ASSERT_NE(n, nullptr);
    run().tap(centreOf(n));
  }
  void exchange(std::pair<Box*, Box*> p) {
    ASSERT_TRUE(p.first && p.second);
    tap(p.first);
    tap(p.second);
    run().wait(kExchange);
  }
  // Useful exchanges until the verse is solved or no move is left.
  void solve() {
    for (int guard = 0; guard < 100 && layer_->leftSteps() > 0; ++guard) {
      auto p = useful();
      if (!p.first) return;
      exchange(p);
    }
  }
  FinishDlgLayer* dialog() const {
    return layer_ ? layer_->getChildByTag<FinishDlgLayer>(GameLayer::kDialogTag) : nullptr;
  }
  // Toasts and praise panels on the layer showing `picture` (or any, when empty).
  int toasts(const std::string& picture) const {
    int n = 0;
    for (const auto& c : layer_->getChildren()) {
      if (c->describe() != "tip_bg.png") continue;
      for (const auto& g : c->getChildren())
        if (g->describe() == picture) ++n;
    }
    return n;
  }
  int effectCount(const std::string& name) {
    const std::vector<std::string> played = audio().effects();
    return static_cast<int>(std::count(played.begin(), played.end(), name));
  }

  GameLayer* layer_ = nullptr;
  ppl::Random savedSource_;
};

}  // namespace ppltest
