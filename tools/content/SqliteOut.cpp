// A new SQLite file written under a temporary name and moved into place only when complete.
#include "SqliteOut.h"

#include <cstdio>
#include <cstdlib>

namespace content {

// Collects all writes in one transaction on a temporary file, which finish() commits and renames
// to the final path. The first failing statement sets `failed_`, after which exec(), insert() and
// finish() do nothing but return false, so callers may check finish() alone. An object destroyed
// before its database is closed by finish() deletes the temporary file. `path_` must stay declared
// before `tmp_`, which is built from it.
SqliteOut::SqliteOut(std::string path) : path_(std::move(path)), tmp_(path_ + ".tmp") {
  std::remove(tmp_.c_str());
  if (sqlite3_open(tmp_.c_str(), &db_) != SQLITE_OK) {
    std::fprintf(stderr, "%s: cannot create: %s\n", tmp_.c_str(),
                 db_ ? sqlite3_errmsg(db_) : "out of memory");
    // SQLite can hand out a handle even when opening fails, and it still has to be closed. Its
    // message is read first, as it belongs to the handle.
    sqlite3_close(db_);
    db_ = nullptr;
    return;
  }
  exec("BEGIN");
}

SqliteOut::~SqliteOut() {
  if (db_) {
    sqlite3_close(db_);
    std::remove(tmp_.c_str());
  }
}

bool SqliteOut::exec(const std::string& sql) {
  if (!ok()) return false;
  char* err = nullptr;
  if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
    std::fprintf(stderr, "%s: %s\n", path_.c_str(), err ? err : "error");
    sqlite3_free(err);
    failed_ = true;
    return false;
  }
  return true;
}

bool SqliteOut::insert(const std::string& sql, const std::vector<std::string>& cells,
                       const std::vector<bool>& isNumber) {
  if (!ok()) return false;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
    std::fprintf(stderr, "%s: %s\n", path_.c_str(), sqlite3_errmsg(db_));
    failed_ = true;
    return false;
  }
  for (size_t i = 0; i < cells.size(); ++i) {
    // SQLite numbers parameters from 1, so cell 0 binds to parameter 1. Cells beyond the end of
    // `isNumber` are bound as text.
    const int idx = static_cast<int>(i) + 1;
    if (i < isNumber.size() && isNumber[i])
      sqlite3_bind_int64(st, idx, std::strtoll(cells[i].c_str(), nullptr, 10));
    else
      sqlite3_bind_text(st, idx, cells[i].data(), static_cast<int>(cells[i].size()),
                        SQLITE_TRANSIENT);
  }
  const bool done = sqlite3_step(st) == SQLITE_DONE;
  if (!done) {
    std::fprintf(stderr, "%s: %s\n", path_.c_str(), sqlite3_errmsg(db_));
    failed_ = true;
  }
  // Needed after a failed step too, because sqlite3_close refuses to close a connection that still
  // has statements.
  sqlite3_finalize(st);
  return done;
}

// When the commit fails the handle stays open, and the destructor then closes it and removes the
// temporary file. After a success `db_` is null, so a second call returns false.
bool SqliteOut::finish() {
  if (!ok() || !exec("COMMIT")) return false;
  sqlite3_close(db_);
  db_ = nullptr;
  if (std::rename(tmp_.c_str(), path_.c_str()) != 0) {
    std::fprintf(stderr, "%s: cannot move the new database into place\n", path_.c_str());
    std::remove(tmp_.c_str());
    return false;
  }
  return true;
}

}  // namespace content
