// End-to-end runs of the real pelnor executable in headless mode, driven by scripts.
#include <SDL_image.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/ScriptDriver.h"
#include "engine/services/SettingsStore.h"

// Starts the built program as a child process, feeds it a script and judges it by exit status,
// output, error text and the files it leaves. The fixture gives each test a temporary folder
// holding script, captured output and data directory, so runs within one test share stored
// progress while tests do not. Most tests go through runScript(), which writes the script, spawns
// the child and waits for it; the kill and pipe tests call spawn() themselves, as they must act
// while the child is alive. Small helpers split and check the dumped JSON lines.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// Just enough JSON to tell whether a dump line is one well-formed value.
class JsonCheck {
 public:
  // After one value only blanks may follow, so two values on a line or trailing text are refused.
  static bool valid(const std::string& s) {
    JsonCheck c(s);
    return c.value() && (c.skip(), c.i_ == s.size());
  }

 private:
  // Keeps a reference to the text, which must outlive the checker; valid() uses it up within one
  // call.
  explicit JsonCheck(const std::string& s) : s_(s) {}
  void skip() {
    while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t')) ++i_;
  }
  // Blanks before the character are consumed even when it does not match, which is harmless
  // between tokens.
  bool eat(char c) {
    skip();
    if (i_ < s_.size() && s_[i_] == c) return ++i_, true;
    return false;
  }
  // Leaves the position alone on a mismatch, so value() can try the next word from the same place.
  // The position must not lie past the end, as compare() would throw; value() checks that first.
  bool word(const char* w) {
    size_t n = std::char_traits<char>::length(w);
    if (s_.compare(i_, n, w) != 0) return false;
    i_ += n;
    return true;
  }
  bool string() {
    if (!eat('"')) return false;
    while (i_ < s_.size()) {
      // Unsigned on purpose: as a signed char, the bytes of a Chinese label would be negative and
      // fail the control-character test below.
      unsigned char c = s_[i_++];
      if (c == '"') return true;
      if (c < 0x20) return false;
      if (c == '\\') {
        if (i_ >= s_.size()) return false;
        char e = s_[i_++];
        // An escape with u needs four hex digits after it. The bound is tested before each read,
        // so a string cut short fails instead of running past the end.
        if (e == 'u') {
          for (int k = 0; k < 4; ++k)
            if (i_ >= s_.size() || !std::isxdigit(static_cast<unsigned char>(s_[i_++])))
              return false;
        } else if (std::string("\"\\/bfnrt").find(e) == std::string::npos) {
          return false;
        }
      }
    }
    return false;
  }
  // Takes the longest run of number characters, then lets strtod decide: it must use the whole
  // token. For 1-2 it stops after the 1, and for a lone minus it uses nothing, so both fail.
  bool number() {
    size_t start = i_;
    if (i_ < s_.size() && s_[i_] == '-') ++i_;
    while (i_ < s_.size() && std::string("0123456789.eE+-").find(s_[i_]) != std::string::npos) ++i_;
    if (i_ == start) return false;
    char* end = nullptr;
    std::string token = s_.substr(start, i_ - start);
    std::strtod(token.c_str(), &end);
    return end == token.c_str() + token.size();
  }
  bool value() {
    skip();
    if (i_ >= s_.size()) return false;
    char c = s_[i_];
    if (c == '{') {
      ++i_;
      // The empty object is handled apart because the loop insists on a key. For the same reason a
      // comma just before the closing brace fails.
      if (eat('}')) return true;
      do {
        skip();
        if (!string() || !eat(':') || !value()) return false;
      } while (eat(','));
      return eat('}');
    }
    if (c == '[') {
      ++i_;
      if (eat(']')) return true;
      do {
        if (!value()) return false;
      } while (eat(','));
      return eat(']');
    }
    if (c == '"') return string();
    if (word("true") || word("false") || word("null")) return true;
    return number();
  }
  const std::string& s_;
  size_t i_ = 0;
};

// Compares with spaces removed, so the spacing of the dump does not matter.
bool isEndLine(const std::string& line) {
  std::string compact;
  for (char c : line)
    if (c != ' ') compact += c;
  return compact == "{\"end\":true}";
}

// A final newline adds no empty last entry, so back() is the last real line; empty text gives an
// empty list.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

// A file that cannot be opened reads as an empty string, so callers that depend on the content
// check for that.
std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Each byte goes through uint8_t before it is widened, otherwise one of 0x80 or more could be
// sign-extended and spoil the higher bits. The caller makes sure that four bytes are there.
uint32_t bigEndian(const std::string& b, size_t at) {
  return (uint32_t(uint8_t(b[at])) << 24) | (uint32_t(uint8_t(b[at + 1])) << 16) |
         (uint32_t(uint8_t(b[at + 2])) << 8) | uint32_t(uint8_t(b[at + 3]));
}

struct Outcome {
  // Stays -1 when the child could not be started or waited for, which matches no status the tests
  // expect.
  int status = -1;
  std::string out, err;
};

class DriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "pelnor-driver-XXXXXX").string();
    // mkdtemp writes the unique name over the X's in the string itself, so the folder's path is
    // read from tmpl afterwards.
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    // Only the path is set; creating the data directory is left to the program.
    dataDir_ = dir_ / "data";
  }
  void TearDown() override {
    // With an error code, remove_all reports failure without throwing, so a clean-up problem
    // cannot break the tear-down.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  std::vector<std::string> args(const std::string& script) const {
    return {PELNOR_EXE, "--headless", "--data-dir", dataDir_.string(), "--script", script};
  }

  // Runs pelnor to its end with stdin from /dev/null.
  Outcome run(const std::vector<std::string>& argv) {
    // Output goes to files and not pipes: nobody reads while the child runs, and a full pipe would
    // block it for good.
    fs::path out = dir_ / "stdout", err = dir_ / "stderr";
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&fa, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    Outcome r;
    pid_t pid = spawn(argv, &fa);
    // Released before the early return, so a failed start does not leak it.
    posix_spawn_file_actions_destroy(&fa);
    if (pid < 0) return r;
    r.status = waitStatus(pid);
    r.out = slurp(out);
    r.err = slurp(err);
    return r;
  }

  Outcome runScript(const std::string& text) {
    fs::path script = dir_ / "script.txt";
    // The temporary stream closes at the end of this statement, so the whole script is on disk
    // before the child starts.
    std::ofstream(script) << text;
    return run(args(script.string()));
  }

  // pelnor with its standard input and output on pipes held by the test, and its standard error
  // into `err`.
  struct Piped {
    pid_t pid = -1;
    int in = -1;   // what the game reads
    int out = -1;  // what it writes
  };
  static Piped spawnPiped(const std::vector<std::string>& argv, const fs::path& err) {
    Piped p;
    int toChild[2], fromChild[2];
    if (pipe(toChild) != 0) return p;
    if (pipe(fromChild) != 0) {
      close(toChild[0]);
      close(toChild[1]);
      return p;
    }
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, toChild[0], 0);
    posix_spawn_file_actions_adddup2(&fa, fromChild[1], 1);
    posix_spawn_file_actions_addclose(&fa, toChild[1]);
    posix_spawn_file_actions_addclose(&fa, fromChild[0]);
    posix_spawn_file_actions_addopen(&fa, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    p.pid = spawn(argv, &fa);
    posix_spawn_file_actions_destroy(&fa);
    close(toChild[0]);
    close(fromChild[1]);
    p.in = toChild[1];
    p.out = fromChild[0];
    return p;
  }

  // Returns the child's id, or -1 on failure. The first argument must be a path, as posix_spawn
  // does not search PATH. The pointer list borrows the strings of argv and must end in a null
  // pointer.
  static pid_t spawn(const std::vector<std::string>& argv, posix_spawn_file_actions_t* fa) {
    std::vector<char*> cargv;
    for (const auto& a : argv) cargv.push_back(const_cast<char*>(a.c_str()));
    cargv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, cargv[0], fa, nullptr, cargv.data(), environ) != 0) return -1;
    return pid;
  }

  // Reaps the child and folds both ways of ending into one number: its exit status, or 128 plus
  // the signal, so SIGKILL (9) gives 137.
  static int waitStatus(pid_t pid) {
    int st = 0;
    if (waitpid(pid, &st, 0) != pid) return -1;
    return WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
  }

  fs::path dir_, dataDir_;
};

// The manual page is written by hand, so it is held to the help text here: each option and script
// command the help names is an item (".TP" then ".B" or ".BI" and the name) of the page.
TEST_F(DriverTest, HelpAndManualPageListEveryOptionAndCommand) {
  Outcome r = run({PELNOR_EXE, "--help"});
  EXPECT_EQ(r.status, 0);
  std::string man = slurp(fs::path(PELNOR_SOURCE_DIR) / "assets/desktop/pelnor.6");
  ASSERT_FALSE(man.empty());
  auto item = [&man](std::string name) {
    for (size_t at = 0; (at = name.find('-', at)) != std::string::npos; at += 2)
      name.insert(at, "\\");
    for (const char* macro : {".TP\n.B ", ".TP\n.BI "})
      for (const char* after : {"\n", " "})
        if (man.find(macro + name + after) != std::string::npos) return true;
    return false;
  };
  for (const char* name : {"--headless", "--data-dir", "--assets", "--seed", "--script", "--demo",
                           "--help", "tap", "drag", "key", "wait", "shot", "dump", "quit"}) {
    EXPECT_NE(r.out.find(name), std::string::npos) << name;
    EXPECT_TRUE(item(name)) << name << " is not an item of the manual page";
  }
  // Every key a script can name is listed where people look for it.
  std::string readme = slurp(fs::path(PELNOR_SOURCE_DIR) / "README.md");
  for (const char* key :
       {"back", "backspace", "left", "right", "up", "down", "enter", "space", "tab", "f11"}) {
    std::string error;
    EXPECT_TRUE(app::parseScriptLine(std::string("key ") + key, error)) << key << ": " << error;
    EXPECT_NE(readme.find(std::string("`") + key + "`"), std::string::npos) << key;
    EXPECT_TRUE(man.find(std::string(".B ") + key + "\n") != std::string::npos ||
                man.find(std::string(".BR ") + key + " ") != std::string::npos)
        << key << " is not named in the manual page";
  }
}

TEST_F(DriverTest, DumpWritesJsonLinesAndShotWritesAPortraitPng) {
  // The space in the name shows that shot takes the rest of its line as the path.
  fs::path png = dir_ / "first shot.png";
  Outcome r = runScript("# a comment, then a blank line\n\ndump\nwait 0.5\ntap 360 640\nshot " +
                        png.string() + "\ndump\n");
  ASSERT_EQ(r.status, 0) << r.err;

  auto out = lines(r.out);
  ASSERT_FALSE(out.empty());
  int ends = 0;
  for (const auto& l : out) {
    EXPECT_TRUE(JsonCheck::valid(l)) << l;
    ends += isEndLine(l);
  }
  EXPECT_EQ(ends, 2);
  EXPECT_TRUE(isEndLine(out.back()));
  EXPECT_GT(out.size(), 2u) << "the scene dump holds no nodes";

  std::string bytes = slurp(png);
  // A PNG has an 8-byte signature, then the length and type of its first chunk, then width at byte
  // 16 and height at byte 20; 24 bytes cover both.
  ASSERT_GE(bytes.size(), 24u);
  EXPECT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  EXPECT_EQ(bigEndian(bytes, 16), 720u);
  EXPECT_EQ(bigEndian(bytes, 20), 1280u);
  // Compressed in the background, the picture is whole once the run has ended.
  SDL_Surface* whole = IMG_Load(png.string().c_str());
  EXPECT_NE(whole, nullptr) << IMG_GetError();
  SDL_FreeSurface(whole);
}

TEST_F(DriverTest, BadLineStopsTheRunNamingItsNumber) {
  struct Case {
    const char* script;
    int line;
  };
  const Case cases[] = {
      {"tap 1\n", 1},
      {"tap 1 two\n", 1},
      {"dump\nfly 3 4\ndump\n", 2},
      {"# note\n\nwait -1\n", 3},
      {"wait soon\n", 1},
      {"wait nan\n", 1},
      {"drag 0 0 10 10\n", 1},
      {"key home\n", 1},
      {"key YY\n", 1},
      {"key 1\n", 1},
      {"shot\n", 1},
      {"quit now\n", 1},
      // Spaces the trimmer once missed while the word splitter skipped them.
      {"\v\n", 1},
      {"dump\n\f\n", 2},
      {"tap \v\f\n", 1},
      // A coordinate that turns into infinity (or close to it) as a float.
      {"drag 0 0 1e39 10 1\n", 1},
      {"tap 360 -2e6\n", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    Outcome r = runScript(c.script);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("script line " + std::to_string(c.line) + ":"), std::string::npos)
        << r.err;
  }
  // Lines before the bad one were carried out.
  Outcome r = runScript("dump\nbogus\n");
  EXPECT_EQ(r.status, 2);
  EXPECT_TRUE(!lines(r.out).empty() && isEndLine(lines(r.out).back())) << r.out;
}

TEST(ScriptLineTest, KeyNamesTheBackKeyLettersAndArrows) {
  const std::pair<const char*, eng::KeyCode> cases[] = {
      {"key back", eng::KeyCode::Back},   {"key Y", eng::KeyCode::Y},
      {"key y", eng::KeyCode::Y},         {"key left", eng::KeyCode::Left},
      {"key down", eng::KeyCode::Down},   {"key backspace", eng::KeyCode::Backspace},
      {"key enter", eng::KeyCode::Enter}, {"key space", eng::KeyCode::Space},
      {"key tab", eng::KeyCode::Tab},     {"key f11", eng::KeyCode::F11}};
  for (const auto& [line, code] : cases) {
    std::string error;
    auto c = app::parseScriptLine(line, error);
    ASSERT_TRUE(c) << line << ": " << error;
    EXPECT_EQ(c->kind, app::ScriptCommand::Kind::Key) << line;
    EXPECT_EQ(c->key, code) << line;
  }
}

TEST_F(DriverTest, ShotThatCannotBeWrittenWhollyFailsAndLeavesNoFile) {
  fs::path missingDir = dir_ / "no" / "such" / "dir" / "a.png";
  Outcome r = runScript("shot " + missingDir.string() + "\ndump\n");
  // A shot that fails is status 1, apart from the 2 of a line that cannot be understood.
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.err.find("script line 1:"), std::string::npos) << r.err;
  EXPECT_EQ(r.out, "") << "the run went on after the failed shot";
  // A full disk: the device accepts the open and fails the writes.
  if (fs::exists("/dev/full")) {
    r = runScript("shot /dev/full\n");
    EXPECT_EQ(r.status, 1) << r.err;
  }
}

// A player's progress survives the game being killed at any moment: a scripted win of the first
// idiom level is played again and again and killed at random points, and what the store holds
// afterwards opens cleanly and never goes back (the level stays open, coins only grow: no hint is
// bought on the way).
TEST_F(DriverTest, ProgressNeverGoesBackWhenTheGameIsKilledMidPlay) {
  std::string script;
  {
    std::ifstream in(fs::path(PELNOR_SOURCE_DIR) / "tests/gallery/14_xxl_result.script");
    for (std::string line; std::getline(in, line);)
      if (line.rfind("shot", 0) != 0) script += line + "\n";
  }
  // Guards against a missing or emptied script file, with which the kills below would prove
  // nothing.
  ASSERT_NE(script.find("tap"), std::string::npos);
  const fs::path file = dir_ / "win.txt";
  std::ofstream(file) << script;
  auto argv = args(file.string());
  // Inserted right after the executable. The whole run and the killed ones share this list, so
  // they all get the same seed.
  argv.insert(argv.begin() + 1, {"--seed", "1"});

  // One whole run: how long it takes, and that it wins.
  const auto start = std::chrono::steady_clock::now();
  Outcome whole = run(argv);
  const auto span = std::chrono::duration_cast<std::chrono::microseconds>(
      std::chrono::steady_clock::now() - start);
  ASSERT_EQ(whole.status, 0) << whole.err;
  const std::string db = (dataDir_ / "settings.db").string();
  // The fallback is 1, so a 2 can only come from a stored win.
  ASSERT_EQ(eng::openSqliteSettingsStore(db)->getInt("XXL_PASSNUM", 1), 2)
      << "the script no longer wins";
  // The killed runs begin without the progress of the whole one. From then on the folder is kept,
  // so each round builds on what the last one left.
  fs::remove_all(dataDir_);

  const unsigned seed = static_cast<unsigned>(std::random_device{}());
  // Shown on failure, so that the same kill delays can be drawn again.
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 rng(seed);
  // These equal the fallbacks passed to getInt below, so a kill before anything was stored still
  // compares as no loss.
  int level = 1, coins = 50;
  for (int kill = 0; kill < 24; ++kill) {
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = spawn(argv, &fa);
    posix_spawn_file_actions_destroy(&fa);
    ASSERT_GT(pid, 0);
    // Waits from 0 up to the length of the whole run, both included, so the kill can fall in
    // start-up, in play or near the end. The added 1 also keeps the divisor from being zero.
    std::this_thread::sleep_for(std::chrono::microseconds(rng() % (span.count() + 1)));
    ::kill(pid, SIGKILL);
    // Waits until the child is really gone, so that the store is not opened while it may still be
    // writing.
    waitStatus(pid);

    // Captures only what opening the store prints; a store left intact by the kill must open
    // without a word.
    testing::internal::CaptureStderr();
    auto store = eng::openSqliteSettingsStore(db);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "") << "after kill " << kill;
    const int nowLevel = store->getInt("XXL_PASSNUM", 1), nowCoins = store->getInt("All_Score", 50);
    EXPECT_GE(nowLevel, level) << "after kill " << kill;
    EXPECT_GE(nowCoins, coins) << "after kill " << kill;
    // Each round becomes the floor for the next, so a loss is caught against the latest state and
    // not just the first.
    level = nowLevel;
    coins = nowCoins;
  }
  for (const auto& e : fs::directory_iterator(dataDir_))
    EXPECT_EQ(e.path().string().find(".corrupt-"), std::string::npos) << e.path();
}

// Each way a desktop session is told to stop (kill, Ctrl-C, the terminal closed) ends the run
// through the normal exit, so the crossword in progress keeps its letters.
TEST_F(DriverTest, EveryStopSignalSavesTheCrosswordInProgress) {
  std::string script;
  {
    std::ifstream in(fs::path(PELNOR_SOURCE_DIR) / "tests/gallery/38_tz_half_filled.script");
    for (std::string line; std::getline(in, line);)
      if (line.rfind("shot", 0) != 0 && line.rfind("#", 0) != 0) script += line + "\n";
  }
  ASSERT_NE(script.find("tap"), std::string::npos);
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(strsignal(sig));
    fs::remove_all(dataDir_);
    auto argv = args("-");
    argv.insert(argv.begin() + 1, {"--seed", "1"});
    const Piped child = spawnPiped(argv, "/dev/null");
    ASSERT_GT(child.pid, 0);
    const std::string input = script + "dump\n";
    ASSERT_EQ(write(child.in, input.data(), input.size()), static_cast<ssize_t>(input.size()));
    // The dump's last line says every command before it has been carried out.
    std::string got;
    char buf[4096];
    for (ssize_t n;
         got.find("\"end\"") == std::string::npos && (n = read(child.out, buf, sizeof buf)) > 0;)
      got.append(buf, static_cast<size_t>(n));
    ::kill(child.pid, sig);
    EXPECT_EQ(waitStatus(child.pid), 0);
    close(child.in);
    close(child.out);
    auto store = eng::openSqliteSettingsStore((dataDir_ / "settings.db").string());
    EXPECT_NE(store->getString("PlayData1", ""), "");
  }
}

// A data directory without a writable "files/" still plays what it holds: the content's working
// copies go to a temporary directory of the run (one line), and a read-only directory plays its
// stored progress with one line saying it cannot be saved.
TEST_F(DriverTest, ADataDirectoryWithoutWritableFilesStillPlays) {
  // Open the idiom match chapters (which copy its database) and the verse ones.
  const std::string script =
      "wait 2.5\ntap 360 520\nwait 1\nkey back\nwait 1\ntap 360 420\nwait 1\n";
  {
    auto store = eng::openSqliteSettingsStore((dataDir_ / "settings.db").string());
    store->setInt("XXL_PASSNUM", 30);
    store->flush();
  }
  std::ofstream(dataDir_ / "files") << "in the way";
  Outcome blocked = runScript(script + "dump\n");
  EXPECT_EQ(blocked.status, 0) << blocked.err;
  EXPECT_EQ(std::count(blocked.err.begin(), blocked.err.end(), '\n'), 1) << blocked.err;
  EXPECT_NE(blocked.err.find("working copies go to"), std::string::npos) << blocked.err;
  EXPECT_NE(blocked.out.find("SelectPassLayer"), std::string::npos);
  fs::remove(dataDir_ / "files");

  // Root writes into any directory: the game is run as nobody then.
  std::vector<std::string> argv = args((dir_ / "script.txt").string());
  if (geteuid() == 0) {
    const passwd* nobody = getpwnam("nobody");
    if (!nobody || !fs::exists("/usr/bin/setpriv")) GTEST_SKIP() << "no user to run as";
    fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
    for (const fs::path& p : {dataDir_, dataDir_ / "settings.db"})
      ASSERT_EQ(chown(p.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    argv.insert(argv.begin(), {"/usr/bin/setpriv", "--reuid=" + std::to_string(nobody->pw_uid),
                               "--regid=" + std::to_string(nobody->pw_gid), "--clear-groups"});
  }
  std::ofstream(dir_ / "script.txt") << script << "dump\n";
  fs::permissions(dataDir_,
                  fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  Outcome readOnly = run(argv);
  fs::permissions(dataDir_, fs::perms::owner_write, fs::perm_options::add);
  EXPECT_EQ(readOnly.status, 0) << readOnly.err;
  EXPECT_EQ(std::count(readOnly.err.begin(), readOnly.err.end(), '\n'), 1) << readOnly.err;
  EXPECT_NE(readOnly.err.find("cannot be saved"), std::string::npos) << readOnly.err;
  EXPECT_NE(readOnly.out.find("SelectPassLayer"), std::string::npos);
  EXPECT_EQ(
      eng::openSqliteSettingsStore((dataDir_ / "settings.db").string())->getInt("XXL_PASSNUM"), 30);
}

TEST_F(DriverTest, QuitEndsTheRunAtOnce) {
  // The lines after quit would betray themselves: the dump by its output, the bad word by status
  // 2.
  Outcome r = runScript("wait 0.1\nquit\ndump\nbogus\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
}

// With "--script -" every command is answered before the next one is written.
TEST_F(DriverTest, StandardInputIsDrivenLineByLine) {
  const Piped child = spawnPiped(args("-"), dir_ / "stderr");
  ASSERT_GT(child.pid, 0);

  std::string pending;
  // Reads until a dump's end line arrives; false on end of output or a 60 s silence.
  auto readDump = [&](std::vector<std::string>& got) {
    for (;;) {
      size_t nl;
      while ((nl = pending.find('\n')) != std::string::npos) {
        got.push_back(pending.substr(0, nl));
        pending.erase(0, nl + 1);
        if (isEndLine(got.back())) return true;
      }
      pollfd p{child.out, POLLIN, 0};
      if (poll(&p, 1, 60000) <= 0) return false;
      char buf[4096];
      ssize_t n = read(child.out, buf, sizeof buf);
      if (n <= 0) return false;
      pending.append(buf, static_cast<size_t>(n));
    }
  };
  auto send = [&](const std::string& s) {
    return write(child.in, s.data(), s.size()) == static_cast<ssize_t>(s.size());
  };

  std::vector<std::string> first, second;
  ASSERT_TRUE(send("dump\n"));
  ASSERT_TRUE(readDump(first));
  ASSERT_TRUE(send("wait 0.2\ntap 100 100\ndump\n"));
  ASSERT_TRUE(readDump(second));
  EXPECT_GT(first.size(), 1u);
  EXPECT_GT(second.size(), 1u);
  ASSERT_TRUE(send("quit\n"));
  close(child.in);
  EXPECT_EQ(waitStatus(child.pid), 0);
  close(child.out);
}

// The start menu's music button flips the stored sound switch; a second run can only flip it back
// when it started from what the first run stored.
TEST_F(DriverTest, ProgressLivesInTheDataDirAcrossRuns) {
  const std::string tapMusic = "wait 1\ntap 660 500\nwait 0.2\n";
  const fs::path db = dataDir_ / "settings.db";

  Outcome first = runScript(tapMusic);
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_TRUE(fs::is_directory(dataDir_ / "files"));
  ASSERT_TRUE(fs::is_regular_file(db));
  // The fallback is the opposite of the expected value here and in the second check, so a switch
  // that was never stored fails both.
  EXPECT_FALSE(eng::openSqliteSettingsStore(db.string())->getBool("AUDIO", true));

  Outcome second = runScript(tapMusic);
  ASSERT_EQ(second.status, 0) << second.err;
  EXPECT_TRUE(eng::openSqliteSettingsStore(db.string())->getBool("AUDIO", false));
}

TEST_F(DriverTest, DemoButtonMovesThePictureAndRowsAnswerTaps) {
  // Finds the dump line of one node by class and tag, or gives an empty string. The comma after
  // the tag keeps 1 from matching 10.
  auto entry = [](const std::string& dump, const std::string& cls, int tag) {
    for (const auto& l : lines(dump))
      if (l.find("\"class\":\"" + cls + "\"") != std::string::npos &&
          l.find("\"tag\":" + std::to_string(tag) + ",") != std::string::npos)
        return l;
    return std::string();
  };
  // Skips the key, its two quotes and the colon, then atof reads up to the first character that is
  // no number. A missing key, or the empty line of a missing node, gives -1, which none of the
  // checks accept.
  auto number = [](const std::string& line, const std::string& key) {
    size_t at = line.find("\"" + key + "\":");
    return at == std::string::npos ? -1.0 : std::atof(line.c_str() + at + key.size() + 3);
  };
  fs::path script = dir_ / "demo.txt";
  // Picture (tag 1), button (tag 3), status label (tag 5); the table's second row is at y 440.
  std::ofstream(script) << "wait 0.2\ndump\ntap 360 780\nwait 1\ntap 300 440\nwait 0.2\ndump\n";
  auto argv = args(script.string());
  argv.push_back("--demo");
  Outcome r = run(argv);
  ASSERT_EQ(r.status, 0) << r.err;
  // Only a tree whose art was built has the pictures to look for.
  if (fs::exists(fs::path(PELNOR_ASSET_DIR) / "myLogo.png")) {
    EXPECT_EQ(r.err.find("missing picture"), std::string::npos) << r.err;
  }

  // Splits the output at the first end line; the 12 below is that line's length. Unlike
  // isEndLine(), this needs the exact spacing.
  size_t split = r.out.find("{\"end\":true}");
  ASSERT_NE(split, std::string::npos);
  std::string before = r.out.substr(0, split), after = r.out.substr(split + 12);
  double x0 = number(entry(before, "Sprite", 1), "x"), x1 = number(entry(after, "Sprite", 1), "x");
  EXPECT_NEAR(x0, 216, 1);
  EXPECT_NEAR(x1, 504, 1);
  EXPECT_NE(entry(after, "Label", 5).find("画龙点睛"), std::string::npos) << after;
}

// Whatever the start menu asks for, a tree that is not there is one line, naming the folder and
// what to do; the built tree next to the executable is found without --assets and lacks nothing.
TEST_F(DriverTest, AnUnbuiltAssetTreeIsOneLine) {
  fs::path empty = dir_ / "empty-tree";
  fs::create_directories(empty);
  // One folder exists but is empty, the other does not exist; both must lead to the same single
  // line.
  for (const fs::path& tree : {empty, dir_ / "no-tree"}) {
    SCOPED_TRACE(tree.string());
    auto argv = args((dir_ / "script.txt").string());
    std::ofstream(dir_ / "script.txt") << "wait 2.5\ntap 360 520\nwait 1\n";
    argv.insert(argv.end(), {"--assets", tree.string()});
    Outcome r = run(argv);
    ASSERT_EQ(r.status, 0) << r.err;
    auto err = lines(r.err);
    ASSERT_EQ(err.size(), 1u) << r.err;
    EXPECT_NE(err[0].find(tree.string()), std::string::npos) << err[0];
    EXPECT_NE(err[0].find("--assets"), std::string::npos) << err[0];
  }
  // Building the game builds its assets, so the default tree is always there by now.
  ASSERT_TRUE(fs::exists(fs::path(PELNOR_ASSET_DIR) / "asset-tree.stamp"));
  Outcome r = runScript("wait 2.5\ntap 360 520\nwait 1\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
}

TEST_F(DriverTest, UsageErrorsExitWithStatusTwo) {
  // The first entry names its type because the loop deduces the element type from it; bare braces
  // would give none.
  for (std::vector<std::string> argv :
       {std::vector<std::string>{PELNOR_EXE, "--headless"},
        {PELNOR_EXE, "--seed", "soon", "--headless", "--script", "-"},
        {PELNOR_EXE, "--no-such-option"},
        {PELNOR_EXE, "--headless", "--script", "/nonexistent/x"},
        {PELNOR_EXE, "--headless", "--script", dir_.string()},
        {PELNOR_EXE, "--seed", "99999999999999999999999", "--headless", "--script", "-"}}) {
    Outcome r = run(argv);
    // Prints the first argument to tell the cases apart; every list here has one after the
    // executable.
    EXPECT_EQ(r.status, 2) << argv[1] << ": " << r.err;
    EXPECT_FALSE(r.err.empty());
  }
}

}  // namespace
