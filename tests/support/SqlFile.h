// A database file written from SQL, for tests that hand the game content of their own.
#pragma once
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

namespace testsupport {

inline void writeDatabase(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* err = nullptr;
  const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
  const std::string why = err ? err : "";
  sqlite3_free(err);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << why;
}

}  // namespace testsupport
