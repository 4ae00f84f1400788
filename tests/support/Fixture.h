// Shared test fixture: a headless director over the built assets, a temporary data directory,
// an in-memory settings store, recording audio and host, and a runner for touches and time.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/headless/Headless.h"
#include "engine/services/FileSystem.h"
#include "engine/services/Graphics.h"
#include "engine/services/HostBridge.h"
#include "engine/services/SettingsStore.h"

namespace testsupport {

// What the recording host was asked.
struct HostLog {
  std::vector<int> sendMsg;  // SendMsg arguments in order
  int languageCalls = 0;
  std::string language = "CN";  // what languageStr answers
};

class HeadlessTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // The graphics of the director: SDL's over `files`; a test may watch what it is asked.
  virtual std::unique_ptr<eng::Graphics> makeGraphics(eng::FileSystem& files);

  eng::Director& dir() { return *director_; }
  eng::headless::Runner& run() { return *runner_; }
  eng::headless::RecordingAudio& audio() { return audio_; }
  eng::MemorySettingsStore& settings() { return *settings_; }
  eng::HostBridge& host() { return host_; }
  HostLog& hostLog() { return hostLog_; }
  const std::filesystem::path& dataDir() const { return dataDir_; }

  // Registers "com.mirevo.pelnor/pelnor" SendMsg and languageStr, recording into hostLog().
  void installRecordingHost();
  // Runs the game's start-up sequence (language, dictionary, progress) and shows the start scene.
  void launchGame();
  // Ends the game as the executable does when its window closes or it is asked to stop: the
  // game's shutdown runs while the running scene is still up.
  void quitGame() { app_.reset(); }
  // The game goes to the background (a minimised window, another app in front).
  void enterBackground();
  // The running scene as dump entries.
  std::vector<eng::headless::DumpEntry> scene() const;
  // First node of the running scene with that class name and (when >= 0) tag.
  eng::Node* find(const std::string& cls, int tag = -1) const;
  // World centre of a node's content rectangle.
  static eng::Vec2 centreOf(const eng::Node* n);

  // Override before SetUp runs to start from stored values.
  std::unique_ptr<eng::MemorySettingsStore> settings_ =
      std::make_unique<eng::MemorySettingsStore>();
  int64_t seed_ = 1000;

 private:
  std::filesystem::path dataDir_;
  std::unique_ptr<eng::DiskFileSystem> files_;
  std::unique_ptr<eng::Graphics> graphics_;
  eng::headless::RecordingAudio audio_;
  eng::HostBridge host_;
  HostLog hostLog_;
  std::unique_ptr<eng::headless::VirtualClock> clock_;
  std::unique_ptr<eng::Director> director_;
  std::unique_ptr<eng::headless::Runner> runner_;
  std::shared_ptr<void> app_;  // the game's AppDelegate once launchGame() ran
};

}  // namespace testsupport
