// The executable run twice on one data directory: what the first scripted run changed is what the
// second one starts with.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "tests/game/shell/BareDirector.h"

namespace {

const std::string kPelnor = std::string(PELNOR_BINARY_DIR) + "/app/pelnor";

// Runs a headless script; returns its standard output.
std::string runScript(const testsupport::TempDir& data, const std::string& script) {
  const std::string file = data.file("script.txt");
  std::ofstream(file) << script;
  const std::string cmd = kPelnor + " --headless --seed 5 --data-dir " + data.file("d") +
                          " --script " + file + " 2>/dev/null";
  std::string out;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
  }
  return out;
}

TEST(Restart, TheSoundSwitchSurvivesARestart) {
  if (!std::ifstream(kPelnor)) GTEST_SKIP() << "pelnor is not built";
  testsupport::TempDir data;
  const std::string first = runScript(data, "wait 1\ndump\ntap 660 500\nwait 1\nquit\n");
  ASSERT_NE(first.find("\"class\":\"StartLayer\""), std::string::npos) << first;
  ASSERT_NE(first.find("bg_music_on1.png"), std::string::npos);
  const std::string second = runScript(data, "wait 1\ndump\nquit\n");
  EXPECT_NE(second.find("\"class\":\"StartLayer\""), std::string::npos);
  EXPECT_NE(second.find("bg_music_off1.png"), std::string::npos) << second;
  EXPECT_EQ(second.find("bg_music_on1.png"), std::string::npos);
}

}  // namespace
