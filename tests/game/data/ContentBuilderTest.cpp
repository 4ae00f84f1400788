// The content builder run on small sources: good rows land in the tables the game reads, each bad
// row gives one line on stderr and is skipped, and only an unreadable source fails.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/core/PList.h"
#include "tests/game/shell/BareDirector.h"

namespace {

using testsupport::TempDir;

// Runs the built content tool as a separate process on small TSV sources and checks its status,
// its stderr and the files it leaves. A test writes its sources into the fixture's temporary
// directory, calls runTool, then reads the output back through SQLite or the plist parser. Bad
// rows are counted by lines on stderr, so a change to a source literal has to keep the expected
// count and the file:line text in step.
const std::string kTool = std::string(PELNOR_BINARY_DIR) + "/tools/content/pelnor_content";

struct ToolRun {
  int status = -1;
  std::string err;
};

// The shell splits args into words and sends stderr to a file, so the paths in it must hold no
// spaces or shell characters. std::system waits for the tool, so the file is complete when it is
// read. The status is the raw result of std::system, where 0 means success, not a decoded exit
// code.
ToolRun runTool(const TempDir& dir, const std::string& args) {
  const std::string errFile = dir.file("stderr.txt");
  ToolRun r;
  r.status = std::system((kTool + " " + args + " 2>" + errFile).c_str());
  std::ifstream in(errFile);
  std::stringstream s;
  s << in.rdbuf();
  r.err = s.str();
  return r;
}

// The temporary stream closes at the end of the statement, which flushes the text before the tool
// starts.
void write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

int lines(const std::string& s) {
  int n = 0;
  for (char c : s) n += c == '\n';
  return n;
}

// Collects the first column of the rows, with NULL kept apart from empty text as "<null>". A
// failed open or statement is not reported here; it shows up as missing rows in the caller's
// comparison.
std::vector<std::string> column(const std::string& db, const std::string& sql) {
  std::vector<std::string> out;
  sqlite3* h = nullptr;
  if (sqlite3_open(db.c_str(), &h) == SQLITE_OK) {
    sqlite3_exec(
        h, sql.c_str(),
        [](void* o, int, char** v, char**) {
          static_cast<std::vector<std::string>*>(o)->push_back(v[0] ? v[0] : "<null>");
          return 0;
        },
        &out, nullptr);
  }
  sqlite3_close(h);
  return out;
}

class ContentBuilderTest : public ::testing::Test {
 protected:
  // GTEST_SKIP in SetUp keeps the test body from running, so a build without the tool reports
  // skips and not failures.
  void SetUp() override {
    if (!std::ifstream(kTool)) GTEST_SKIP() << "pelnor_content is not built";
  }
  TempDir dir;
};

TEST_F(ContentBuilderTest, IdiomDatabaseKeepsGoodRowsAndNamesEachBadOne) {
  write(dir.file("idioms.tsv"),
        "chengyu\tpinyin\tmeaning\tdiangu\trank\n"
        "一心一意\tyī xīn yī yì\t专心\t出处\t1\n"
        "三心\tsān xīn\t短\t出处\t2\n"               // two characters
        "画蛇添足\t\t多此一举\t出处\t3\n"            // empty pinyin
        "守株待兔\tshǒu zhū dài tù\t死守\t韩非子\n"  // a field short
        "亡羊补牢\twáng yáng bǔ láo\t补救\t战国策\t5\n");
  write(dir.file("timu.tsv"),
        "passnum\tcylist\n"
        "1\t一心一意,亡羊补牢\n"
        "2\t一心一意,abc\n"  // not an idiom
        "x\t一心一意\n"      // not a level number
        "1\t亡羊补牢\n");    // level twice
  const std::string db = dir.file("xxl");
  const ToolRun r = runTool(dir, "idioms --idioms " + dir.file("idioms.tsv") + " --timu " +
                                     dir.file("timu.tsv") + " -o " + db);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(lines(r.err), 6) << r.err;
  EXPECT_NE(r.err.find("idioms.tsv:3:"), std::string::npos) << r.err;
  EXPECT_EQ(column(db, "select chengyu from pre_org_chengyu"),
            (std::vector<std::string>{"一心一意", "亡羊补牢"}));
  EXPECT_EQ(column(db, "select meaning from chengyu_meaning where chengyu='亡羊补牢'"),
            (std::vector<std::string>{"补救"}));
  EXPECT_EQ(column(db, "select cylist from timu"), (std::vector<std::string>{"一心一意,亡羊补牢"}));
}

TEST_F(ContentBuilderTest, VerseChaptersSplitIntoTheThreeTablesInFileOrder) {
  const std::string head =
      "chapter\ttitle\tauthor\tcontent\tcontent_more\texplain\texplain_more\treview\n";
  write(dir.file("a.tsv"),
        head +
            "1\t静夜思\t〔唐〕李白\t床前明月光，|疑是地上霜。\t一\\n二\t解\t译\t赏\n"
            "1\t坏\t某\tab|c\t\t\t\t\n"                    // not whole characters
            "2\t长\t某\t一二三四五六七八九十，\t\t\t\t\n"  // 10 characters
            "2\t无标\t某\t一二三四五\t\t\t\t\n"            // no closing mark
            "2\t多\t某\t一，|二，|三，|四，|五，|六，|七，|八，|九。\t\t\t\t\n"  // 9 lines
            "5\t章\t某\t千山鸟飞绝，\t\t\t\t\n"                                  // no such chapter
            "3\t江雪\t〔唐〕柳宗元\t千山鸟飞绝，\t全\t解\t译\t赏\n");
  write(dir.file("b.tsv"), head +
                               "3\t早春\t〔唐〕某\t草色遥看近却无。\t\t\t\t\n"
                               "4\t江雪\t〔唐〕某\t万径人踪灭。\t\t\t\t\n");  // title twice
  const std::string db = dir.file("sccg");
  const ToolRun r =
      runTool(dir, "verses --in " + dir.file("a.tsv") + " " + dir.file("b.tsv") + " -o " + db);
  EXPECT_EQ(r.status, 0) << r.err;
  // Five rows of a.tsv and one of b.tsv are bad. The last repeats a title first used in a.tsv, so
  // titles have to be compared across input files, not just within one.
  EXPECT_EQ(lines(r.err), 6) << r.err;
  EXPECT_NE(r.err.find("b.tsv:3:"), std::string::npos) << r.err;
  // The source holds a backslash followed by an n; the stored text must hold a real newline.
  EXPECT_EQ(column(db, "select content_more from poem_tb where t_no=1"),
            (std::vector<std::string>{"一\n二"}));
  // Chapter 3 is stored as book_index 2. Its two verses come from different files, so the result
  // also shows that rows follow the order of the --in arguments.
  EXPECT_EQ(column(db,
                   "select sckp_tb.title || poems_tb.author from sckp_tb, poems_tb where "
                   "sckp_tb.title = poems_tb.title and sckp_tb.book_index = 2"),
            (std::vector<std::string>{"江雪〔唐〕柳宗元", "早春〔唐〕某"}));
}

TEST_F(ContentBuilderTest, StoriesSplitAtLevelHundred) {
  write(dir.file("stories.tsv"),
        "level\tchengyu\ttitle\tcontent\n"
        "1\t一心一意\t一心的故事\t从前\n"
        "100\t亡羊补牢\t补牢\t后来\n"
        "101\t守株待兔\t待兔\t宋人\n"
        "197\t画蛇添足\t多余\t没有这一关\n");
  const ToolRun r = runTool(dir, "stories --in " + dir.file("stories.tsv") + " --low " +
                                     dir.file("low.xml") + " --high " + dir.file("high.xml"));
  EXPECT_EQ(r.status, 0) << r.err;
  std::stringstream low, high;
  low << std::ifstream(dir.file("low.xml")).rdbuf();
  high << std::ifstream(dir.file("high.xml")).rdbuf();
  const eng::ValueMap lo = eng::plist::parseDictionary(low.str(), "low");
  const eng::ValueMap hi = eng::plist::parseDictionary(high.str(), "high");
  // Numbering restarts in the high file: level 100 keeps the key prefix gs100 in the low one,
  // while level 101 becomes gs1.
  EXPECT_EQ(lo.at("gs1_title").asString(), "一心的故事");
  EXPECT_EQ(lo.at("gs100_content").asString(), "后来");
  EXPECT_EQ(hi.at("gs1_title").asString(), "待兔");
  // A kept level gives two keys, title and content: levels 1 and 100 make 4, level 101 makes 2,
  // and level 197 adds nothing to either file.
  EXPECT_EQ(lo.size(), 4u);
  EXPECT_EQ(hi.size(), 2u);
}

TEST_F(ContentBuilderTest, AnUnreadableSourceFailsTheBuild) {
  const ToolRun r = runTool(dir, "idioms --idioms " + dir.file("none.tsv") + " --timu " +
                                     dir.file("none.tsv") + " -o " + dir.file("xxl"));
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.err.find("cannot read"), std::string::npos) << r.err;
  // A failed run must not leave an output database behind.
  EXPECT_FALSE(std::ifstream(dir.file("xxl")));
}

}  // namespace
