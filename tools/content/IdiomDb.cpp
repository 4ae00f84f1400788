// Builds the idiom database "xxl" from idioms.tsv and timu.tsv.
#include <cstdio>
#include <set>

#include "Builders.h"
#include "Checks.h"
#include "Notices.h"
#include "SqliteOut.h"
#include "Tsv.h"

namespace content {

// Turns the idiom table and the level table into one SQLite database. Both sources are read before
// the output is opened, so an unreadable one ends the build with 1 and creates nothing. The idiom
// pass must run first because it fills `known`, which the level pass uses to warn about idioms
// without a row. Bad rows are reported and left out without changing the result. Results of single
// database calls are ignored here, since SqliteOut remembers a failure and finish() returns it.
int buildIdiomDb(const std::string& idiomsPath, const std::string& timuPath,
                 const std::string& out) {
  auto idioms = readTsv(idiomsPath, {"chengyu", "pinyin", "meaning", "diangu", "rank"});
  auto timu = readTsv(timuPath, {"passnum", "cylist"});
  if (!idioms || !timu) return 1;

  SqliteOut db(out);
  db.exec(
      "CREATE TABLE timu (passnum INTEGER, cylist TEXT);"
      "CREATE TABLE pre_org_chengyu (chengyu TEXT, pinyin TEXT, diangu TEXT);"
      "CREATE TABLE chengyu_meaning (chengyu TEXT, meaning TEXT);"
      "CREATE TABLE licence (notice TEXT);");
  db.insert("INSERT INTO licence VALUES (?)", {kIdiomDataNotice});

  std::set<std::string> known;
  for (const TsvRow& r : idioms->rows) {
    const std::string& cy = r["chengyu"];
    if (!isIdiom(cy)) {
      reportBadRow(idioms->path, r.line, "\"" + cy + "\" is not four Chinese characters");
      continue;
    }
    // The `break` below leaves only the column loop, so this flag carries the decision to skip the
    // row. Just the first empty column is reported. `rank` must be filled in although no table
    // stores it.
    bool empty = false;
    for (const char* c : {"pinyin", "meaning", "diangu", "rank"}) {
      if (r[c].empty()) {
        reportBadRow(idioms->path, r.line, cy + ": empty " + c);
        empty = true;
        break;
      }
    }
    if (empty) continue;
    // Claimed only after the other checks pass, so a rejected row does not block a later good row
    // for the same idiom. Among good rows the first one wins.
    if (!known.insert(cy).second) {
      reportBadRow(idioms->path, r.line, cy + " appears twice");
      continue;
    }
    db.insert("INSERT INTO pre_org_chengyu VALUES (?,?,?)", {cy, r["pinyin"], r["diangu"]});
    db.insert("INSERT INTO chengyu_meaning VALUES (?,?)", {cy, r["meaning"]});
  }

  std::set<long long> levels;
  for (const TsvRow& r : timu->rows) {
    const auto level = parseNumber(r["passnum"]);
    if (!level || *level < 1) {
      reportBadRow(timu->path, r.line, "passnum is not a level number");
      continue;
    }
    const std::string& list = r["cylist"];
    if (list.empty()) {
      reportBadRow(timu->path, r.line, "empty cylist");
      continue;
    }
    bool good = true;
    // `p` is the start of the current piece. If the first idiom fills bytes 0 to 11, the comma is
    // at 12 and the next piece starts at 13. The last piece has no comma, and npos as the length
    // takes the rest. A trailing comma therefore gives one more, empty piece to check.
    size_t p = 0;
    for (;;) {
      const size_t comma = list.find(',', p);
      const std::string cy = list.substr(p, comma == std::string::npos ? comma : comma - p);
      if (!isIdiom(cy)) {
        reportBadRow(timu->path, r.line, "\"" + cy + "\" is not four Chinese characters");
        good = false;
        break;
      }
      // The level still plays without the idiom's row; only its pinyin and story are missing.
      if (!known.count(cy))
        std::fprintf(stderr, "%s:%d: %s has no row in %s\n", timu->path.c_str(), r.line, cy.c_str(),
                     idioms->path.c_str());
      if (comma == std::string::npos) break;
      p = comma + 1;
    }
    if (!good) continue;
    // Comes after the list check, so a level whose list was rejected leaves its number free for a
    // later row.
    if (!levels.insert(*level).second) {
      reportBadRow(timu->path, r.line, "level " + r["passnum"] + " appears twice");
      continue;
    }
    db.insert("INSERT INTO timu VALUES (?,?)", {r["passnum"], list}, {true, false});
  }
  return db.finish() ? 0 : 1;
}

}  // namespace content
