// Content check of the built verse database "sccg": what each chapter's query gives the game,
// in the order the chapter files set, whether every verse fits the board, and the texts that the
// title hint, the meaning panel and the result dialog show.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/PList.h"
#include "tests/game/ContentText.h"

namespace {

using contenttext::codePoints;
using contenttext::query;
using contenttext::readFile;
using contenttext::split;

constexpr int kChapters = 4;
constexpr size_t kPasses[kChapters] = {80, 93, 101, 101};
// The verse list shows twelve characters of a title before its stars.
constexpr size_t kMaxTitleChars = 12;
// The meaning panel holds about this many characters; the appreciation is a short essay.
constexpr size_t kMaxExplainChars = 120;
constexpr size_t kMinReviewChars = 150, kMaxReviewChars = 400;
// Shorter sentences ("其二。") may recur without being a template.
constexpr size_t kMinSharedSentenceChars = 8;
const char* const kChapterFiles[] = {"chapter1.tsv", "chapter2.tsv", "chapter3a.tsv",
                                     "chapter3b.tsv", "chapter4.tsv"};

// The chapter queries of the game, as it runs them.
std::string chapterQuery(int chapter) {
  if (chapter < 2)
    return "select title,author,t_no,content,content_more,explain,explain_more,review from "
           "poem_tb where t_no=" +
           std::to_string(chapter);
  return "select sckp_tb.title, poems_tb.author, sckp_tb.book_index, sckp_tb.content, "
         "poems_tb.content_more, sckp_tb.explain, poems_tb.explain_more, poems_tb.review from "
         "sckp_tb, poems_tb where sckp_tb.title = poems_tb.title and sckp_tb.book_index = " +
         std::to_string(chapter - 1);
}

struct Verse {
  std::string title, author, no, content, contentMore, explain, explainMore, review;
};

bool isHan(char32_t c) { return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF); }

// Characters that only Traditional text uses; a slip into a Simplified text shows as one.
bool hasTraditional(const std::u32string& text) {
  static const std::u32string kTraditional =
      U"們這個來說時為無與書國會發將對從後開關門問間東車長馬鳥魚風飛雲電頭見親語讀寫變學"
      U"體處實現點邊過還進遠運愛聽覺歸歲歡憂獨樓閒聲淚煙燈";
  return std::any_of(text.begin(), text.end(),
                     [](char32_t c) { return kTraditional.find(c) != std::u32string::npos; });
}

// The intended order: the chapter files as the build reads them, one title a row.
std::vector<std::vector<std::string>> titlesInSourceOrder() {
  std::vector<std::vector<std::string>> chapters(kChapters);
  for (const char* name : kChapterFiles) {
    std::ifstream in(std::string(PELNOR_SOURCE_DIR) + "/assets/content/ppl/" + name);
    std::string line;
    bool header = true;
    while (std::getline(in, line)) {
      if (line.empty() || line[0] == '#') continue;
      if (header) {
        header = false;
        continue;
      }
      const auto cells = split(line, '\t');
      if (cells.size() < 2) continue;
      const int chapter = std::atoi(cells[0].c_str());
      if (chapter >= 1 && chapter <= kChapters) chapters[chapter - 1].push_back(cells[1]);
    }
  }
  return chapters;
}

struct Built {
  bool opened = false;
  std::vector<std::vector<Verse>> chapters;  // what each chapter query returns, in order
  std::vector<std::string> allTitles;        // poem_tb and sckp_tb
  std::vector<std::string> poemsTitles;      // poems_tb
  std::vector<std::string> marks;            // the four marks of the string dictionary
};

const Built& built() {
  static const Built b = [] {
    Built out;
    sqlite3* db = nullptr;
    const std::string path = std::string(PELNOR_ASSET_DIR) + "/sccg";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
      sqlite3_close(db);
      return out;
    }
    out.opened = true;
    for (int chapter = 1; chapter <= kChapters; ++chapter) {
      auto& verses = out.chapters.emplace_back();
      for (const auto& r : query(db, chapterQuery(chapter)))
        verses.push_back({r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7]});
    }
    for (const auto& r : query(db, "select title from poem_tb union all select title from sckp_tb"))
      out.allTitles.push_back(r[0]);
    for (const auto& r : query(db, "select title from poems_tb")) out.poemsTitles.push_back(r[0]);
    sqlite3_close(db);

    const eng::ValueMap dict = eng::plist::parseDictionary(
        readFile(std::string(PELNOR_ASSET_DIR) + "/strData.xml"), "strData.xml");
    for (const char* key : {"biaodian_ju", "biaodian_dou", "biaodian_wen", "biaodian_tan"}) {
      auto it = dict.find(key);
      out.marks.push_back(it == dict.end() ? "" : it->second.asString().substr(0, 3));
    }
    return out;
  }();
  return b;
}

std::vector<const Verse*> allVerses() {
  std::vector<const Verse*> out;
  for (const auto& ch : built().chapters)
    for (const Verse& v : ch) out.push_back(&v);
  return out;
}

TEST(PplContentTest, EachChapterQueryReturnsItsPassesInTheOrderOfTheChapterFiles) {
  ASSERT_TRUE(built().opened) << PELNOR_ASSET_DIR << "/sccg";
  const auto intended = titlesInSourceOrder();
  for (int c = 0; c < kChapters; ++c) {
    SCOPED_TRACE("chapter " + std::to_string(c + 1));
    const auto& verses = built().chapters[c];
    EXPECT_EQ(verses.size(), kPasses[c]);
    std::vector<std::string> titles;
    for (const Verse& v : verses) {
      titles.push_back(v.title);
      EXPECT_EQ(v.no, c == 0 ? "1" : std::to_string(c)) << v.title;
    }
    EXPECT_EQ(titles, intended[c]);
  }
}

TEST(PplContentTest, TitlesAreUniqueAndEveryLaterChapterVerseJoinsOnePoemsRow) {
  ASSERT_TRUE(built().opened);
  std::set<std::string> seen;
  for (const std::string& t : built().allTitles) {
    EXPECT_FALSE(t.empty());
    EXPECT_LE(codePoints(t).size(), kMaxTitleChars) << t;
    EXPECT_TRUE(seen.insert(t).second) << t << " is the title of two verses";
  }
  EXPECT_EQ(seen.size(), 375u);
  std::map<std::string, int> poems;
  for (const std::string& t : built().poemsTitles) ++poems[t];
  for (const auto& [t, n] : poems) EXPECT_EQ(n, 1) << t << " has " << n << " poems_tb rows";
  // A sckp_tb row without its poems_tb row would silently drop out of the join and its chapter.
  size_t joined = 0;
  for (int c = 1; c < kChapters; ++c) joined += built().chapters[c].size();
  EXPECT_EQ(joined, built().allTitles.size() - built().chapters[0].size());
}

TEST(PplContentTest, EveryVerseFitsTheBoardAndAppearsOnce) {
  ASSERT_TRUE(built().opened);
  for (const std::string& m : built().marks)
    ASSERT_EQ(codePoints(m).size(), 1u) << "\"" << m << "\"";
  std::set<std::string> texts;
  for (const Verse* v : allVerses()) {
    SCOPED_TRACE(v->title);
    EXPECT_TRUE(texts.insert(v->content).second) << "the same verse twice";
    const auto lines = split(v->content, '|');
    EXPECT_LE(lines.size(), 8u);
    EXPECT_GE(lines.size(), 2u);
    for (const std::string& line : lines) {
      const std::u32string cps = codePoints(line);
      EXPECT_EQ(line.size(), cps.size() * 3) << "\"" << line << "\" is not whole 3-byte characters";
      EXPECT_GE(cps.size(), 2u) << line;
      EXPECT_LE(cps.size(), 9u) << line;
      if (cps.size() < 2) continue;
      EXPECT_NE(std::find(built().marks.begin(), built().marks.end(), line.substr(line.size() - 3)),
                built().marks.end())
          << "\"" << line << "\" does not end in a mark of the dictionary";
      EXPECT_TRUE(std::all_of(cps.begin(), cps.end() - 1, isHan)) << line;
    }
    EXPECT_FALSE(hasTraditional(codePoints(v->content))) << v->content;
    // The full text is the same verse, laid out in printed lines.
    std::string laidOut = v->contentMore, joined = v->content;
    laidOut.erase(std::remove(laidOut.begin(), laidOut.end(), '\n'), laidOut.end());
    joined.erase(std::remove(joined.begin(), joined.end(), '|'), joined.end());
    EXPECT_EQ(laidOut, joined) << v->contentMore;
    EXPECT_EQ(v->contentMore.find("\n\n"), std::string::npos);
  }
}

TEST(PplContentTest, AuthorsCarryTheirDynasty) {
  ASSERT_TRUE(built().opened);
  for (const Verse* v : allVerses()) {
    const std::u32string a = codePoints(v->author);
    const size_t close = a.find(U'〕');
    ASSERT_TRUE(a.size() >= 4 && a[0] == U'〔' && close != std::u32string::npos && close >= 2 &&
                close + 1 < a.size())
        << v->title << ": \"" << v->author << "\"";
    EXPECT_TRUE(std::all_of(a.begin() + 1, a.begin() + close, isHan)) << v->author;
    EXPECT_TRUE(std::all_of(a.begin() + close + 1, a.end(), isHan)) << v->author;
  }
}

// Every verse has its meaning, translation and appreciation, each fitting the panel that shows it.
TEST(PplContentTest, EveryVerseHasProseThatFitsItsPanelAndIsSimplified) {
  ASSERT_TRUE(built().opened);
  for (const Verse* v : allVerses()) {
    SCOPED_TRACE(v->title);
    for (const std::string* text : {&v->explain, &v->explainMore, &v->review}) {
      EXPECT_FALSE(text->empty());
      EXPECT_FALSE(hasTraditional(codePoints(*text))) << *text;
      EXPECT_EQ(text->find_first_of("\t|"), std::string::npos) << *text;
      EXPECT_NE(codePoints(*text), std::u32string(1, 0xFFFFFFFF));
    }
    EXPECT_LE(codePoints(v->explain).size(), kMaxExplainChars) << v->explain;
    const size_t n = codePoints(v->review).size();
    EXPECT_GE(n, kMinReviewChars) << v->review;
    EXPECT_LE(n, kMaxReviewChars) << v->review;
  }
}

// An appreciation says something of its own verse: no sentence is shared by two of them.
TEST(PplContentTest, NoTwoReviewsShareASentence) {
  ASSERT_TRUE(built().opened);
  std::map<std::u32string, std::string> owner;
  for (const Verse* v : allVerses()) {
    std::u32string sentence;
    for (char32_t c : codePoints(v->review) + U"。") {
      if (c != U'。' && c != U'！' && c != U'？' && c != U'；') {
        sentence.push_back(c);
        continue;
      }
      if (sentence.size() >= kMinSharedSentenceChars) {
        auto [it, fresh] = owner.emplace(sentence, v->title);
        EXPECT_TRUE(fresh || it->second == v->title)
            << "the reviews of " << it->second << " and " << v->title << " share a sentence";
      }
      sentence.clear();
    }
  }
}

// The poet's name without the dynasty in front ("〔唐〕李白" gives "李白").
std::u32string poetOf(const Verse& v) {
  const std::u32string a = codePoints(v.author);
  const size_t close = a.find(U'〕');
  return close == std::u32string::npos ? a : a.substr(close + 1);
}

const Verse* verseTitled(const std::string& title) {
  for (const Verse* v : allVerses())
    if (v->title == title) return v;
  return nullptr;
}

// The rows of a tab-separated table of the extraction, comments and the header left out.
std::vector<std::vector<std::string>> extractTable(const std::string& name) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream in(readFile(std::string(PELNOR_SOURCE_DIR) + "/tools/extract/" + name));
  std::string line;
  bool header = true;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    if (!header) rows.push_back(split(line, '\t'));
    header = false;
  }
  return rows;
}

// Prose that names another poet was written for another poem, or keeps a wrong attribution (an
// appreciation of 赤壁 that praised 杜牧 under 李商隐's name); naming the verse's own poet beside
// it (a comparison) is fine.
TEST(PplContentTest, TheProseNamesNoPoetButTheVersesOwn) {
  ASSERT_TRUE(built().opened);
  // Names that are not a slip: a poet the poem is about or addressed to, a comparison, a note on
  // an old misattribution, and a name that is only a run of characters ("穆王驾着").
  const std::set<std::pair<std::string, std::u32string>> kNamedOnPurpose = {
      {"梅", U"林逋"},     {"辋川闲居赠裴秀才迪", U"裴迪"}, {"喜外弟卢纶见宿", U"卢纶"},
      {"送李端", U"李端"}, {"城东早春", U"韩愈"},           {"除夜有怀", U"孟浩然"},
      {"瑶池", U"王驾"}};
  std::set<std::u32string> poets;
  for (const Verse* v : allVerses()) poets.insert(poetOf(*v));
  for (const Verse* v : allVerses()) {
    const std::u32string own = poetOf(*v);
    for (const std::string* text : {&v->explain, &v->explainMore, &v->review}) {
      const std::u32string t = codePoints(*text);
      if (t.find(own) != std::u32string::npos) continue;
      for (const std::u32string& other : poets) {
        if (other == own || other.size() < 2 || t.find(other) == std::u32string::npos) continue;
        EXPECT_TRUE(kNamedOnPurpose.count({v->title, other}))
            << v->title << " (" << v->author << ") names another poet: " << *text;
      }
    }
  }
}

// Every recorded reading is the one shipped: a text changed without its record, or a verse
// renamed away from its records, shows here. The re-check's findings are all settled.
TEST(PplContentTest, EveryRecordedReadingIsTheShippedTextAndEveryFindingIsSettled) {
  ASSERT_TRUE(built().opened);
  struct Table {
    const char* name;
    size_t positionColumn, readingColumn;
  };
  for (const Table& table :
       {Table{"ppl_disagreements.tsv", 1, 3}, Table{"ppl_readings.tsv", 1, 2}}) {
    const auto rows = extractTable(table.name);
    EXPECT_FALSE(rows.empty()) << table.name;
    for (const auto& row : rows) {
      ASSERT_GT(row.size(), table.readingColumn) << table.name;
      const Verse* v = verseTitled(row[0]);
      EXPECT_NE(v, nullptr) << table.name << " records " << row[0] << ", which is not shipped";
      const std::string& at = row[table.positionColumn];
      // "length" or a span: a witness of another length or a whole variant, kept as shipped.
      if (!v || at.empty() || at.find_first_not_of("0123456789") != std::string::npos) continue;
      const int position = std::atoi(at.c_str());
      std::u32string han;
      for (char32_t c : codePoints(v->content))
        if (isHan(c)) han.push_back(c);
      ASSERT_LE(static_cast<size_t>(position), han.size()) << table.name << ": " << row[0];
      EXPECT_EQ(std::u32string(1, han[position - 1]), codePoints(row[table.readingColumn]))
          << table.name << ": " << row[0] << " character " << position;
    }
  }
  for (const auto& row : extractTable("ppl_recheck.tsv"))
    EXPECT_TRUE(row.size() >= 4 && !row[3].empty())
        << "an unsettled finding: " << (row.empty() ? "" : row[0]);
}

// A line that asks ends in ？ as the school editions print it; the translation tells which do.
TEST(PplContentTest, AVerseWhoseTranslationAsksEndsALineInAQuestionMark) {
  ASSERT_TRUE(built().opened);
  // Verses the school editions print without ？ although the translation asks.
  const std::map<std::string, const char*> kPrintedWithoutOne = {
      {"夜雨寄北", "何当… is a longing"},
      {"回乡偶书", "the question is reported (笑问…)"},
      {"咏柳", "不知… is an indirect question"},
      {"游子吟", "谁言寸草心，报得三春晖。"},
      {"凉州词（王之涣）", "何须 is \"there is no need\""},
      {"锦瑟", "无端 is \"for no reason\""}};
  for (const Verse* v : allVerses()) {
    const bool asks = v->explainMore.find("？") != std::string::npos;
    const bool marked = v->content.find("？") != std::string::npos;
    if (kPrintedWithoutOne.count(v->title)) {
      EXPECT_FALSE(marked) << v->title << " is listed as printed without ？";
      continue;
    }
    EXPECT_TRUE(marked || !asks) << v->title << ": the translation asks (" << v->explainMore
                                 << ") but no line of " << v->content << " ends in ？";
  }
}

// Appreciations that all close on the same "全诗…" summing-up read as one mould; most close on
// what is special about their own poem.
TEST(PplContentTest, AtMostAThirdOfTheAppreciationsCloseOnAWholePoemSumming) {
  ASSERT_TRUE(built().opened);
  size_t summing = 0, total = 0;
  for (const Verse* v : allVerses()) {
    std::u32string review = codePoints(v->review);
    while (!review.empty() && (review.back() == U'。' || review.back() == U'！')) review.pop_back();
    const size_t start = review.find_last_of(U"。！？");
    const std::u32string last = start == std::u32string::npos ? review : review.substr(start + 1);
    summing += last.rfind(U"全诗", 0) == 0;
    ++total;
  }
  EXPECT_LE(summing * 3, total) << summing << " of " << total << " close on 全诗…";
}

}  // namespace
