// Checks the Traditional edition against the Simplified one it was converted from: the same files,
// keys, rows and crossword grids; every character of a verse, idiom or title kept in its place;
// no Simplified-only character left; and every character in the font the game draws with.
#include <fontconfig/fontconfig.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <pugixml.hpp>
#include <set>
#include <sstream>

#include "Builders.h"
#include "Traditional.h"
#include "Tsv.h"

namespace content {

namespace {

class Findings {
 public:
  void fail(const std::string& where, const std::string& what) {
    if (++count_ <= 200) std::fprintf(stderr, "%s: %s\n", where.c_str(), what.c_str());
  }
  int count() const { return count_; }

 private:
  int count_ = 0;
};

bool hasChinese(const std::string& s) {
  for (unsigned char c : s)
    if (c >= 0xE3) return true;
  return false;
}

using Plist = std::vector<std::pair<std::string, std::string>>;

std::optional<Plist> readPlist(const std::string& path) {
  pugi::xml_document doc;
  if (!doc.load_file(path.c_str())) return std::nullopt;
  Plist out;
  std::string key;
  for (pugi::xml_node c = doc.child("plist").child("dict").first_child(); c; c = c.next_sibling()) {
    if (std::string(c.name()) == "key") key = c.text().get();
    if (std::string(c.name()) == "string") out.emplace_back(key, c.text().get());
  }
  return out;
}

using Table = std::vector<std::vector<std::string>>;

std::optional<std::map<std::string, Table>> readDatabase(const std::string& path) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return std::nullopt;
  }
  std::map<std::string, Table> out;
  std::vector<std::string> names;
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "select name from sqlite_master where type='table' order by name", -1, &st,
                     nullptr);
  while (st && sqlite3_step(st) == SQLITE_ROW)
    names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
  sqlite3_finalize(st);
  for (const std::string& n : names) {
    Table& t = out[n];
    sqlite3_prepare_v2(db, ("select * from \"" + n + "\" order by rowid").c_str(), -1, &st,
                       nullptr);
    while (st && sqlite3_step(st) == SQLITE_ROW) {
      std::vector<std::string> row;
      for (int i = 0; i < sqlite3_column_count(st); ++i) {
        const auto* v = sqlite3_column_text(st, i);
        row.emplace_back(v ? reinterpret_cast<const char*>(v) : "");
      }
      t.push_back(std::move(row));
    }
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return out;
}

class Comparison {
 public:
  Comparison(Traditional& conv, Findings& f) : conv_(conv), f_(f) {}

  // A Simplified text and its Traditional twin. `sameLength`: verse lines, idioms, titles, names,
  // where each character has its place (the board, the tiles, the crossword cells).
  void text(const std::string& where, const std::string& s, const std::string& t, bool sameLength) {
    if (!hasChinese(s)) {
      if (s != t) f_.fail(where, "changed, though it holds no Chinese: \"" + t + "\"");
      return;
    }
    const std::vector<std::string> sc = utf8Chars(s), tc = utf8Chars(t);
    if (sameLength && sc.size() != tc.size())
      f_.fail(where, "\"" + t + "\" has " + std::to_string(tc.size()) + " characters where \"" + s +
                         "\" has " + std::to_string(sc.size()));
    // In a verse line, an idiom or a name only the script changes, never a word: s2twp's Taiwan
    // wordings belong to modern prose, not to a Tang poem. A character that only the Taiwan step
    // wrote (the script alone, s2tw, writes another) is a word changed, unless the reviewed
    // exceptions chose it.
    else if (sameLength) {
      const std::vector<std::string> twp = utf8Chars(conv_.openccOnly(s));
      const std::vector<std::string> tw = utf8Chars(conv_.scriptOnly(s));
      for (size_t i = 0; i < tc.size() && twp.size() == tc.size() && tw.size() == tc.size(); ++i) {
        if (tc[i] != twp[i] || twp[i] == tw[i]) continue;
        f_.fail(where, "character " + std::to_string(i + 1) + " of \"" + t + "\" is " + tc[i] +
                           ", a Taiwan wording for " + sc[i] + " (" + tw[i] + ")");
        break;
      }
    }
    for (const std::string& c : tc) {
      shown_.insert(c);
      if (c.size() == 4 && !seenWide_.count(c)) {
        seenWide_.insert(c);
        f_.fail(where, "\"" + c + "\" is not a 3-byte character");
      }
      // A character that s2twp would change and that is not one of its own Traditional forms exists
      // only in Simplified writing (发, 们). Taiwan's standard forms (峰, 群, 床) are left alone.
      const std::vector<std::string> forms = conv_.formsOf(c);
      if (!forms.empty() && std::find(forms.begin(), forms.end(), c) == forms.end() &&
          conv_.openccOnly(c) != c && !leftSimplified_.count(c)) {
        leftSimplified_.insert(c);
        f_.fail(where, "Simplified-only character \"" + c + "\" left in \"" + t + "\"");
      }
    }
  }

  void plists(const std::string& name, const std::string& sDir, const std::string& tDir) {
    auto s = readPlist(sDir + "/" + name), t = readPlist(tDir + "/" + name);
    if (!s || !t) {
      f_.fail(name, "missing or unreadable in one of the editions");
      return;
    }
    std::map<std::string, std::string> tm(t->begin(), t->end());
    if (s->size() != t->size())
      f_.fail(name, std::to_string(t->size()) + " strings where the Simplified file has " +
                        std::to_string(s->size()));
    for (const auto& [key, sv] : *s) {
      auto it = tm.find(key);
      if (it == tm.end()) {
        f_.fail(name + ":" + key, "missing");
        continue;
      }
      const bool placed = key.rfind("term", 0) == 0 || key == "hp" || key.rfind("biaodian", 0) == 0;
      text(name + ":" + key, sv, it->second, placed);
    }
    if (name.rfind("tz/", 0) == 0) crosswordCells(name, *t);
  }

  // Where two idioms cross, both must put the same character in the shared cell.
  void crosswordCells(const std::string& name, const Plist& p) {
    std::map<std::string, std::string> m(p.begin(), p.end());
    for (const auto& [key, pos] : m) {
      if (key.rfind("pos", 0) != 0) continue;
      const std::string id = key.substr(3);  // "3_2": crossword 3, idiom 2
      const std::string puzzle = id.substr(0, id.find('_'));
      const std::vector<std::string> chars = utf8Chars(m["term" + id]);
      std::istringstream cells(pos);
      std::string cell;
      for (size_t i = 0; std::getline(cells, cell, ';') && i < chars.size(); ++i) {
        auto [it, fresh] = grid_[name + "#" + puzzle].emplace(cell, chars[i]);
        if (fresh || it->second == chars[i]) continue;
        // Traditional writing can tell apart what one Simplified character serves for (里 in
        // 千里, 裡 in 鼓裡); such a crossing is kept only when the crossings table names it.
        const std::string id2 = puzzle + "\t" + cell;
        if (allowedCrossings_.count(id2)) {
          allowedCrossings_[id2]++;
          continue;
        }
        f_.fail(name + ":" + key, "cell " + cell + " holds " + it->second + " in one idiom and " +
                                      chars[i] + " in another");
      }
    }
  }

  void databases(const std::string& name, const std::string& sDir, const std::string& tDir,
                 const std::set<std::string>& placedColumns) {
    auto s = readDatabase(sDir + "/" + name), t = readDatabase(tDir + "/" + name);
    if (!s || !t) {
      f_.fail(name, "missing or unreadable in one of the editions");
      return;
    }
    for (const auto& [table, rows] : *s) {
      auto it = t->find(table);
      if (it == t->end() || it->second.size() != rows.size()) {
        f_.fail(name + ":" + table, "not the same rows as the Simplified table");
        continue;
      }
      for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size() && c < it->second[r].size(); ++c)
          text(name + ":" + table + ":" + std::to_string(r + 1) + ":" + std::to_string(c + 1),
               rows[r][c], it->second[r][c], placedColumns.count(table + "." + std::to_string(c)));
    }
    if (t->size() != s->size()) f_.fail(name, "not the same tables as the Simplified database");
  }

  // The idiom match reads each idiom of a level by its text, and the verse chapters join verses
  // by title: those look-ups must still find their rows.
  void lookups(const std::string& tDir) {
    auto xxl = readDatabase(tDir + "/xxl");
    auto sccg = readDatabase(tDir + "/sccg");
    if (!xxl || !sccg) return;
    std::set<std::string> idioms, titles;
    for (const auto& row : (*xxl)["pre_org_chengyu"]) idioms.insert(row[0]);
    for (const auto& row : (*xxl)["timu"]) {
      std::istringstream list(row[1]);
      std::string idiom;
      while (std::getline(list, idiom, ','))
        if (!idioms.count(idiom)) f_.fail("xxl:timu " + row[0], "no idiom row for " + idiom);
    }
    for (const auto& row : (*sccg)["poems_tb"]) titles.insert(row[0]);
    for (const auto& row : (*sccg)["sckp_tb"])
      if (!titles.count(row[0])) f_.fail("sccg:sckp_tb", "no verse row titled " + row[0]);
  }

  void font(const std::string& family) {
    FcInit();
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult res;
    FcPattern* match = FcFontMatch(nullptr, pat, &res);
    FcChar8* got = nullptr;
    FcCharSet* cs = nullptr;
    if (!match || FcPatternGetString(match, FC_FAMILY, 0, &got) != FcResultMatch ||
        family != reinterpret_cast<const char*>(got) ||
        FcPatternGetCharSet(match, FC_CHARSET, 0, &cs) != FcResultMatch) {
      f_.fail("font", "the font \"" + family + "\" is not installed");
    } else {
      std::string missing;
      for (const std::string& c : shown_) {
        FcChar32 cp = 0;
        if (FcUtf8ToUcs4(reinterpret_cast<const FcChar8*>(c.data()), &cp, int(c.size())) > 0 &&
            cp >= 0x80 && !FcCharSetHasChar(cs, cp))
          missing += c;
      }
      if (!missing.empty()) f_.fail("font", family + " has no glyph for " + missing);
    }
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pat);
    // This program owns its process, so it may hand fontconfig's caches back.
    FcFini();
  }

  size_t shownCount() const { return shown_.size(); }

  bool readCrossings(const std::string& path) {
    auto table = readTsv(path, {"crossword", "cell", "forms", "why"});
    if (!table) return false;
    for (const TsvRow& row : table->rows)
      allowedCrossings_[row["crossword"] + "\t" + row["cell"]] = 0;
    return true;
  }
  void staleCrossings() {
    for (const auto& [id, uses] : allowedCrossings_)
      if (!uses) f_.fail("crossings table", "no such crossing any more: " + id);
  }

 private:
  Traditional& conv_;
  Findings& f_;
  std::set<std::string> shown_, seenWide_, leftSimplified_;
  std::map<std::string, std::map<std::string, std::string>> grid_;
  std::map<std::string, int> allowedCrossings_;
};

}  // namespace

int compareEditions(const std::string& simplifiedDir, const std::string& traditionalDir,
                    const std::string& exceptions, const std::string& crossings,
                    const std::string& fontFamily) {
  std::unique_ptr<Traditional> conv = Traditional::open(exceptions);
  if (!conv) return 1;
  Findings findings;
  Comparison cmp(*conv, findings);
  if (!cmp.readCrossings(crossings)) return 1;
  for (const char* p :
       {"strData.xml", "cygs.xml", "cygs_high.xml", "tz/dicData1.xml", "tz/dicData2.xml"})
    cmp.plists(p, simplifiedDir, traditionalDir);
  // Columns (table.index) whose characters each have a place: titles, poets, verse lines, idioms.
  cmp.databases("sccg", simplifiedDir, traditionalDir,
                {"poem_tb.0", "poem_tb.1", "poem_tb.3", "poem_tb.4", "poems_tb.0", "poems_tb.1",
                 "poems_tb.2", "sckp_tb.0", "sckp_tb.2"});
  cmp.databases("xxl", simplifiedDir, traditionalDir,
                {"timu.1", "pre_org_chengyu.0", "pre_org_chengyu.1", "chengyu_meaning.0"});
  cmp.staleCrossings();
  cmp.lookups(traditionalDir);
  cmp.font(fontFamily);
  std::printf("%zu distinct characters shown in the Traditional edition; %d problems\n",
              cmp.shownCount(), findings.count());
  return findings.count() == 0 ? 0 : 1;
}

}  // namespace content
