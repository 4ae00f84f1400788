// The SQLite settings store: defaults, reopening, flush visibility, a writer killed at random
// moments, and files that are not usable settings databases.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <thread>

#include "engine/services/SettingsStore.h"
#include "tests/support/KillShim.h"

namespace {

namespace fs = std::filesystem;

void writeBytes(const std::string& path, const std::string& bytes) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

int openDescriptors() {
  return static_cast<int>(std::distance(fs::directory_iterator("/proc/self/fd"), {}));
}

class SettingsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "pelnor-settings-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    path_ = (dir_ / "save" / "settings.db").string();  // "save" does not exist yet
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  void writeFile(const std::string& bytes) { writeBytes(path_, bytes); }
  static std::string readFile(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  fs::path dir_;
  std::string path_;
};

TEST_F(SettingsStoreTest, FreshStoreAnswersDefaultsAndWrongTypesGiveDefaults) {
  auto s = eng::openSqliteSettingsStore(path_);
  EXPECT_TRUE(fs::exists(path_)) << "parent directory created and the file made";
  EXPECT_EQ(s->getInt("All_Score", 50), 50);
  EXPECT_TRUE(s->getBool("AUDIO", true));
  EXPECT_EQ(s->getString("PlayData1", "none"), "none");
  s->setInt("n", 7);
  EXPECT_EQ(s->getInt("n"), 7) << "reads see unflushed writes";
  EXPECT_EQ(s->getString("n", "d"), "d");
  EXPECT_FALSE(s->getBool("n", false));
}

TEST_F(SettingsStoreTest, ValuesSurviveReopenWithTheirTypes) {
  const std::string text = "十，二|3 \"quoted\"\n';DROP TABLE settings;--";
  {
    auto s = eng::openSqliteSettingsStore(path_);
    s->setBool("b", true);
    s->setInt("min", INT_MIN);
    s->setInt("max", INT_MAX);
    s->setString("s", text);
    s->setString("empty", "");
    s->setInt("retyped", 1);
    s->flush();
    s->setString("retyped", "now a string");
    s->setInt("min", -1);  // overwrite of a flushed key
    s->flush();
  }
  auto s = eng::openSqliteSettingsStore(path_);
  EXPECT_TRUE(s->getBool("b", false));
  EXPECT_EQ(s->getInt("min"), -1);
  EXPECT_EQ(s->getInt("max"), INT_MAX);
  EXPECT_EQ(s->getString("s"), text);
  EXPECT_EQ(s->getString("empty", "default"), "");
  EXPECT_EQ(s->getString("retyped"), "now a string");
  EXPECT_EQ(s->getInt("retyped", -5), -5);
  // Each key answers the type it was last stored with, after a reopen as before it.
  const std::pair<const char*, eng::SettingType> types[] = {{"b", eng::SettingType::Bool},
                                                            {"max", eng::SettingType::Int},
                                                            {"empty", eng::SettingType::String},
                                                            {"retyped", eng::SettingType::String},
                                                            {"never", eng::SettingType::None}};
  for (const auto& [key, type] : types) {
    EXPECT_EQ(s->typeOf(key), type) << key;
    EXPECT_EQ(s->has(key), type != eng::SettingType::None) << key;
  }
}

TEST_F(SettingsStoreTest, WritesReachTheFileOnlyWhenFlushed) {
  auto writer = eng::openSqliteSettingsStore(path_);
  writer->setInt("XXL_PASSNUM", 12);
  EXPECT_EQ(eng::openSqliteSettingsStore(path_)->getInt("XXL_PASSNUM", 1), 1);
  writer->flush();
  EXPECT_EQ(eng::openSqliteSettingsStore(path_)->getInt("XXL_PASSNUM", 1), 12);
  writer->setInt("XXL_PASSNUM", 13);
  writer.reset();  // closed without a flush: the last write is not on disk
  EXPECT_EQ(eng::openSqliteSettingsStore(path_)->getInt("XXL_PASSNUM", 1), 12);
}

// A child writes every key of a round and flushes, round after round, and is killed at random
// moments. It reports each round whose flush returned; each reopen must show one whole round, no
// older than the last one reported (a finished flush is durable) nor the one seen before.
// Written aside, a flush returns before the disk is synced: the wait, or the store's end, brings
// it there, several flushes in one go, and what is read meanwhile is what was written.
TEST_F(SettingsStoreTest, WritesAsideReachTheFileByTheWaitOrTheEnd) {
  {
    auto aside = eng::openSqliteSettingsStore(path_, true);
    for (int v = 1; v <= 20; ++v) {
      aside->setInt("XXL_PASSNUM", v);
      aside->setString("PlayData3", std::string(size_t(v), 'a'));
      aside->flush();
      EXPECT_EQ(aside->getInt("XXL_PASSNUM"), v);
    }
    aside->waitUntilDurable();
    EXPECT_EQ(eng::openSqliteSettingsStore(path_)->getInt("XXL_PASSNUM"), 20);
    aside->setBool("AUDIO", false);
    aside->flush();
    aside->setInt("All_Score", 7);  // never flushed: lost, as in any store
  }
  auto s = eng::openSqliteSettingsStore(path_);
  EXPECT_FALSE(s->getBool("AUDIO", true));
  EXPECT_EQ(s->getString("PlayData3"), std::string(20, 'a'));
  EXPECT_EQ(s->getInt("All_Score", -1), -1);
}

TEST_F(SettingsStoreTest, KilledWriterLeavesTheLastCompleteFlush) {
  constexpr int kKeys = 24, kKills = 40;
  const unsigned seed = static_cast<unsigned>(std::random_device{}());
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 rng(seed);
  int lastRound = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(report[0]);
      auto s = eng::openSqliteSettingsStore(path_);
      for (int round = s->getInt("round") + 1;; ++round) {
        for (int k = 0; k < kKeys; ++k) s->setInt("k" + std::to_string(k), round);
        s->setString("text", std::string(static_cast<size_t>(round % 50) * 40, 'x'));
        s->setInt("round", round);
        s->flush();
        if (write(report[1], &round, sizeof round) != sizeof round) _exit(1);
      }
    }
    close(report[1]);
    // Wait for one finished flush, however slow the disk, then kill at a random moment after.
    int reported = 0;
    ASSERT_EQ(read(report[0], &reported, sizeof reported), static_cast<ssize_t>(sizeof reported));
    std::this_thread::sleep_for(std::chrono::microseconds(rng() % 20000));
    ASSERT_EQ(::kill(pid, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    for (int r; read(report[0], &r, sizeof r) == static_cast<ssize_t>(sizeof r);) reported = r;
    close(report[0]);

    auto s = eng::openSqliteSettingsStore(path_);
    int round = s->getInt("round");
    EXPECT_GE(round, lastRound) << "after kill " << kill;
    EXPECT_GE(round, reported) << "a finished flush was lost, kill " << kill;
    for (int k = 0; k < kKeys; ++k)
      ASSERT_EQ(s->getInt("k" + std::to_string(k)), round) << "key " << k << " after kill " << kill;
    ASSERT_EQ(s->getString("text").size(), static_cast<size_t>(round % 50) * 40);
    lastRound = round;
  }
  for (const auto& e : fs::directory_iterator(fs::path(path_).parent_path()))
    EXPECT_EQ(e.path().string().find(".corrupt-"), std::string::npos)
        << "a good file was moved aside";
}

TEST_F(SettingsStoreTest, UnusableFilesAreMovedAsideAndDefaultsApply) {
  struct Case {
    const char* what;
    std::function<void(const std::string& path)> make;
  };
  const Case cases[] = {
      {"garbage bytes",
       [](const std::string& p) { writeBytes(p, std::string(5000, '\x5a') + "not a database"); }},
      {"an SQLite header with garbage after it",
       [](const std::string& p) {
         writeBytes(p, std::string("SQLite format 3\0", 16) + std::string(4080, '\x7f'));
       }},
      {"a database with a different settings table",
       [](const std::string& p) {
         fs::create_directories(fs::path(p).parent_path());
         sqlite3* db = nullptr;
         sqlite3_open(p.c_str(), &db);
         sqlite3_exec(db, "CREATE TABLE settings(name TEXT); INSERT INTO settings VALUES('x');",
                      nullptr, nullptr, nullptr);
         sqlite3_close(db);
       }},
      {"a settings database with a damaged page",
       [](const std::string& p) {
         fs::create_directories(fs::path(p).parent_path());
         sqlite3* db = nullptr;
         sqlite3_open(p.c_str(), &db);
         sqlite3_exec(db,
                      "PRAGMA page_size=1024; CREATE TABLE settings(key TEXT PRIMARY KEY NOT "
                      "NULL, type TEXT NOT NULL, value);"
                      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<400)"
                      " INSERT INTO settings SELECT 'key' || i, 'i', i FROM n;",
                      nullptr, nullptr, nullptr);
         sqlite3_close(db);
         // Leave the header and the schema page, spoil what the integrity check reads after.
         std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
         f.seekp(3 * 1024);
         f << std::string(2048, '\x7f');
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::error_code ec;
    fs::remove_all(fs::path(path_).parent_path(), ec);
    c.make(path_);
    const std::string original = readFile(path_);
    const int fdsBefore = openDescriptors();
    ::testing::internal::CaptureStderr();
    auto s = eng::openSqliteSettingsStore(path_);
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(path_ + ".corrupt-1"), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_EQ(readFile(path_ + ".corrupt-1"), original) << "the bad file is kept, unchanged";
    EXPECT_EQ(s->getInt("All_Score", 50), 50);
    s->setInt("All_Score", 70);
    s->flush();
    s.reset();
    // The connection that met the bad file is gone with its descriptor, not leaked.
    EXPECT_EQ(openDescriptors(), fdsBefore);
    EXPECT_EQ(eng::openSqliteSettingsStore(path_)->getInt("All_Score", 50), 70);
  }
  // A second bad file does not overwrite the first one moved aside.
  writeFile("junk junk junk junk junk junk junk junk junk junk junk junk junk junk junk junk");
  ::testing::internal::CaptureStderr();
  eng::openSqliteSettingsStore(path_);
  ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(fs::exists(path_ + ".corrupt-1"));
  EXPECT_TRUE(fs::exists(path_ + ".corrupt-2"));
}

// Runs `sql` on a settings database made the way this store makes it (or as `schema` says).
void makeDb(
    const std::string& p, const std::string& sql,
    const std::string& schema =
        "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value);") {
  fs::create_directories(fs::path(p).parent_path());
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(p.c_str(), &db), SQLITE_OK);
  char* err = nullptr;
  EXPECT_EQ(sqlite3_exec(db, (schema + sql).c_str(), nullptr, nullptr, &err), SQLITE_OK) << err;
  sqlite3_free(err);
  sqlite3_close(db);
}

int rowsOf(const std::string& p, const std::string& where = "1") {
  sqlite3* db = nullptr;
  sqlite3_open(p.c_str(), &db);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, ("SELECT COUNT(*) FROM settings WHERE " + where).c_str(), -1, &st,
                     nullptr);
  int n = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : -1;
  sqlite3_finalize(st);
  sqlite3_close(db);
  return n;
}

// A value under the bool or integer type code that this store would not have written (a number
// past 32 bits, a real, NULL, a blob, text, a bool of 2) is neither cut nor guessed: it reads as
// its own text, for the key's reader to repair with a line naming it, and stays in the file.
TEST_F(SettingsStoreTest, NumbersThatAreNotWhatTheirTypeSaysReadAsTheirText) {
  makeDb(path_,
         "INSERT INTO settings VALUES('big', 'i', 4294967446), ('low', 'i', -4294967296),"
         "('real', 'i', 3.7), ('null', 'i', NULL), ('blob', 'i', x'0102'), ('text', 'i', '12'),"
         "('two', 'b', 2), ('int', 'i', -150), ('yes', 'b', 1), ('no', 'b', 0);");
  auto s = eng::openSqliteSettingsStore(path_);
  const std::pair<const char*, const char*> asText[] = {
      {"big", "4294967446"},         {"low", "-4294967296"}, {"real", "3.7"}, {"null", "NULL"},
      {"blob", "a blob of 2 bytes"}, {"text", "12"},         {"two", "2"}};
  for (const auto& [key, text] : asText) {
    EXPECT_EQ(s->typeOf(key), eng::SettingType::String) << key;
    EXPECT_EQ(s->getString(key), text) << key;
    EXPECT_EQ(s->getInt(key, 99), 99) << key;
  }
  EXPECT_EQ(s->getInt("int"), -150);
  EXPECT_TRUE(s->getBool("yes", false));
  EXPECT_FALSE(s->getBool("no", true));
  s->setInt("int", 1);
  s->flush();
  EXPECT_EQ(rowsOf(path_, "key = 'big' AND value = 4294967446"), 1) << "an unread row is kept";
}

// Rows of a type code this store does not know are said once at opening, kept through saves of
// other keys, and replaced only when the game writes that key, with a line.
TEST_F(SettingsStoreTest, RowsOfAnUnknownTypeAreReportedOnceAndKept) {
  makeDb(path_, "INSERT INTO settings VALUES('future', 'f', 1.5), ('later', 'x', 'y');");
  ::testing::internal::CaptureStderr();
  auto s = eng::openSqliteSettingsStore(path_);
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_NE(err.find("2 values of a type this game does not know"), std::string::npos) << err;
  EXPECT_FALSE(s->has("future"));
  s->setInt("All_Score", 60);
  s->flush();
  EXPECT_EQ(rowsOf(path_, "type IN ('f', 'x')"), 2);
  ::testing::internal::CaptureStderr();
  s->setInt("future", 3);
  s->flush();
  s->setInt("future", 4);
  s->flush();
  err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_NE(err.find("future"), std::string::npos) << err;
  EXPECT_EQ(eng::openSqliteSettingsStore(path_)->getInt("future"), 4);
}

// A table made without its key as primary key took a new row at every save (31 -> 151 rows in
// five runs): it is rebuilt once, with one line, keeping the newest value of each key.
TEST_F(SettingsStoreTest, ATableWithoutItsKeyIsRebuiltOnceKeepingTheNewestValues) {
  makeDb(path_,
         "INSERT INTO settings VALUES('All_Score', 'i', 50), ('AUDIO', 'b', 1),"
         "('All_Score', 'i', 70), ('XXL_PASSNUM', 'i', 4), ('All_Score', 'i', 90);",
         "CREATE TABLE settings(key TEXT, type TEXT, value);");
  ::testing::internal::CaptureStderr();
  auto s = eng::openSqliteSettingsStore(path_);
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_NE(err.find("5 rows for 3 keys"), std::string::npos) << err;
  EXPECT_EQ(s->getInt("All_Score"), 90);
  EXPECT_EQ(s->getInt("XXL_PASSNUM"), 4);
  for (int run = 0; run < 5; ++run) {
    s->setInt("All_Score", 100 + run);
    s->setBool("AUDIO", run % 2 == 0);
    s->flush();
    s = eng::openSqliteSettingsStore(path_);
  }
  EXPECT_EQ(rowsOf(path_), 3);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(eng::openSqliteSettingsStore(path_)->getInt("All_Score"), 104);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "rebuilt once, not every opening";
}

// A child makes a fresh store and commits three rounds, and is killed before its 1st, 2nd, ...
// file operation in turn until one run gets through. After every kill the store opens cleanly
// (not moved aside, not refused) and holds exactly a committed round: the last one reported
// finished, or the one being flushed when the kill came.
TEST_F(SettingsStoreTest, KilledAtEveryFileOperationLeavesACommittedState) {
  constexpr int kRounds = 3, kKeys = 10;
  int kills = 0;
  for (int killAt = 1;; ++killAt) {
    ASSERT_LT(killAt, 2000) << "the workload never got through";
    std::error_code ec;
    fs::remove_all(fs::path(path_).parent_path(), ec);
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(report[0]);
      testsupport::killshim::install(killAt);
      auto s = eng::openSqliteSettingsStore(path_);
      for (int round = 1; round <= kRounds; ++round) {
        for (int k = 0; k < kKeys; ++k) s->setInt("k" + std::to_string(k), round);
        s->setString("text", std::string(static_cast<size_t>(round) * 700, 'x'));
        s->setInt("round", round);
        s->flush();
        if (write(report[1], &round, sizeof round) != sizeof round) _exit(3);
      }
      s.reset();
      _exit(0);
    }
    close(report[1]);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    int reported = 0;
    for (int r; read(report[0], &r, sizeof r) == static_cast<ssize_t>(sizeof r);) reported = r;
    close(report[0]);
    const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    if (!killed) {
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "kill point " << killAt;
      EXPECT_EQ(reported, kRounds);
      break;
    }
    ++kills;
    SCOPED_TRACE("killed before file operation " + std::to_string(killAt));
    ::testing::internal::CaptureStderr();
    auto s = eng::openSqliteSettingsStore(path_);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "") << "the store did not open cleanly";
    const int round = s->getInt("round", 0);
    EXPECT_TRUE(round == reported || round == reported + 1) << round << " vs " << reported;
    for (int k = 0; k < kKeys; ++k)
      ASSERT_EQ(s->getInt("k" + std::to_string(k), 0), round) << "key " << k;
    ASSERT_EQ(s->getString("text").size(), static_cast<size_t>(round) * 700);
    if (round == 0) continue;
    // The integrity check the store runs at open passed; say so plainly too.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "ok");
    sqlite3_finalize(st);
    sqlite3_close(db);
  }
  // Every flush is a handful of writes and syncs; well over one kill a flush shows they were met.
  EXPECT_GT(kills, 3 * kRounds);
  std::cerr << "settings kill test: " << kills << " kill points\n";
}

TEST_F(SettingsStoreTest, EmptyFileIsANewStoreNotACorruptOne) {
  writeFile("");
  auto s = eng::openSqliteSettingsStore(path_);
  s->setInt("a", 1);
  s->flush();
  EXPECT_FALSE(fs::exists(path_ + ".corrupt-1"));
  EXPECT_EQ(eng::openSqliteSettingsStore(path_)->getInt("a"), 1);
}

// A file locked by another process (a second copy of the game) is busy, not corrupt: it must not
// be moved aside, and its values must not be lost.
TEST_F(SettingsStoreTest, LockedFileIsLeftInPlace) {
  {
    auto s = eng::openSqliteSettingsStore(path_);
    s->setInt("All_Score", 80);
    s->flush();
  }
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  ::testing::internal::CaptureStderr();
  auto s = eng::openSqliteSettingsStore(path_);
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("will not be saved"), std::string::npos) << err;
  s->setInt("All_Score", 1);
  s->flush();  // nowhere to write: stays in memory
  EXPECT_EQ(s->getInt("All_Score"), 1);
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_FALSE(fs::exists(path_ + ".corrupt-1"));
  EXPECT_EQ(eng::openSqliteSettingsStore(path_)->getInt("All_Score"), 80);
}

}  // namespace
