// The result dialogs of the three games against a settings writer that is slow to reach the disk:
// a dialog's panel, which carries the figures of the win, must not start to move in before what
// the win stored is on the disk.
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <variant>

#include "engine/services/SettingsStore.h"
#include "shell/UserData.h"
#include "tests/game/ppl/PplTestSupport.h"
#include "tests/game/tz/TzTestSupport.h"
#include "tests/game/xxl/XxlTestSupport.h"

namespace {

// A writer that never gets to the disk by itself: a flush is only handed over, and reaches the disk
// when someone waits for it. Recording instead of blocking keeps a headless test from hanging on a
// wait made on its own thread; what is on the disk is exactly what the last wait found flushed.
class SlowWriter : public eng::MemorySettingsStore {
 public:
  void waitUntilDurable() override { onDisk_ = flushed(); }
  const std::map<std::string, Value>& onDisk() const { return onDisk_; }
  bool writing() const { return onDisk_ != flushed(); }

 private:
  std::map<std::string, Value> onDisk_;
};

// Each game brought to the move that wins a level. Every save before it was waited for by the input
// that followed it, so what is still with the writer once the dialog opens is the win's own save.
class XxlWin : public xxltest::XxlTest {
 protected:
  void win() {
    ASSERT_NE(start(1, 1), nullptr);
    run().wait(xxltest::kFlyIn);
    solveAll();
  }
  eng::Node* panel() const { return dialog() ? dialog()->panel() : nullptr; }
};

class PplWin : public ppltest::PplTest {
 protected:
  void win() {
    useVerses({ppltest::kShortVerse});
    useSequence(ppltest::kTwoPairs);
    ASSERT_NE(start(2, 1), nullptr);
    run().wait(ppltest::kLanded);
    solve();
  }
  eng::Node* panel() const { return dialog() ? dialog()->panel() : nullptr; }
};

class TzWin : public tztest::TzTest {
 protected:
  void win() {
    ASSERT_NE(open(1), nullptr);
    fillAll();
  }
  eng::Node* panel() { return dialog() ? dialog()->panel() : nullptr; }
};

template <class Game>
class ResultDialogWait : public Game {
 protected:
  ResultDialogWait() { this->settings_ = std::make_unique<SlowWriter>(); }
  SlowWriter& writer() { return static_cast<SlowWriter&>(this->settings()); }
  int coinsOnDisk() {
    auto it = writer().onDisk().find("All_Score");
    return it == writer().onDisk().end() ? -1 : std::get<int>(it->second);
  }
};

struct GameName {
  template <class Game>
  static std::string GetName(int) {
    if constexpr (std::is_same_v<Game, XxlWin>) return "Xxl";
    if constexpr (std::is_same_v<Game, PplWin>) return "Ppl";
    return "Tz";
  }
};

using Games = ::testing::Types<XxlWin, PplWin, TzWin>;
TYPED_TEST_SUITE(ResultDialogWait, Games, GameName);

TYPED_TEST(ResultDialogWait, ThePanelMovesInOnlyOnceTheWinIsOnTheDisk) {
  ASSERT_NO_FATAL_FAILURE(this->win());
  eng::Node* panel = nullptr;
  for (int frame = 0; frame < 5 * 60 && !panel; ++frame) {
    this->run().frames(1);
    panel = this->panel();
  }
  ASSERT_NE(panel, nullptr) << "no result dialog opened";
  // By the time the dialog opens the win has been saved, and the writer still has it.
  ASSERT_TRUE(this->writer().writing()) << "the win's save is not with the writer";
  ASSERT_NE(this->coinsOnDisk(), g_userData.allScore) << "the win paid no coins";

  const eng::Vec2 from = panel->getPosition();
  for (int frame = 0; frame < 10 * 60 && panel->getPosition() == from; ++frame)
    this->run().frames(1);
  ASSERT_NE(panel->getPosition(), from) << "the panel never moved in";
  EXPECT_FALSE(this->writer().writing()) << "the panel moved before the writer had finished";
  EXPECT_EQ(this->coinsOnDisk(), g_userData.allScore) << "the coins it shows are not on the disk";
}

}  // namespace
