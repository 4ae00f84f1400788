// The store is a table settings(key, type, value) with type "i" for integers, "s" for strings.
#include "SettingsStore.h"

#include <sqlite3.h>

namespace xxlplayer {

namespace {

// Reads the value of `key` if it is stored with `type`; false with a reason otherwise.
template <class T, class Read>
std::optional<T> readStored(const std::string& path, const std::string& key, const char* type,
                            const char* typeName, Read read, std::string& error) {
  sqlite3* db = nullptr;
  // Read-only mode without the create flag means a mistyped path ends here as an error instead of
  // leaving a new empty database behind.
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    // SQLite normally hands back a handle even when opening fails, and that handle carries the
    // message, so the text is copied before the close. Only when no handle could be allocated is
    // db null, and closing null does nothing.
    error = "cannot open " + path + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
    sqlite3_close(db);
    return std::nullopt;
  }
  std::optional<T> out;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT type, value FROM settings WHERE key = ?", -1, &st, nullptr) !=
      SQLITE_OK) {
    error = "cannot read " + path + ": " + sqlite3_errmsg(db);
  } else {
    sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
      auto t = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
      if (t && std::string(t) == type)
        out = read(st);
      else
        error = key + " is stored, but not as " + typeName;
    } else if (rc == SQLITE_DONE) {
      error = key + " is not in " + path;
    } else {
      error = "cannot read " + path + ": " + sqlite3_errmsg(db);
    }
  }
  // The statement goes before the connection, because sqlite3_close refuses with SQLITE_BUSY while
  // a statement is still open. After a failed prepare st is null, which finalize accepts.
  sqlite3_finalize(st);
  sqlite3_close(db);
  return out;
}

}  // namespace

std::optional<int> readStoredInt(const std::string& path, const std::string& key,
                                 std::string& error) {
  // The two optionals keep two failures apart. An empty outer one means readStored has already set
  // the error; an empty inner one means the row is marked "i" but its value column holds something
  // else, such as text, and the reason is added below.
  auto v = readStored<std::optional<int>>(
      path, key, "i", "an integer",
      [](sqlite3_stmt* st) -> std::optional<int> {
        if (sqlite3_column_type(st, 1) != SQLITE_INTEGER) return std::nullopt;
        return sqlite3_column_int(st, 1);
      },
      error);
  if (v && !*v) error = key + " is stored, but not as an integer";
  return v ? *v : std::nullopt;
}

std::optional<std::string> readStoredString(const std::string& path, const std::string& key,
                                            std::string& error) {
  return readStored<std::string>(
      path, key, "s", "a string",
      [](sqlite3_stmt* st) {
        // A NULL value column gives a null pointer, which becomes an empty string and not a
        // failure.
        auto text = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        return std::string(text ? text : "");
      },
      error);
}

}  // namespace xxlplayer
