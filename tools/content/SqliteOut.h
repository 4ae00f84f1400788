// A new SQLite file written under a temporary name and moved into place only when complete.
#pragma once
#include <sqlite3.h>

#include <string>
#include <vector>

namespace content {

class SqliteOut {
 public:
  // Starts a fresh database beside `path`; ok() tells whether that worked.
  explicit SqliteOut(std::string path);
  ~SqliteOut();
  SqliteOut(const SqliteOut&) = delete;
  SqliteOut& operator=(const SqliteOut&) = delete;
  bool ok() const { return db_ != nullptr && !failed_; }
  bool exec(const std::string& sql);
  // Runs an INSERT with text (or, for cells marked as numbers, integer) parameters.
  bool insert(const std::string& sql, const std::vector<std::string>& cells,
              const std::vector<bool>& isNumber = {});
  // Commits and renames into place; false (and the temporary file removed) on any failure.
  bool finish();

 private:
  std::string path_, tmp_;
  sqlite3* db_ = nullptr;
  bool failed_ = false;
};

}  // namespace content
