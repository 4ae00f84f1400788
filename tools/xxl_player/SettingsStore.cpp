// The store is a table settings(key, type, value) with type "i" for integers.
#include "SettingsStore.h"

#include <sqlite3.h>

namespace xxlplayer {

std::optional<int> readStoredInt(const std::string& path, const std::string& key,
                                 std::string& error) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    error = "cannot open " + path + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
    sqlite3_close(db);
    return std::nullopt;
  }
  std::optional<int> out;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT type, value FROM settings WHERE key = ?", -1, &st, nullptr) !=
      SQLITE_OK) {
    error = "cannot read " + path + ": " + sqlite3_errmsg(db);
  } else {
    sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
      auto type = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
      if (type && std::string(type) == "i" && sqlite3_column_type(st, 1) == SQLITE_INTEGER)
        out = sqlite3_column_int(st, 1);
      else
        error = key + " is stored, but not as an integer";
    } else if (rc == SQLITE_DONE) {
      error = key + " is not in " + path;
    } else {
      error = "cannot read " + path + ": " + sqlite3_errmsg(db);
    }
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  return out;
}

}  // namespace xxlplayer
