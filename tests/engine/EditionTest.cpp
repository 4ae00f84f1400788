// The edition a started game shows: the locale, --language and the stored choice pick it, and the
// game then reads the Traditional texts (and pictures) from the asset tree's zh-Hant folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/services/SettingsStore.h"

namespace {

namespace fs = std::filesystem;

// The first words of the agreement dialog in each edition.
constexpr const char* kSimplified = "欢迎使用本游戏";
// The two phrases differ in their own characters (欢/歡, 戏/戲), so neither is found inside the other.
// That lets a test look for both and tell the editions apart.
constexpr const char* kTraditional = "歡迎使用本遊戲";

// Runs the real game executable as a child process. Each test owns a temporary folder that holds
// the tap script, the child's captured output and its home, so nothing is read from or left in the
// user's own.
class EditionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the X's in place, so it needs a writable buffer, and tmpl holds the real
    // folder name afterwards.
    std::string tmpl = (fs::temp_directory_path() / "pelnor-edition-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    std::ofstream(dir_ / "script.txt") << "wait 3\ntap 80 572\nwait 1\ndump\n";
  }
  void TearDown() override {
    // The error code overload keeps a failed clean-up from throwing out of the test.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // Opens the agreement dialog with only `env` in the environment; returns the dump and stderr.
  std::pair<std::string, std::string> agreement(const std::string& dataDir,
                                                const std::vector<std::string>& extra,
                                                const std::vector<std::string>& env) {
    std::vector<std::string> argv = {PELNOR_EXE, "--headless",    "--data-dir",
                                     dataDir,    "--script",      (dir_ / "script.txt").string(),
                                     "--assets", PELNOR_ASSET_DIR};
    argv.insert(argv.end(), extra.begin(), extra.end());
    // These arrays only point into the strings of argv and envCopy. Both vectors must be complete
    // before their pointers are taken, since a later push_back could move the strings. Each array
    // ends in a null, as posix_spawn requires.
    std::vector<char*> cargv, cenv;
    for (auto& a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);
    // Built from scratch rather than inherited, so the LANG of the machine running the tests can't
    // decide a case.
    std::vector<std::string> envCopy = env;
    envCopy.push_back("HOME=" + dir_.string());
    // The sanitizers' settings (suppressions) still reach the game.
    for (char** e = environ; *e; ++e)
      for (const char* keep : {"ASAN_OPTIONS=", "LSAN_OPTIONS=", "UBSAN_OPTIONS="})
        if (std::string(*e).rfind(keep, 0) == 0) envCopy.push_back(*e);
    for (auto& e : envCopy) cenv.push_back(e.data());
    cenv.push_back(nullptr);
    // Output goes to files, not pipes: the child can't block on a full pipe while the parent waits
    // for it to exit.
    const fs::path out = dir_ / "out", err = dir_ / "err";
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&fa, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, cargv[0], &fa, nullptr, cargv.data(), cenv.data());
    posix_spawn_file_actions_destroy(&fa);
    // posix_spawn returns its error instead of setting errno. The empty pair then fails the
    // caller, which expects exactly one of the two phrases.
    if (rc != 0) return {};
    int st = 0;
    waitpid(pid, &st, 0);
    EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0);
    auto slurp = [](const fs::path& p) {
      std::ifstream in(p, std::ios::binary);
      return std::string(std::istreambuf_iterator<char>(in), {});
    };
    return {slurp(out), slurp(err)};
  }

  fs::path dir_;
};

TEST_F(EditionTest, TheLanguageAnswerPicksTheEdition) {
  struct Case {
    const char* name;
    std::vector<std::string> args, env;
    const char* stored;  // the settings' choice, or null for none
    bool traditional;
  };
  // Together the rows fix the order: --language, then a known stored choice, then the locale,
  // where LC_MESSAGES outranks LANG. The unknown "xx" falls through to zh_TW and so gives
  // Traditional.
  const Case cases[] = {
      {"Taiwan locale", {}, {"LANG=zh_TW.UTF-8"}, nullptr, true},
      {"Hong Kong in LC_MESSAGES",
       {},
       {"LC_MESSAGES=zh_HK.UTF-8", "LANG=zh_CN.UTF-8"},
       nullptr,
       true},
      {"mainland locale", {}, {"LANG=zh_CN.UTF-8"}, nullptr, false},
      {"any other locale", {}, {"LANG=en_US.UTF-8"}, nullptr, false},
      {"no locale at all", {}, {}, nullptr, false},
      {"--language TW", {"--language", "TW"}, {"LANG=zh_CN.UTF-8"}, nullptr, true},
      {"--language CN", {"--language", "CN"}, {"LANG=zh_TW.UTF-8"}, nullptr, false},
      {"stored TW", {}, {"LANG=en_US.UTF-8"}, "TW", true},
      {"stored CN", {}, {"LANG=zh_TW.UTF-8"}, "CN", false},
      {"--language beats the stored choice", {"--language", "CN"}, {}, "TW", false},
      {"a stored value of nothing known", {}, {"LANG=zh_TW.UTF-8"}, "xx", true},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder for each case (data0, data1, ...) keeps one case's stored choice from reaching
    // the next.
    const std::string data = (dir_ / ("data" + std::to_string(n++))).string();
    if (c.stored) {
      fs::create_directories(data);
      auto store = eng::openSqliteSettingsStore(data + "/settings.db");
      store->setString("LANGUAGE", c.stored);
      // The choice must be on disk before the game, a separate process, opens the same database.
      store->flush();
    }
    const auto [dump, err] = agreement(data, c.args, c.env);
    // Both phrases are checked, so a dump with neither, or with both, fails too.
    const bool simplified = dump.find(kSimplified) != std::string::npos;
    const bool traditional = dump.find(kTraditional) != std::string::npos;
    EXPECT_EQ(traditional, c.traditional) << err;
    EXPECT_EQ(simplified, !c.traditional) << err;
  }
}

}  // namespace
