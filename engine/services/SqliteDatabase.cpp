// Database over an SQLite file: statements are prepared per call and values always bound, so a
// value holding a quote is only text.
#include <sqlite3.h>

#include <cstdio>

#include "engine/services/Database.h"

namespace eng {

namespace {

class SqliteDatabase : public Database {
 public:
  explicit SqliteDatabase(sqlite3* db) : db_(db) {}
  // sqlite3_close refuses while a statement is open, so select finalizes its own on each way out.
  ~SqliteDatabase() override { sqlite3_close(db_); }

  std::vector<Row> select(const std::string& sql, const std::vector<Param>& params) override {
    std::vector<Row> rows;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
      std::fprintf(stderr, "content database: %s\n", sqlite3_errmsg(db_));
      sqlite3_finalize(stmt);
      return rows;
    }
    for (size_t i = 0; i < params.size(); ++i) {
      // SQLite numbers parameters from 1: params[0] binds to the first ?.
      const int at = static_cast<int>(i) + 1;
      if (const auto* text = std::get_if<std::string>(&params[i]))
        sqlite3_bind_text(stmt, at, text->data(), static_cast<int>(text->size()), SQLITE_TRANSIENT);
      else
        sqlite3_bind_int64(stmt, at, std::get<long long>(params[i]));
    }
    const int n = sqlite3_column_count(stmt);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      Row row(n);
      for (int c = 0; c < n; ++c) {
        // A null pointer leaves the column as the empty string it was built with. The text is
        // fetched before its byte count, since fetching may convert the value and change its
        // length; a number 42 becomes "42", 2 bytes.
        const unsigned char* t = sqlite3_column_text(stmt, c);
        if (t) row[c].assign(reinterpret_cast<const char*>(t), sqlite3_column_bytes(stmt, c));
      }
      rows.push_back(std::move(row));
    }
    sqlite3_finalize(stmt);
    return rows;
  }

 private:
  sqlite3* db_;
};

}  // namespace

std::unique_ptr<Database> openSqliteDatabase(const std::string& path, int* rc, bool readOnly) {
  sqlite3* db = nullptr;
  const int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  const int result = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
  // Stored before the check, so the caller gets the code on failure too.
  if (rc) *rc = result;
  if (result != SQLITE_OK) {
    std::fprintf(stderr, "content database: cannot open %s: %s\n", path.c_str(),
                 db ? sqlite3_errmsg(db) : "out of memory");
    // A failed open usually still hands back a connection, which has to be closed, but only after
    // its message is printed. If db is null, closing does nothing.
    sqlite3_close(db);
    return nullptr;
  }
  return std::make_unique<SqliteDatabase>(db);
}

}  // namespace eng
