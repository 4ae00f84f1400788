// The Traditional converter run on small sources: opencc's s2twp with the exceptions table applied
// first, each field on its own, the structure of every file kept, and a character opencc would
// have guessed named until the table settles it.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/game/shell/BareDirector.h"

namespace {

using testsupport::TempDir;

const std::string kTool = std::string(PELNOR_BINARY_DIR) + "/tools/content/pelnor_content";

struct ToolRun {
  int status = -1;
  std::string err;
};

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class TraditionalBuilderTest : public ::testing::Test {
 protected:
  // Converts `tsv` (and `plist` when given) with the exceptions `rows`; the results are in tsv()
  // and plist().
  ToolRun convert(const std::string& tsvText, const std::string& rows, bool strict = false,
                  const std::string& plistText = "") {
    std::ofstream(dir_.file("in.tsv")) << tsvText;
    std::ofstream(dir_.file("exceptions.tsv")) << "simplified\ttraditional\twhy\n" << rows;
    std::string args = " traditional --exceptions " + dir_.file("exceptions.tsv") + " --tsv " +
                       dir_.file("in.tsv") + " " + dir_.file("out.tsv");
    if (!plistText.empty()) {
      std::ofstream(dir_.file("in.xml")) << plistText;
      args += " --plist " + dir_.file("in.xml") + " " + dir_.file("out.xml");
    }
    if (strict) args += " --strict";
    ToolRun r;
    r.status = std::system((kTool + args + " 2>" + dir_.file("err.txt")).c_str());
    r.err = slurp(dir_.file("err.txt"));
    return r;
  }
  std::string tsv() const { return slurp(dir_.file("out.tsv")); }
  std::string plist() const { return slurp(dir_.file("out.xml")); }

  TempDir dir_;
};

TEST_F(TraditionalBuilderTest, EachCellIsConvertedOnItsOwnAndTheRestKept) {
  const std::string source =
      "# 头发 stays in a comment\n"
      "chengyu\tpinyin\tmeaning\n"
      "千钧一发\tqiān jūn yī fà\t头发和后来\n";
  ASSERT_EQ(convert(source, "").status, 0);
  EXPECT_EQ(tsv(),
            "# 头发 stays in a comment\n"
            "chengyu\tpinyin\tmeaning\n"
            "千鈞一髮\tqiān jūn yī fà\t頭髮和後來\n");
}

TEST_F(TraditionalBuilderTest, ExceptionsComeBeforeOpenccAndBareRowsOnlyOutsideItsPhrases) {
  struct Case {
    const char *text, *rows, *expected;
  };
  const Case cases[] = {
      // s2twp's Taiwan wording 的士 (a taxi) swallows the 士 of 士气 unless the table says.
      {"我们的士气", "", "我們計程車氣"},
      {"我们的士气", "士气\t士氣\tmorale\n", "我們的士氣"},
      // The longest row wins where two start at one place.
      {"两只雕", "两只\t兩隻\tmeasure\n两只雕\t兩隻鵰\teagles\n", "兩隻鵰"},
      // A single character is settled for its bare uses: inside opencc's phrase 明了 it stays 瞭.
      {"他明了，写出了游子", "了\t了\tthe particle\n", "他明瞭，寫出了遊子"},
      {"系在船上", "系\t繫\tto tie\n", "繫在船上"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ASSERT_EQ(convert(std::string("text\n") + c.text + "\n", c.rows).status, 0);
    EXPECT_EQ(tsv(), std::string("text\n") + c.expected + "\n");
  }
}

TEST_F(TraditionalBuilderTest, StrictNamesEveryCharacterLeftToOpenccsGuessUntilSettled) {
  const std::string source = "text\n军在山谷里，写出了游子\n";
  ToolRun r = convert(source, "", true);
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.err.find("in.tsv:2: 里 -> 裡"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("in.tsv:2: 了 -> 了"), std::string::npos) << r.err;
  // The phrase rows settle one place; a bare row every bare use.
  r = convert(source, "谷里\t谷裡\tinside the valley\n了\t了\tthe particle\n", true);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(tsv(), "text\n軍在山谷裡，寫出了遊子\n");
}

TEST_F(TraditionalBuilderTest, APropertyListKeepsItsKeysAndConvertsEachString) {
  const std::string source =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
      "<key>term1_1</key><string>一成不变</string><key>sm1_1</key><string>YCBB</string>"
      "<key>后来</key><string>后来</string></dict></plist>\n";
  ASSERT_EQ(convert("text\n", "", false, source).status, 0);
  const std::string out = plist();
  for (const char* want : {"<string>一成不變</string>", "<string>YCBB</string>", "<key>后来</key>",
                           "<string>後來</string>"})
    EXPECT_NE(out.find(want), std::string::npos) << want << " in " << out;
}

// The renderer's made-up bold fills 圖's strokes into a block: a text of the art holding it is
// drawn at normal weight; other texts keep their bold.
TEST_F(TraditionalBuilderTest, ArtTextWithACrowdedCharacterLosesItsMadeUpBold) {
  std::ofstream(dir_.file("exceptions.tsv")) << "simplified\ttraditional\twhy\n";
  std::ofstream(dir_.file("in.svg")) << "<svg><text font-weight=\"bold\" x=\"1\">诗词拼图</text>"
                                        "<text font-weight=\"bold\">成语消除</text></svg>\n";
  const std::string args = " traditional --exceptions " + dir_.file("exceptions.tsv") + " --text " +
                           dir_.file("in.svg") + " " + dir_.file("out.svg");
  ASSERT_EQ(std::system((kTool + args).c_str()), 0);
  EXPECT_EQ(slurp(dir_.file("out.svg")),
            "<svg><text font-weight=\"normal\" x=\"1\">詩詞拼圖</text>"
            "<text font-weight=\"bold\">成語消除</text></svg>\n");
}

TEST_F(TraditionalBuilderTest, ABadExceptionRowIsReportedAndSkipped) {
  ToolRun r = convert("text\n士气\n", "士气\t\tno form\n士气\t士氣\tmorale\n士气\t士気\ttwice\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.err.find("needs both forms"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("settled twice"), std::string::npos) << r.err;
  EXPECT_EQ(tsv(), "text\n士氣\n");
}

}  // namespace
