// The settings store in an SQLite file: values read into memory at open, changed keys written back
// in one transaction per flush, a corrupt file moved aside.
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <system_error>
#include <variant>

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
  ~SqliteSettingsStore() override { closeDb(); }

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
    if (dirty_.empty() || !db_) return;
    if (!exec("BEGIN IMMEDIATE")) return failFlush();
    Stmt st;
    if (sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO settings(key, type, value) VALUES(?, ?, ?)",
                           -1, &st.s, nullptr) != SQLITE_OK)
      return failFlush();
    for (const auto& key : dirty_) {
      const Value& v = values_.at(key);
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
    if (!exec("COMMIT")) return failFlush();
    dirty_.clear();
    failReported_ = false;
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
  void failFlush() {
    if (!failReported_)
      std::fprintf(stderr, "settings: cannot save to %s: %s\n", path_.c_str(), sqlite3_errmsg(db_));
    failReported_ = true;
    if (!sqlite3_get_autocommit(db_)) exec("ROLLBACK");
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
    Stmt st;
    // A table of that name with other columns fails here and counts as a bad file.
    rc = sqlite3_prepare_v2(db_, "SELECT key, type, value FROM settings", -1, &st.s, nullptr);
    if (rc != SQLITE_OK) return fail(rc == SQLITE_ERROR ? SQLITE_SCHEMA : rc, why);
    while ((rc = sqlite3_step(st.s)) == SQLITE_ROW) {
      const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(st.s, 0));
      const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st.s, 1));
      if (!k || !t) continue;
      std::string type = t;
      if (type == kBool) {
        values_[k] = sqlite3_column_int(st.s, 2) != 0;
      } else if (type == kInt) {
        values_[k] = sqlite3_column_int(st.s, 2);
      } else if (type == kString) {
        const auto* s = reinterpret_cast<const char*>(sqlite3_column_text(st.s, 2));
        values_[k] = std::string(s ? s : "", static_cast<size_t>(sqlite3_column_bytes(st.s, 2)));
      }
    }
    if (rc != SQLITE_DONE) {
      values_.clear();
      return fail(rc, why);
    }
    return OpenResult::Ok;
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
  std::set<std::string> dirty_;  // keys changed since the last completed flush
  bool failReported_ = false;
};

}  // namespace

std::unique_ptr<SettingsStore> openSqliteSettingsStore(const std::string& path) {
  auto store = std::make_unique<SqliteSettingsStore>(path);
  store->open();
  return store;
}

}  // namespace eng
