// The settings store in an SQLite file: values read into memory at open, changed keys written back
// in one transaction per flush, a corrupt file moved aside.
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <system_error>
#include <thread>
#include <variant>
#include <vector>

#include "engine/core/WorkerThreads.h"
#include "engine/services/SettingsStore.h"

namespace eng {

namespace {

namespace fs = std::filesystem;
using Value = SettingValue;

// Type column values; stable, they are in players' files.
constexpr const char* kBool = "b";
constexpr const char* kInt = "i";
constexpr const char* kString = "s";

struct Stmt {
  sqlite3_stmt* s = nullptr;
  ~Stmt() { sqlite3_finalize(s); }
};

enum class OpenResult { Ok, Corrupt, Unavailable };

// Errors that mean the file itself is bad, as opposed to busy or out of memory: only these move a
// player's file aside.
bool meansBadFile(int rc) {
  int primary = rc & 0xFF;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_CANTOPEN ||
         primary == SQLITE_IOERR || primary == SQLITE_FORMAT || primary == SQLITE_SCHEMA;
}

class SqliteSettingsStore : public SettingsStore {
 public:
  explicit SqliteSettingsStore(std::string path) : path_(std::move(path)) {}
  ~SqliteSettingsStore() override {
    stopWriting();
    closeDb();
  }

  // Opens the file, moving a bad one aside once; false leaves a store that lives in memory only.
  bool open() {
    std::error_code ec;
    fs::path parent = fs::path(path_).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);
    std::string why;
    OpenResult r = tryOpen(why);
    if (r == OpenResult::Corrupt && fs::exists(path_, ec)) {
      std::string aside = moveAside();
      std::fprintf(stderr, "settings: %s is unreadable (%s); moved to %s, starting from defaults\n",
                   path_.c_str(), why.c_str(), aside.empty() ? "nowhere" : aside.c_str());
      values_.clear();
      r = aside.empty() ? OpenResult::Unavailable : tryOpen(why);
    }
    if (r != OpenResult::Ok) {
      std::fprintf(stderr,
                   "settings: cannot use %s (%s); this session's changes will not be saved\n",
                   path_.c_str(), why.c_str());
      closeDb();
      return false;
    }
    // Readable but not writable (a read-only file or folder): the game plays on what is stored,
    // and says so once here rather than at every save.
    if (sqlite3_db_readonly(db_, "main") == 1 ||
        (!parent.empty() && ::access(parent.c_str(), W_OK) != 0)) {
      std::fprintf(stderr,
                   "settings: %s is read-only; the game plays, but this session's progress cannot "
                   "be saved\n",
                   path_.c_str());
      failReported_ = true;
      readOnly_ = true;
    }
    return true;
  }

  SettingType typeOf(const std::string& key) const override {
    auto it = values_.find(key);
    return it == values_.end() ? SettingType::None : settingTypeOf(it->second);
  }
  bool getBool(const std::string& key, bool def) const override { return read(key, def); }
  int getInt(const std::string& key, int def) const override { return read(key, def); }
  std::string getString(const std::string& key, const std::string& def) const override {
    return read(key, def);
  }
  void setBool(const std::string& key, bool v) override { write(key, v); }
  void setInt(const std::string& key, int v) override { write(key, v); }
  void setString(const std::string& key, const std::string& v) override { write(key, v); }

  void flush() override {
    if (!db_) return;
    if (!deferred_) {
      if (dirty_.empty()) return;
      if (store(takeDirty())) {
        dirty_.clear();
        failReported_ = readOnly_;
      }
      return;
    }
    std::unique_lock lock(m_);
    for (const auto& key : failed_) dirty_.insert(key);
    failed_.clear();
    if (dirty_.empty()) return;
    jobs_.push_back(takeDirty());
    dirty_.clear();
    if (!writer_.joinable()) writer_ = std::thread([this] { writeQueued(); });
    lock.unlock();
    changed_.notify_all();
  }

  void waitUntilDurable() override {
    std::unique_lock lock(m_);
    changed_.wait(lock, [this] { return jobs_.empty() && !writing_; });
  }

  // Flushes write on a thread of their own from now on.
  void writeAside() { deferred_ = true; }

  // What is still queued is written before the file closes.
  void stopWriting() {
    {
      std::lock_guard lock(m_);
      stop_ = true;
    }
    changed_.notify_all();
    if (writer_.joinable()) writer_.join();
  }

 private:
  using Entries = std::vector<std::pair<std::string, Value>>;

  // The changed keys with their values, said once for a row whose type this game did not know.
  Entries takeDirty() {
    Entries out;
    for (const auto& key : dirty_) {
      if (auto f = foreign_.find(key); f != foreign_.end()) {
        std::fprintf(stderr, "settings: %s, kept with the unknown type code \"%s\", is replaced\n",
                     key.c_str(), f->second.c_str());
        foreign_.erase(f);
      }
      out.emplace_back(key, values_.at(key));
    }
    return out;
  }

  // One transaction; false (said once) leaves the file as it was.
  bool store(const Entries& entries) {
    if (!exec("BEGIN IMMEDIATE")) return failFlush();
    Stmt st;
    if (sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO settings(key, type, value) VALUES(?, ?, ?)",
                           -1, &st.s, nullptr) != SQLITE_OK)
      return failFlush();
    for (const auto& [key, v] : entries) {
      sqlite3_bind_text(st.s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
      if (const bool* b = std::get_if<bool>(&v)) {
        sqlite3_bind_text(st.s, 2, kBool, -1, SQLITE_STATIC);
        sqlite3_bind_int(st.s, 3, *b ? 1 : 0);
      } else if (const int* i = std::get_if<int>(&v)) {
        sqlite3_bind_text(st.s, 2, kInt, -1, SQLITE_STATIC);
        sqlite3_bind_int(st.s, 3, *i);
      } else {
        const auto& s = std::get<std::string>(v);
        sqlite3_bind_text(st.s, 2, kString, -1, SQLITE_STATIC);
        sqlite3_bind_text(st.s, 3, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
      }
      if (sqlite3_step(st.s) != SQLITE_DONE) return failFlush();
      sqlite3_reset(st.s);
    }
    return exec("COMMIT") || failFlush();
  }

  // The writer: queued flushes, all that are waiting in one transaction (the later value of a key
  // wins); keys of a failed one are written again with the next flush.
  void writeQueued() {
    std::unique_lock lock(m_);
    while (true) {
      changed_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
      if (jobs_.empty()) return;  // stopped with nothing left
      std::map<std::string, Value> merged;
      for (auto& job : jobs_)
        for (auto& [key, v] : job) merged[key] = std::move(v);
      jobs_.clear();
      writing_ = true;
      lock.unlock();
      const Entries entries(merged.begin(), merged.end());
      const bool ok = store(entries);
      if (ok) failReported_ = readOnly_;
      lock.lock();
      writing_ = false;
      if (!ok)
        for (const auto& e : entries) failed_.insert(e.first);
      changed_.notify_all();
    }
  }

 private:
  template <class T>
  T read(const std::string& key, const T& def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    if (const T* v = std::get_if<T>(&it->second)) return *v;
    return def;
  }
  template <class T>
  void write(const std::string& key, const T& v) {
    values_[key] = v;
    dirty_.insert(key);
  }

  bool exec(const char* sql) {
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
  }

  // The changes stay in memory and marked, so the next flush tries them again.
  bool failFlush() {
    if (!failReported_)
      std::fprintf(stderr, "settings: cannot save to %s: %s\n", path_.c_str(), sqlite3_errmsg(db_));
    failReported_ = true;
    if (!sqlite3_get_autocommit(db_)) exec("ROLLBACK");
    return false;
  }

  // Errors are met while a statement is still open; the v2 close frees the connection (and its
  // descriptor) once the last statement is finalized instead of refusing and leaking it.
  void closeDb() {
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
  }

  OpenResult fail(int rc, std::string& why) {
    why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    closeDb();
    return meansBadFile(rc) ? OpenResult::Corrupt : OpenResult::Unavailable;
  }

  OpenResult tryOpen(std::string& why) {
    int rc =
        sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return fail(rc, why);
    // Another copy of the game may be flushing: wait for it rather than call its file corrupt.
    sqlite3_busy_timeout(db_, 3000);
    // A rollback journal with full syncs: a process killed at any moment leaves the last
    // completed flush, and the next open rolls a half-written one back.
    const char* setup[] = {"PRAGMA journal_mode=DELETE", "PRAGMA synchronous=FULL",
                           ("CREATE TABLE IF NOT EXISTS settings("
                            "key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)")};
    for (const char* sql : setup) {
      rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
      if (rc != SQLITE_OK) return fail(rc, why);
    }
    {
      Stmt check;
      rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check.s, nullptr);
      if (rc != SQLITE_OK) return fail(rc, why);
      rc = sqlite3_step(check.s);
      if (rc != SQLITE_ROW) return fail(rc, why);
      const auto* res = reinterpret_cast<const char*>(sqlite3_column_text(check.s, 0));
      if (!res || std::string(res) != "ok") {
        why = res ? res : "integrity check failed";
        // The check lists one problem a line; the report stays one line.
        std::replace(why.begin(), why.end(), '\n', ' ');
        closeDb();
        return OpenResult::Corrupt;
      }
    }
    if (!keyIsUnique()) rebuildKeyed();
    Stmt st;
    // A table of that name with other columns fails here and counts as a bad file. In row order,
    // so that of two rows for a key (a table that once lacked its key) the newest wins.
    rc = sqlite3_prepare_v2(db_, "SELECT key, type, value FROM settings ORDER BY rowid", -1, &st.s,
                            nullptr);
    if (rc != SQLITE_OK) return fail(rc == SQLITE_ERROR ? SQLITE_SCHEMA : rc, why);
    std::string firstForeign;
    int foreignRows = 0;
    while ((rc = sqlite3_step(st.s)) == SQLITE_ROW) {
      const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(st.s, 0));
      const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st.s, 1));
      if (!k) continue;
      const std::string type = t ? t : "NULL";
      if (type == kBool || type == kInt) {
        readNumber(k, type == kBool, st.s);
      } else if (type == kString) {
        const auto* s = reinterpret_cast<const char*>(sqlite3_column_text(st.s, 2));
        values_[k] = std::string(s ? s : "", static_cast<size_t>(sqlite3_column_bytes(st.s, 2)));
        foreign_.erase(k);
      } else {
        // Written by something else (a later version, say): left as it is, and said once.
        values_.erase(k);
        foreign_[k] = type;
        if (foreignRows++ == 0) firstForeign = std::string(k) + "\" (type code \"" + type + "\")";
      }
    }
    if (rc != SQLITE_DONE) {
      values_.clear();
      foreign_.clear();
      return fail(rc, why);
    }
    if (foreignRows > 0)
      std::fprintf(stderr,
                   "settings: %s holds %d value%s of a type this game does not know (first: \"%s); "
                   "kept as stored\n",
                   path_.c_str(), foreignRows, foreignRows == 1 ? "" : "s", firstForeign.c_str());
    return OpenResult::Ok;
  }

  // A bool or whole number as this store writes it is taken as such. Anything else under those
  // type codes (a number past 32 bits, a real, a NULL, a blob, text) is kept as its text, so that
  // the reader of the key sees what is stored and can repair it with one line naming it, instead
  // of a value cut or guessed here without a word.
  void readNumber(const char* key, bool isBool, sqlite3_stmt* st) {
    foreign_.erase(key);
    if (sqlite3_column_type(st, 2) == SQLITE_INTEGER) {
      const sqlite3_int64 n = sqlite3_column_int64(st, 2);
      if (isBool && (n == 0 || n == 1)) {
        values_[key] = n == 1;
        return;
      }
      if (!isBool && n >= INT_MIN && n <= INT_MAX) {
        values_[key] = static_cast<int>(n);
        return;
      }
    }
    switch (sqlite3_column_type(st, 2)) {
      case SQLITE_NULL:
        values_[key] = std::string("NULL");
        break;
      case SQLITE_BLOB:
        values_[key] = "a blob of " + std::to_string(sqlite3_column_bytes(st, 2)) + " bytes";
        break;
      default: {
        const auto* s = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
        values_[key] = std::string(s ? s : "", static_cast<size_t>(sqlite3_column_bytes(st, 2)));
      }
    }
  }

  // The table as this store makes it has its key as primary key. One made without (by hand, by
  // another tool) would take a new row at every save, and a read would see any one of them.
  bool keyIsUnique() {
    Stmt st;
    if (sqlite3_prepare_v2(db_, "SELECT name, pk FROM pragma_table_info('settings')", -1, &st.s,
                           nullptr) != SQLITE_OK)
      return true;  // left for the read below to judge
    bool keyed = false, otherKey = false;
    int columns = 0;  // of key, type and value
    while (sqlite3_step(st.s) == SQLITE_ROW) {
      const auto* n = reinterpret_cast<const char*>(sqlite3_column_text(st.s, 0));
      const std::string name = n ? n : "";
      const int pk = sqlite3_column_int(st.s, 1);
      columns += name == "key" || name == "type" || name == "value";
      if (pk == 0) continue;
      if (name == "key" && pk == 1)
        keyed = true;
      else
        otherKey = true;
    }
    // A table without these columns is not a settings table at all: the read below says so.
    return columns < 3 || (keyed && !otherKey);
  }

  // Rebuilds the table with its key, keeping the newest row of each key; one line either way.
  void rebuildKeyed() {
    const int rows = countOf("SELECT COUNT(*) FROM settings");
    const int keysKept = countOf("SELECT COUNT(DISTINCT key) FROM settings WHERE key IS NOT NULL");
    const bool ok =
        exec("BEGIN IMMEDIATE") &&
        exec(
            "CREATE TABLE settings_keyed(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, "
            "value)") &&
        exec(
            "INSERT OR REPLACE INTO settings_keyed(key, type, value) SELECT key, "
            "COALESCE(type, 'NULL'), value FROM settings WHERE key IS NOT NULL ORDER BY rowid") &&
        exec("DROP TABLE settings") && exec("ALTER TABLE settings_keyed RENAME TO settings") &&
        exec("COMMIT");
    if (ok) {
      std::fprintf(stderr,
                   "settings: %s had no key column of its own (%d rows for %d keys); rebuilt "
                   "keeping the newest value of each\n",
                   path_.c_str(), rows, keysKept);
      return;
    }
    std::fprintf(stderr,
                 "settings: %s has no key column of its own (%d rows for %d keys) and cannot be "
                 "rebuilt (%s); the newest value of each key is read\n",
                 path_.c_str(), rows, keysKept, sqlite3_errmsg(db_));
    if (!sqlite3_get_autocommit(db_)) exec("ROLLBACK");
  }

  int countOf(const char* sql) {
    Stmt st;
    if (sqlite3_prepare_v2(db_, sql, -1, &st.s, nullptr) != SQLITE_OK) return 0;
    return sqlite3_step(st.s) == SQLITE_ROW ? sqlite3_column_int(st.s, 0) : 0;
  }

  // Renames the file (and a journal left beside it) to the first free "<name>.corrupt-<n>".
  std::string moveAside() {
    std::error_code ec;
    for (int n = 1; n < 1000; ++n) {
      std::string aside = path_ + ".corrupt-" + std::to_string(n);
      if (fs::exists(aside, ec)) continue;
      fs::rename(path_, aside, ec);
      if (ec) return {};
      for (const char* side : {"-journal", "-wal", "-shm"}) {
        std::error_code e2;
        if (fs::exists(path_ + side, e2)) fs::rename(path_ + side, aside + side, e2);
      }
      return aside;
    }
    return {};
  }

  std::string path_;
  sqlite3* db_ = nullptr;
  std::map<std::string, Value> values_;
  std::set<std::string> dirty_;                 // keys changed since the last completed flush
  std::map<std::string, std::string> foreign_;  // rows of a type code unknown here: key -> code
  bool failReported_ = false;                   // the writer's once a flush writes aside
  bool readOnly_ = false;                       // opened on a file or folder that cannot be written
  // Writing aside: the writer alone uses db_ once it runs; values_ and dirty_ stay this side's.
  bool deferred_ = false;
  std::mutex m_;
  std::condition_variable changed_;  // a flush queued, one written, or stop
  std::deque<Entries> jobs_;
  std::set<std::string> failed_;  // keys a failed write left unsaved
  bool writing_ = false;
  bool stop_ = false;
  std::thread writer_;
};

}  // namespace

std::unique_ptr<SettingsStore> openSqliteSettingsStore(const std::string& path, bool writeAside) {
  auto store = std::make_unique<SqliteSettingsStore>(path);
  store->open();
  // Without threads (a browser build) every flush is written in place.
  if (writeAside && kWorkerThreads) store->writeAside();
  return store;
}

}  // namespace eng
