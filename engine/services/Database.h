// A database file read with SQL: one SELECT at a time, its rows handed back by value.
#pragma once
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace eng {

class Database {
 public:
  using Row = std::vector<std::string>;  // every column's text; NULL as empty
  using Param = std::variant<long long, std::string>;
  virtual ~Database() = default;
  // The rows of `sql` with `params` bound to its ?s in order, in the order the database returns
  // them. An error gives no rows and one line on stderr.
  virtual std::vector<Row> select(const std::string& sql, const std::vector<Param>& params) = 0;
};

// Opens (or creates) an SQLite file; read-only opens an existing file and never writes to it.
// `rc` receives SQLite's result code; null when it failed.
std::unique_ptr<Database> openSqliteDatabase(const std::string& path, int* rc = nullptr,
                                             bool readOnly = false);

}  // namespace eng
