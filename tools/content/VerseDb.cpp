// Builds the verse database "sccg" from the chapter files (one verse a row, with its chapter).
// Chapter 1 goes to poem_tb; chapters 2 to 4 to sckp_tb (book_index = chapter - 1) with the
// verse's longer texts in poems_tb, joined by title. Rows keep the order of the files and of the
// lines in them, which is the order the game's chapter queries return them.
#include <cstdio>
#include <set>

#include "Builders.h"
#include "Checks.h"
#include "SqliteOut.h"
#include "Tsv.h"

namespace content {

namespace {

// What the verse board can lay out: lines joined by "|", each of whole 3-byte characters, at
// most 9 of them, ending in one of the four marks; at most 8 lines. Empty when it fits.
std::string boardFault(const std::string& content) {
  static const std::string kMarks[] = {"，", "。", "？", "！"};
  if (content.empty()) return "empty content";
  int lines = 0;
  size_t p = 0;
  for (;;) {
    const size_t bar = content.find('|', p);
    const std::string line = content.substr(p, bar == std::string::npos ? bar : bar - p);
    ++lines;
    if (!allThreeByteChars(line)) return "a line is not whole Chinese characters";
    if (line.size() > 9 * 3) return "a line is longer than 9 characters";
    const std::string last = line.substr(line.size() - 3);
    bool marked = false;
    for (const std::string& m : kMarks) marked = marked || last == m;
    if (!marked) return "a line does not end in ，。？！";
    if (bar == std::string::npos) break;
    p = bar + 1;
  }
  return lines > 8 ? "more than 8 lines" : "";
}

}  // namespace

int buildVerseDb(const std::vector<std::string>& chapterFiles, const std::string& out) {
  const std::vector<std::string> cols = {"chapter",      "title",   "author",       "content",
                                         "content_more", "explain", "explain_more", "review"};
  std::vector<TsvFile> files;
  for (const std::string& path : chapterFiles) {
    auto f = readTsv(path, cols);
    if (!f) return 1;
    files.push_back(std::move(*f));
  }

  SqliteOut db(out);
  db.exec(
      "CREATE TABLE poem_tb (title TEXT, author TEXT, t_no INTEGER, content TEXT, content_more "
      "TEXT, explain TEXT, explain_more TEXT, review TEXT);"
      "CREATE TABLE sckp_tb (title TEXT, book_index INTEGER, content TEXT, explain TEXT);"
      "CREATE TABLE poems_tb (title TEXT, author TEXT, content_more TEXT, explain_more TEXT, "
      "review TEXT);"
      // One poems_tb row per title, so the chapter join never doubles a verse.
      "CREATE UNIQUE INDEX poems_tb_title ON poems_tb(title);");

  // Titles are unique over all chapters: the join finds a verse by its title alone.
  std::set<std::string> titles;
  for (const TsvFile& f : files) {
    for (const TsvRow& r : f.rows) {
      bool complete = true;
      for (const char* c : {"chapter", "title", "author", "content"})
        if (complete && r[c].empty()) {
          reportBadRow(f.path, r.line, std::string("empty ") + c);
          complete = false;
        }
      if (!complete) continue;
      const auto chapter = parseNumber(r["chapter"]);
      if (!chapter || *chapter < 1 || *chapter > 4) {
        reportBadRow(f.path, r.line, "chapter is not 1 to 4");
        continue;
      }
      if (const std::string fault = boardFault(r["content"]); !fault.empty()) {
        reportBadRow(f.path, r.line, fault);
        continue;
      }
      if (!titles.insert(r["title"]).second) {
        reportBadRow(f.path, r.line, "title \"" + r["title"] + "\" appears twice");
        continue;
      }
      if (*chapter == 1) {
        db.insert("INSERT INTO poem_tb VALUES (?,?,1,?,?,?,?,?)",
                  {r["title"], r["author"], r["content"], r["content_more"], r["explain"],
                   r["explain_more"], r["review"]});
      } else {
        db.insert("INSERT INTO sckp_tb VALUES (?,?,?,?)",
                  {r["title"], std::to_string(*chapter - 1), r["content"], r["explain"]},
                  {false, true, false, false});
        db.insert("INSERT INTO poems_tb VALUES (?,?,?,?,?)",
                  {r["title"], r["author"], r["content_more"], r["explain_more"], r["review"]});
      }
    }
  }
  return db.finish() ? 0 : 1;
}

}  // namespace content
