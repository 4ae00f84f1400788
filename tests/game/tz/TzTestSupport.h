// Shared fixture of the crossword layer tests: the game launched headless over the built crossword
// files, a crossword opened the way its level page does, and taps on cells and keys.
#pragma once
#include <algorithm>
#include <cstdlib>
#include <string>
#include <variant>
#include <vector>

#include "engine/services/SettingsStore.h"
#include "shell/Helpers.h"
#include "shell/LoadingScene.h"
#include "shell/PassPara.h"
#include "tests/support/Fixture.h"
#include "tz/ChengYu_Box.h"
#include "tz/TZ_FinishDlgLayer.h"
#include "tz/TZ_GameLayer.h"

namespace tztest {

class TzTest : public testsupport::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    launchGame();
    run().frames(1);
    srand48(7);
    TZ_GameLayer::setBiaoYangCount(0);
  }

  // Opens crossword p the way its level page does.
  TZ_GameLayer* open(int p) {
    PassPara para{GAME_TYPE_TZ, g_getTZEnableChapterByPassNum(p),
                  g_getTZEnablePassNumInLastChapter(p)};
    dir().replaceScene(LoadingScene::sceneWithTargetPara(para));
    run().frames(2);
    EXPECT_NE(g_tzLayer, nullptr);
    EXPECT_EQ(find("TZ_GameLayer"), g_tzLayer);
    return g_tzLayer;
  }
  TZ_GameLayer& layer() { return *g_tzLayer; }
  const tz::Crossword& model() { return g_tzLayer->model(); }
  int selected() { return g_tzLayer->curBox() ? g_tzLayer->curBox()->index() : -1; }
  char letter(int i) { return model().cell(i).letter; }

  void tapCell(int i) { run().tap(centreOf(layer().cells()[i])); }
  void press(char c) {
    ASSERT_NE(layer().keyFor(c), nullptr) << c;
    run().tap(centreOf(layer().keyFor(c)));
  }
  // Taps each cell not yet locked and types its letter, leaving out `except`.
  void fillAll(std::vector<int> except = {}) {
    for (int i = 0; i < static_cast<int>(model().cells().size()); ++i) {
      if (model().cell(i).ok || std::count(except.begin(), except.end(), i)) continue;
      tapCell(i);
      if (g_tzLayer) press(model().cell(i).sm);
    }
  }
  int sharedCell() {
    for (int i = 0; i < static_cast<int>(model().cells().size()); ++i)
      if (model().cell(i).fathers.size() == 2) return i;
    return -1;
  }
  std::string stored(const char* prefix, int p) {
    return settings().getString(prefix + std::to_string(p), "<missing>");
  }
  // What the last flush made durable; -1 or "<missing>" for a key it never held.
  int durableInt(const std::string& key) {
    auto it = settings().flushed().find(key);
    return it == settings().flushed().end() ? -1 : std::get<int>(it->second);
  }
  std::string durableText(const std::string& key) {
    auto it = settings().flushed().find(key);
    return it == settings().flushed().end() ? "<missing>" : std::get<std::string>(it->second);
  }
  TZ_FinishDlgLayer* dialog() {
    return g_tzLayer ? g_tzLayer->getChildByTag<TZ_FinishDlgLayer>(TZ_GameLayer::kDialogTag)
                     : nullptr;
  }
  bool shows(const std::string& image) {
    for (const auto& e : scene())
      if (e.image == image && e.visible) return true;
    return false;
  }
  int effectCount(const std::string& name) {
    const auto e = audio().effects();
    return static_cast<int>(std::count(e.begin(), e.end(), name));
  }
  // Taps the dialog's button number k (0-based, left to right) once the panel has arrived.
  void tapDialogButton(size_t k) {
    run().wait(2.1);
    ASSERT_NE(dialog(), nullptr);
    const auto& items = dialog()->menu()->getChildren();
    ASSERT_LT(k, items.size());
    run().tap(centreOf(items[k].get()));
    run().wait(0.6);
  }
};

}  // namespace tztest
