// Reads the verse tables with the queries the game's verse list uses, in the order they return.
#include "VerseBook.h"

#include <sqlite3.h>

namespace pplplayer {

namespace {
// Loads the verses of each chapter from the database into chapters_, as titles with lines cut into
// single characters. load() runs one query per chapter, splits the content at "|" and passes each
// piece to zi(), which takes 3 bytes per character and drops a shorter remainder.
std::vector<std::string> zi(const std::string& line) {
  std::vector<std::string> out;
  for (size_t i = 0; i + 3 <= line.size(); i += 3) out.push_back(line.substr(i, 3));
  return out;
}
}  // namespace

// The error text must be empty on entry: the chapter loop runs only while it is, and the result is
// read from it.
bool VerseBook::load(const std::string& dbPath, std::string& error) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(dbPath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    error = "cannot open " + dbPath;
    // SQLite can hand back a handle even when opening fails, and it still has to be closed.
    sqlite3_close(db);
    return false;
  }
  chapters_.assign(kChapters, {});
  for (int c = 1; c <= kChapters && error.empty(); ++c) {
    const std::string sql =
        c < 2 ? "select title, content from poem_tb where t_no=1"
              : "select sckp_tb.title, sckp_tb.content from sckp_tb, poems_tb where sckp_tb.title "
                "= poems_tb.title and sckp_tb.book_index = " +
                    std::to_string(c - 1);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
      error = "cannot read the verses of chapter " + std::to_string(c) + ": " + sqlite3_errmsg(db);
      break;
    }
    while (sqlite3_step(st) == SQLITE_ROW) {
      Verse v;
      auto text = [&](int col) {
        auto p = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
        return std::string(p ? p : "");
      };
      v.title = text(0);
      const std::string content = text(1);
      size_t from = 0;
      while (from <= content.size()) {
        size_t bar = content.find('|', from);
        if (bar == std::string::npos) bar = content.size();
        // Empty pieces add no line, so "ab||cd" gives two.
        if (bar > from) v.lines.push_back(zi(content.substr(from, bar - from)));
        from = bar + 1;
      }
      chapters_[static_cast<size_t>(c - 1)].push_back(v);
    }
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return error.empty();
}

}  // namespace pplplayer
