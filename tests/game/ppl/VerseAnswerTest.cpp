// The lost verse page: the verse as it should read, in reading order, with the characters whose
// cells held a wrong tile at the end marked.
#include <algorithm>

#include "ppl/VerseAnswerPanel.h"
#include "tests/game/ppl/PplTestSupport.h"

namespace {

class VerseAnswerTest : public ppltest::PplTest {
 protected:
  static std::vector<std::string> sortedCharacters(const std::string& text) {
    std::vector<std::string> out;
    for (size_t i = 0; i + 3 <= text.size(); i += 3) out.push_back(text.substr(i, 3));
    std::sort(out.begin(), out.end());
    return out;
  }
};

TEST_F(VerseAnswerTest, ALostVerseShowsItselfSetRightWithTheMisplacedMarked) {
  g_userData.stages[1].enableQuestionNum = 1;
  useVerses({"甲乙丙丁，|戊己庚辛。"});
  ASSERT_NE(start(2, 1), nullptr);
  run().wait(ppltest::kLanded);
  // Every move spent placing nothing.
  for (int guard = 0; guard < 20 && layer_->leftSteps() > 0; ++guard) {
    auto p = wasteful();
    if (!p.first) break;
    exchange(p);
  }
  ASSERT_EQ(layer_->leftSteps(), 0);
  // What each wrong tile's cell wanted, read off the board at the end.
  std::string wanted;
  for (int t = 0; t < pan().tileCount(); ++t)
    if (pan().tiles[t].zi != wantAt(t)) wanted += wantAt(t);
  ASSERT_FALSE(wanted.empty()) << pan().tileCount() << " tiles, " << pan().wrongCount() << " wrong";

  run().wait(0.2);
  FinishDlgLayer* dlg = dialog();
  ASSERT_NE(dlg, nullptr);
  ASSERT_TRUE(dlg->para().bGameOver);
  auto* answer = dlg->panel()->getChildByTag<VerseAnswerPanel>(FinishDlgLayer::kAnswerTag);
  ASSERT_NE(answer, nullptr);
  // The top line first, as the verse is read.
  ASSERT_EQ(answer->answers().size(), 2u);
  EXPECT_EQ(answer->answers()[0][0], "甲");
  EXPECT_EQ(answer->answers()[1][0], "戊");
  EXPECT_EQ(sortedCharacters(answer->markedText()), sortedCharacters(wanted));
  EXPECT_EQ(static_cast<int>(answer->markedText().size()) / 3, dlg->para().wrongNum);
}

TEST_F(VerseAnswerTest, AWonVerseShowsNoAnswer) {
  g_userData.stages[1].enableQuestionNum = 1;
  useVerses({ppltest::kShortVerse});
  useSequence(ppltest::kTwoPairs);
  ASSERT_NE(start(2, 1), nullptr);
  run().wait(ppltest::kLanded);
  solve();
  run().wait(2.6);
  ASSERT_NE(dialog(), nullptr);
  EXPECT_EQ(dialog()->panel()->getChildByTag(FinishDlgLayer::kAnswerTag), nullptr);
}

}  // namespace
