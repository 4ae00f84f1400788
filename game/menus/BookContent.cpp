// The book's entries from its records, and the shipped content they are read from.
#include "menus/BookContent.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <set>

#include "data/ContentDatabase.h"
#include "engine/core/Director.h"
#include "engine/core/PList.h"
#include "engine/services/Database.h"
#include "engine/services/FileSystem.h"
#include "menus/BookSearch.h"
#include "shell/Games.h"
#include "shell/Helpers.h"
#include "tz/TZ_Crossword.h"
#include "xxl/XXL_Rules.h"

namespace book {

namespace {

// n counts from 1, so 3 reads names[2]. A number below 1 or past the end of the dictionary's list
// comes back as plain digits, which keeps the index inside the vector.
std::string numeral(int n) {
  std::vector<std::string> names;
  g_splitString(g_getDicString("cn_num"), {","}, names);
  return n >= 1 && n <= static_cast<int>(names.size()) ? names[n - 1] : std::to_string(n);
}

// Falls back to the two values with a space between them when the dictionary's text has no %s
// followed by %d, so a caption still names its chapter and level.
std::string format(const std::string& key, const std::string& a, int b) {
  std::string f = g_getDicString(key);
  // The dictionary's text is ours, but it is checked anyway: one %s then one %d, nothing else.
  const size_t s = f.find("%s");
  const size_t d = f.find("%d");
  // The search from d + 2 turns down a percent sign after the %d, and the one from s + 2 a percent
  // sign between the two.
  if (s == std::string::npos || d == std::string::npos || s > d ||
      f.find('%', d + 2) != std::string::npos || f.find('%', s + 2) != d)
    return a + " " + std::to_string(b);
  char buf[256];
  // snprintf cuts a longer result at 255 bytes instead of running past the buffer.
  std::snprintf(buf, sizeof buf, f.c_str(), a.c_str(), b);
  return buf;
}

}  // namespace

// Only the chapter goes through numeral(); pass stays a number for the %d. BoardCaption takes its
// text from here too, so a change shows on the play screens as well as in the book.
std::string levelCaption(int type, int chapter, int pass) {
  return format(type == GAME_TYPE_PPL ? "caption_verse" : "caption_level", numeral(chapter), pass);
}

std::vector<Entry> entriesOf(Tab tab, const Records& records, Content& content) {
  std::vector<Entry> out;
  // Lives for one call, so an idiom is dropped as a repeat within its own tab but can still stand
  // in both the idiom and the crossword tab. The first record that brings it decides its `where`.
  std::set<std::string> seen;
  if (tab == kIdioms) {
    const GameInfo* game = g_findGame(GAME_TYPE_XXL);
    for (const Item& item : records.xxl.items()) {
      // item.a is the global level here; chapterOf and positionIn turn it into the chapter and
      // place the caption shows.
      const std::vector<std::string> idioms = content.levelIdioms(item.a);
      const std::string where =
          levelCaption(GAME_TYPE_XXL, game->chapterOf(item.a), game->positionIn(item.a));
      for (size_t k = 0; k < idioms.size(); ++k) {
        if (!seen.insert(idioms[k]).second) continue;
        const IdiomText t = content.idiom(idioms[k]);
        Entry e{idioms[k], t.pinyin, pinyinInitials(t.pinyin), where, {}};
        e.sections.push_back({g_getDicString("book_meaning"), t.meaning});
        e.sections.push_back({g_getDicString("book_source"), t.source});
        // k is the place in the level's own list, not among the entries added. When the first
        // idiom was already listed from an earlier level, the second does not take over the story.
        if (k == 0) e.storyLevel = item.a;
        out.push_back(std::move(e));
      }
    }
  } else if (tab == kCrosswords) {
    const GameInfo* game = g_findGame(GAME_TYPE_TZ);
    for (const Item& item : records.tz.items()) {
      const std::string where =
          levelCaption(GAME_TYPE_TZ, game->chapterOf(item.a), game->positionIn(item.a));
      for (const CrosswordIdiom& c : content.crossword(item.a)) {
        if (!seen.insert(c.term).second) continue;
        Entry e{c.term, {}, c.initials, where, {}};
        e.sections.push_back({g_getDicString("book_meaning"), c.meaning});
        out.push_back(std::move(e));
      }
    }
  } else if (tab == kVerses) {
    // Verse titles carry no pinyin, so this table of initials has to be filled from the idioms
    // before the loop below asks initialsOf for them.
    std::map<std::string, char> known;
    for (const auto& [idiom, pinyin] : content.allPinyin())
      learnInitials(idiom, pinyinInitials(pinyin), known);
    for (const Item& item : records.ppl.items()) {
      // For verses item.a is the chapter and item.b the verse within it. A verse that cannot be
      // found comes back with an empty title and is left out. `seen` is not consulted, so two
      // verses with the same title would both be listed.
      const PoemTableRow v = content.verse(item.a, item.b);
      if (v.title.empty()) continue;
      Entry e{v.title,
              v.author,
              initialsOf(v.title, known),
              levelCaption(GAME_TYPE_PPL, item.a, item.b),
              {}};
      e.sections.push_back({g_getDicString("zw"), v.content_more});
      e.sections.push_back({g_getDicString("yw"), v.explain_more});
      e.sections.push_back({g_getDicString("sx"), v.review});
      out.push_back(std::move(e));
    }
  }
  return out;
}

Entry withStory(Entry entry, Content& content) {
  if (entry.storyLevel <= 0) return entry;
  const auto [title, text] = content.story(entry.storyLevel);
  if (!text.empty()) entry.sections.push_back({g_getDicString("book_story") + title, text});
  // Cleared even when no text was found, so passing the result in again returns it unchanged
  // instead of adding the story twice.
  entry.storyLevel = 0;
  return entry;
}

Book build(const Records& records, Content& content) {
  Book out;
  // The index is cast to Tab and also picks the array slot, so the tabs must stay numbered from 0
  // without gaps, with kTabCount last.
  for (int t = 0; t < kTabCount; ++t) {
    out.entries[t] = entriesOf(static_cast<Tab>(t), records, content);
    out.totals[t] = content.total(static_cast<Tab>(t));
  }
  return out;
}

// --- the shipped content -------------------------------------------------------

namespace {

// Reads each source on first use and keeps it in a member. The flags record the attempt, not its
// success: a source that failed is not tried again and gives empty results for the life of the
// object. There is no locking, so calls must not overlap between threads.
class Shipped : public Content {
 public:
  std::vector<std::string> levelIdioms(int level) override {
    const auto& all = levels();
    auto it = all.find(level);
    return it == all.end() ? std::vector<std::string>{} : it->second;
  }

  // An unknown idiom gives three empty texts, and entriesOf still lists it, with empty sections.
  IdiomText idiom(const std::string& chengyu) override {
    const auto& all = idioms();
    auto it = all.find(chengyu);
    return it == all.end() ? IdiomText{} : it->second;
  }

  std::vector<std::pair<std::string, std::string>> allPinyin() override {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& [idiom, t] : idioms()) out.push_back({idiom, t.pinyin});
    return out;
  }

  std::pair<std::string, std::string> story(int level) override {
    // Level 100 still reads the low file and 101 is the first to read the high one.
    const eng::ValueMap& dic = level > 100 ? stories(high_, "cygs_high.xml", highRead_)
                                           : stories(low_, "cygs.xml", lowRead_);
    auto text = [&](const char* f) {
      char key[32];
      std::snprintf(key, sizeof key, f, xxl::storyNumber(level));
      auto it = dic.find(key);
      // A missing key and a value that is not a string both end as empty text, which withStory
      // takes as no story.
      const std::string* s = it == dic.end() ? nullptr : std::get_if<std::string>(&it->second.v);
      return s ? *s : std::string();
    };
    return {text("gs%d_title"), text("gs%d_content")};
  }

  PoemTableRow verse(int chapter, int pass) override {
    // Keeps chapter - 1 inside the two arrays below.
    if (chapter < 1 || chapter > kPplChapterCount) return {};
    auto& rows = verses_[chapter - 1];
    if (!versesRead_[chapter - 1]) {
      versesRead_[chapter - 1] = true;
      // A connection of its own, closed at the end of this block once the rows are copied, so
      // whatever g_contentDatabase has open for a game stays as it is.
      ContentDatabase db;
      const std::string path = eng::director().files().fullPath("sccg");
      if (!path.empty() && db.open(path, /*readOnly=*/true) == 0) rows = db.poems(chapter);
    }
    // pass is a position in the query's result, counted from 1: pass 3 is rows[2]. The numbering
    // therefore depends on the row order poems() gives.
    return pass >= 1 && pass <= static_cast<int>(rows.size()) ? rows[pass - 1] : PoemTableRow{};
  }

  std::vector<CrosswordIdiom> crossword(int passNum) override {
    const eng::ValueMap& file = crosswordFile(passNum);
    const tz::Crossword c = tz::Crossword::build(file, passNum, std::cerr);
    std::vector<CrosswordIdiom> out;
    for (const tz::Idiom& i : c.idioms()) {
      // The idiom's own initials: a cell it shares may read differently in the other idiom.
      char key[32];
      // Crossword 12, idiom 3 looks up "sm12_3".
      std::snprintf(key, sizeof key, "sm%d_%d", passNum, i.number);
      auto it = file.find(key);
      const std::string* sm = it == file.end() ? nullptr : std::get_if<std::string>(&it->second.v);
      std::string letters;
      // The letters count only if there is one byte for each box; otherwise they are gathered from
      // the cells, box by box.
      if (sm && sm->size() == i.boxes.size())
        letters = *sm;
      else
        for (int box : i.boxes) letters += c.cell(box).sm;
      out.push_back({i.term, i.mean, letters});
    }
    return out;
  }

  int total(Tab tab) override {
    switch (tab) {
      case kIdioms: {
        // A set, because an idiom used in several levels counts once, just as entriesOf lists it
        // once.
        std::set<std::string> all;
        for (const auto& [level, idioms] : levels()) all.insert(idioms.begin(), idioms.end());
        return static_cast<int>(all.size());
      }
      case kVerses: {
        int n = 0;
        for (int c : g_ppl_passNumList) n += c;
        return n;
      }
      case kCrosswords: {
        std::set<std::string> all;
        // 1 and 101 stand for the two files, as crosswordFile switches above 100. Both pointers
        // stay valid because the maps sit in a fixed array, and loading the second does not move
        // the first.
        for (const eng::ValueMap* file : {&crosswordFile(1), &crosswordFile(101)})
          for (const auto& [key, value] : *file)
            if (key.rfind("term", 0) == 0)
              if (const auto* s = std::get_if<std::string>(&value.v)) all.insert(*s);
        return static_cast<int>(all.size());
      }
      default:
        return 0;
    }
  }

 private:
  // Null when the database cannot be opened, which callers must check. The flag is set before the
  // attempt, so the message is printed once at most.
  eng::Database* idiomDb() {
    if (!idiomTried_) {
      idiomTried_ = true;
      const std::string path = eng::director().files().fullPath("xxl");
      if (!path.empty()) idiomDb_ = eng::openSqliteDatabase(path, nullptr, /*readOnly=*/true);
      if (!idiomDb_) std::fprintf(stderr, "book: the idiom database cannot be read\n");
    }
    return idiomDb_.get();
  }
  // Every level's idioms, read in one query the first time any is asked for.
  const std::map<int, std::vector<std::string>>& levels() {
    if (levelsRead_) return levels_;
    levelsRead_ = true;
    if (eng::Database* db = idiomDb())
      for (const auto& row : db->select("select passnum,cylist from timu", {}))
        if (row.size() >= 2) g_splitString(row[1], {","}, levels_[std::atoi(row[0].c_str())]);
    return levels_;
  }
  // Every idiom's texts, read in two queries the first time any is asked for.
  const std::map<std::string, IdiomText>& idioms() {
    if (idiomsRead_) return idioms_;
    idiomsRead_ = true;
    eng::Database* db = idiomDb();
    if (!db) return idioms_;
    // This query must come first: it creates the entries, with the meaning left empty for the next
    // one to fill.
    for (const auto& row : db->select("select chengyu,pinyin,diangu from pre_org_chengyu", {}))
      if (row.size() >= 3) idioms_[row[0]] = {row[1], {}, row[2]};
    for (const auto& row : db->select("select chengyu,meaning from chengyu_meaning", {}))
      if (row.size() >= 2)
        if (auto it = idioms_.find(row[0]); it != idioms_.end()) it->second.meaning = row[1];
    return idioms_;
  }
  // dic, file and read must belong together, since the flag alone decides whether dic is loaded.
  const eng::ValueMap& stories(eng::ValueMap& dic, const char* file, bool& read) {
    if (!read) dic = eng::plist::readDictionary(g_resdir + file);
    read = true;
    return dic;
  }
  const eng::ValueMap& crosswordFile(int passNum) {
    const int k = passNum > 100 ? 1 : 0;
    if (!crosswordsRead_[k])
      crosswords_[k] = eng::plist::readDictionary(k ? "tz/dicData2.xml" : "tz/dicData1.xml");
    crosswordsRead_[k] = true;
    return crosswords_[k];
  }

  bool idiomTried_ = false;
  bool idiomsRead_ = false, levelsRead_ = false;
  std::map<int, std::vector<std::string>> levels_;
  std::map<std::string, IdiomText> idioms_;
  std::unique_ptr<eng::Database> idiomDb_;
  eng::ValueMap low_, high_;
  bool lowRead_ = false, highRead_ = false;
  std::array<std::vector<PoemTableRow>, kPplChapterCount> verses_;
  // The braces start every flag at false; without them the array would hold indeterminate values.
  std::array<bool, kPplChapterCount> versesRead_{};
  std::array<eng::ValueMap, 2> crosswords_;
  std::array<bool, 2> crosswordsRead_{};
};

}  // namespace

// Each call makes an object with empty caches, so hold on to one rather than asking again for
// every page.
std::unique_ptr<Content> shippedContent() { return std::make_unique<Shipped>(); }

}  // namespace book
