// The edition check (pelnor_content compare-editions) on two tiny asset trees: a faithful
// Traditional twin passes, and each fault a conversion could make is named.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "tests/game/shell/BareDirector.h"

namespace {

using testsupport::TempDir;
namespace fs = std::filesystem;

// Each test describes a Simplified and a Traditional edition as small values, changes one detail,
// and lets check() write both as asset trees on disk. check() then runs the built pelnor_content
// program through the shell and hands back its status and printed text. simplified() and
// traditional() are the matching pair the tests start from, so a refusal can be put down to the
// one detail changed. The program has to be built before these tests run.
const std::string kTool = std::string(PELNOR_BINARY_DIR) + "/tools/content/pelnor_content";

using Strings = std::map<std::string, std::string>;

// Holds just the strings a test may vary; writeTree supplies the author and the pinyin itself, the
// same for both editions.
struct Edition {
  Strings crossword;  // tz/dicData1.xml
  std::string idiom, verseTitle, verseLine;
};

// One crossword of two idioms crossing on their first character, one idiom level, one verse.
Edition simplified() {
  // The first idiom fills cells 1,1 to 1,4 and the second 1,1 to 4,1, so they share cell 1,1,
  // where both have 千. The sm strings carry one letter per character.
  return {{{"ciNum1", "2"},
           {"term1_1", "千里迢迢"},
           {"pos1_1", "1,1;1,2;1,3;1,4"},
           {"sm1_1", "QLTT"},
           {"term1_2", "千军万马"},
           {"pos1_2", "1,1;2,1;3,1;4,1"},
           {"sm1_2", "QJWM"}},
          "千里迢迢",
          "静夜思",
          "床前明月光，"};
}
// Starts from a copy, so keys, positions and letters stay identical. The idiom is left alone
// because 千里迢迢 is written the same in both scripts.
Edition traditional() {
  Edition e = simplified();
  e.crossword["term1_1"] = "千里迢迢";
  e.crossword["term1_2"] = "千軍萬馬";
  e.verseTitle = "靜夜思";
  e.verseLine = "床前明月光，";
  return e;
}

// Values are written without escaping, so they must not hold markup characters such as & or <. An
// empty map gives an empty dictionary.
void writePlist(const std::string& path, const Strings& values) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream out(path);
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>";
  for (const auto& [k, v] : values) out << "<key>" << k << "</key><string>" << v << "</string>";
  out << "</dict></plist>\n";
}

// Returns void because ASSERT needs it. A failed ASSERT leaves only this function, and the caller
// carries on.
void sql(const std::string& db, const std::string& statements) {
  sqlite3* h = nullptr;
  ASSERT_EQ(sqlite3_open(db.c_str(), &h), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(h, statements.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
      << sqlite3_errmsg(h);
  sqlite3_close(h);
}

// Needs a fresh directory, as "create table" fails on a database that already has the table. Texts
// are spliced between single quotes, so they must not contain one.
void writeTree(const std::string& dir, const Edition& e) {
  fs::create_directories(dir);
  writePlist(dir + "/strData.xml", {{"yw", e.verseTitle}});
  writePlist(dir + "/cygs.xml", {});
  writePlist(dir + "/cygs_high.xml", {});
  writePlist(dir + "/tz/dicData1.xml", e.crossword);
  writePlist(dir + "/tz/dicData2.xml", {});
  sql(dir + "/xxl",
      "create table timu (passnum integer, cylist text);"
      "create table pre_org_chengyu (chengyu text, pinyin text, diangu text);"
      "insert into timu values (1, '" +
          e.idiom +
          "');"
          "insert into pre_org_chengyu values ('" +
          e.idiom + "', 'qiān lǐ tiáo tiáo', '');");
  sql(dir + "/sccg",
      "create table poems_tb (title text, author text, content_more text);"
      "create table sckp_tb (title text, book_index integer, content text);"
      "insert into poems_tb values ('" +
          e.verseTitle + "', '李白', '" + e.verseLine +
          "');"
          "insert into sckp_tb values ('" +
          e.verseTitle + "', 1, '" + e.verseLine + "');");
}

// Every test gets its own directory, and check() may run several times in it because it starts by
// clearing the trees.
class EditionCheckTest : public ::testing::Test {
 protected:
  // Writes both trees and runs the check; returns its status and what it said.
  std::pair<int, std::string> check(const Edition& t, const std::string& crossings = "",
                                    const Edition& source = simplified()) {
    // The Traditional tree lies inside the Simplified one, so removing s clears both.
    const std::string s = dir_.file("s"), tw = dir_.file("s/zh-Hant");
    fs::remove_all(s);
    writeTree(s, source);
    writeTree(tw, t);
    // With only a heading, no exception is granted; crossings rows are added below their own
    // heading.
    std::ofstream(dir_.file("exceptions.tsv")) << "simplified\ttraditional\twhy\n";
    std::ofstream(dir_.file("crossings.tsv")) << "crossword\tcell\tforms\twhy\n" << crossings;
    const std::string cmd = kTool + " compare-editions --simplified " + s + " --traditional " + tw +
                            " --exceptions " + dir_.file("exceptions.tsv") + " --crossings " +
                            dir_.file("crossings.tsv") + " >" + dir_.file("out.txt") + " 2>&1";
    // Only zero or not zero matters. A program that couldn't start also gives a nonzero status, so
    // tests of a refusal look for its wording too.
    const int status = std::system(cmd.c_str());
    std::ifstream in(dir_.file("out.txt"));
    std::stringstream text;
    text << in.rdbuf();
    return {status, text.str()};
  }
  TempDir dir_;
};

// The control for the tests below: without it, their refusals could come from the baseline itself.
TEST_F(EditionCheckTest, AFaithfulTwinPasses) {
  const auto [status, out] = check(traditional());
  EXPECT_EQ(status, 0) << out;
}

TEST_F(EditionCheckTest, EachFaultOfAConversionIsNamed) {
  struct Case {
    const char* name;
    std::function<void(Edition&)> fault;
    const char* says;
  };
  // In the split crossing, 韆 lands on cell 1,1 while the other idiom still has 千 there. The longer
  // verse line has seven characters against six, counting the comma.
  const Case cases[] = {
      {"a Simplified-only character left", [](Edition& e) { e.crossword["term1_2"] = "千军萬馬"; },
       "Simplified-only character"},
      {"a letter changed", [](Edition& e) { e.crossword["sm1_2"] = "QJWN"; }, "holds no Chinese"},
      {"a key lost", [](Edition& e) { e.crossword.erase("pos1_2"); }, "pos1_2: missing"},
      {"a crossing split", [](Edition& e) { e.crossword["term1_2"] = "韆軍萬馬"; },
       "cell 1,1 holds"},
      {"a verse line of another length", [](Edition& e) { e.verseLine = "床前明月光光，"; },
       "characters where"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new twin for each case, so faults don't add up.
    Edition e = traditional();
    c.fault(e);
    const auto [status, out] = check(e);
    EXPECT_NE(status, 0) << out;
    EXPECT_NE(out.find(c.says), std::string::npos) << out;
  }
}

TEST_F(EditionCheckTest, AVerseLineTakesNoTaiwanWording) {
  Edition source = simplified(), twin = traditional();
  source.verseLine = "床前信息光，";
  // Both words have two characters, so comparing lengths would not notice the swap.
  twin.verseLine = "床前資訊光，";  // s2twp's wording for 信息; the script alone writes 信息
  const auto [status, out] = check(twin, "", source);
  EXPECT_NE(status, 0);
  EXPECT_NE(out.find("a Taiwan wording for 信"), std::string::npos) << out;
  twin.verseLine = "床前信息光，";
  EXPECT_EQ(check(twin, "", source).first, 0);
}

TEST_F(EditionCheckTest, ANamedCrossingIsAllowedAndAStaleOneIsNot) {
  Edition split = traditional();
  split.crossword["term1_2"] = "韆軍萬馬";
  // The row names crossword 1, cell 1,1 and both forms, which allows the same split that is
  // refused without it.
  EXPECT_EQ(check(split, "1\t1,1\t千 韆\tfor the test\n").first, 0);
  // Here both idioms have 千 in that cell, so the row matches no split and is itself reported.
  const auto [status, out] = check(traditional(), "1\t1,1\t千 韆\tfor the test\n");
  EXPECT_NE(status, 0);
  EXPECT_NE(out.find("no such crossing"), std::string::npos) << out;
}

}  // namespace
