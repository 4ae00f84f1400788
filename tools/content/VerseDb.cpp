// Builds the verse database "sccg" from poem_tb.tsv, sckp_tb.tsv and poems_tb.tsv.
#include <cstdio>
#include <set>

#include "Builders.h"
#include "Checks.h"
#include "SqliteOut.h"
#include "Tsv.h"

namespace content {

namespace {

// A verse is lines joined by "|", each of whole 3-byte characters.
bool goodVerse(const std::string& content) {
  if (content.empty()) return false;
  size_t p = 0;
  for (;;) {
    const size_t bar = content.find('|', p);
    const std::string line = content.substr(p, bar == std::string::npos ? bar : bar - p);
    if (!allThreeByteChars(line)) return false;
    if (bar == std::string::npos) return true;
    p = bar + 1;
  }
}

bool required(const TsvFile& f, const TsvRow& r, const std::vector<std::string>& cols) {
  for (const std::string& c : cols)
    if (r[c].empty()) {
      reportBadRow(f.path, r.line, "empty " + c);
      return false;
    }
  return true;
}

}  // namespace

int buildVerseDb(const std::string& poemTb, const std::string& sckpTb, const std::string& poemsTb,
                 const std::string& out) {
  const std::vector<std::string> poemCols = {"title",        "author",  "t_no",         "content",
                                             "content_more", "explain", "explain_more", "review"};
  const std::vector<std::string> sckpCols = {"title", "book_index", "content", "explain"};
  const std::vector<std::string> poemsCols = {"title", "author", "content_more", "explain_more",
                                              "review"};
  auto poem = readTsv(poemTb, poemCols);
  auto sckp = readTsv(sckpTb, sckpCols);
  auto poems = readTsv(poemsTb, poemsCols);
  if (!poem || !sckp || !poems) return 1;

  SqliteOut db(out);
  db.exec(
      "CREATE TABLE poem_tb (title TEXT, author TEXT, t_no INTEGER, content TEXT, content_more "
      "TEXT, explain TEXT, explain_more TEXT, review TEXT);"
      "CREATE TABLE sckp_tb (title TEXT, book_index INTEGER, content TEXT, explain TEXT);"
      "CREATE TABLE poems_tb (title TEXT, author TEXT, content_more TEXT, explain_more TEXT, "
      "review TEXT);"
      // One poems_tb row per title, so the chapter join never doubles a verse.
      "CREATE UNIQUE INDEX poems_tb_title ON poems_tb(title);");

  for (const TsvRow& r : poem->rows) {
    if (!required(*poem, r, {"title", "author", "t_no", "content"})) continue;
    if (!parseNumber(r["t_no"])) {
      reportBadRow(poem->path, r.line, "t_no is not a number");
      continue;
    }
    if (!goodVerse(r["content"])) {
      reportBadRow(poem->path, r.line, "content is not lines of whole Chinese characters");
      continue;
    }
    std::vector<std::string> cells;
    for (const std::string& c : poemCols) cells.push_back(r[c]);
    db.insert("INSERT INTO poem_tb VALUES (?,?,?,?,?,?,?,?)", cells,
              {false, false, true, false, false, false, false, false});
  }

  std::set<std::string> titles;
  for (const TsvRow& r : poems->rows) {
    if (!required(*poems, r, {"title", "author"})) continue;
    if (!titles.insert(r["title"]).second) {
      reportBadRow(poems->path, r.line, "title \"" + r["title"] + "\" appears twice");
      continue;
    }
    std::vector<std::string> cells;
    for (const std::string& c : poemsCols) cells.push_back(r[c]);
    db.insert("INSERT INTO poems_tb VALUES (?,?,?,?,?)", cells);
  }

  for (const TsvRow& r : sckp->rows) {
    if (!required(*sckp, r, {"title", "book_index", "content"})) continue;
    if (!parseNumber(r["book_index"])) {
      reportBadRow(sckp->path, r.line, "book_index is not a number");
      continue;
    }
    if (!goodVerse(r["content"])) {
      reportBadRow(sckp->path, r.line, "content is not lines of whole Chinese characters");
      continue;
    }
    if (!titles.count(r["title"]))
      std::fprintf(stderr, "%s:%d: no poems_tb row titled \"%s\"; the verse will not show\n",
                   sckp->path.c_str(), r.line, r["title"].c_str());
    std::vector<std::string> cells;
    for (const std::string& c : sckpCols) cells.push_back(r[c]);
    db.insert("INSERT INTO sckp_tb VALUES (?,?,?,?)", cells, {false, true, false, false});
  }
  return db.finish() ? 0 : 1;
}

}  // namespace content
