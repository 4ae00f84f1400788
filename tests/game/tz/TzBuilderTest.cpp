// The crossword builder on a short idiom file: bad rows are named and left out, and every one of
// the 200 crosswords is still one the layer can finish, with fewer idioms where too few fit.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include "tests/game/shell/BareDirector.h"
#include "tests/game/tz/CrosswordCheck.h"

namespace {

using testsupport::TempDir;

const std::string kTool = std::string(PELNOR_BINARY_DIR) + "/tools/content/pelnor_content";

int countOf(const std::string& s, const std::string& what) {
  int n = 0;
  for (size_t p = s.find(what); p != std::string::npos; p = s.find(what, p + 1)) ++n;
  return n;
}

class TzBuilderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::ifstream(kTool)) GTEST_SKIP() << "pelnor_content is not built";
  }

  // Runs the crosswords subcommand on `idioms`; the exit status, stderr in `err`.
  int build(const std::string& idioms) {
    std::ofstream(dir.file("idioms.tsv")) << idioms;
    const std::string cmd = kTool + " crosswords --idioms " + dir.file("idioms.tsv") + " --first " +
                            dir.file("d1.xml") + " --second " + dir.file("d2.xml") + " 2>" +
                            dir.file("err.txt");
    const int status = std::system(cmd.c_str());
    std::stringstream s;
    s << std::ifstream(dir.file("err.txt")).rdbuf();
    err = s.str();
    return status;
  }

  TempDir dir;
  std::string err;
};

TEST_F(TzBuilderTest, ShortIdiomFileStillGivesTwoHundredFinishableCrosswords) {
  const std::string tooLong(402, 'x');
  const int status = build(
      "chengyu\tpinyin\tmeaning\tdiangu\trank\n"
      "一心一意\tyī xīn yī yì\t专心\t出处\t1\n"
      "三心二意\tsān xīn èr yì\t不专心\t出处\t2\n"
      "一马当先\tyī mǎ dāng xiān\t领先\t出处\t3\n"
      "万马奔腾\twàn mǎ bēn téng\t声势大\t出处\t4\n"
      "心花怒放\txīn huā nù fàng\t高兴\t出处\t5\n"
      "一言为定\tyī yán wéi dìng\t说定\t出处\t6\n"
      "爱不释手\tài bù shì shǒu\t喜爱\t出处\t7\n"
      "手舞足蹈\tshǒu wǔ zú dǎo\t高兴\t出处\t8\n"
      "三心\tsān xīn\t短\t出处\t9\n"              // two characters
      "画蛇添足\thuà shé tiān\t多余\t出处\t10\n"  // three syllables
      "守株待兔\tshǒu zhū dài tù\t" +
      tooLong +
      "\t出处\t11\n"                                  // meaning too long
      "亡羊补牢\twáng yáng bǔ láo\t补救\t出处\tx\n"   // no rank
      "一心一意\tyī xīn yī yì\t又一行\t出处\t13\n");  // twice
  ASSERT_EQ(status, 0) << err;
  EXPECT_EQ(countOf(err, "row skipped"), 5) << err;
  for (int line : {10, 11, 12, 13, 14})
    EXPECT_NE(err.find("idioms.tsv:" + std::to_string(line) + ":"), std::string::npos) << err;
  // Eight usable idioms: the crosswords planned with more are short, said in one line; so are
  // the two that cross only each other and never make the bigger crosswords.
  EXPECT_EQ(countOf(err, "fewer idioms than planned"), 1) << err;
  EXPECT_NE(err.find("2 idioms are in no crossword"), std::string::npos) << err;
  EXPECT_EQ(countOf(err, "\n"), 7) << err;

  const tzcheck::Source source = tzcheck::readSource(dir.file("idioms.tsv"));
  const eng::ValueMap files[2] = {tzcheck::readDictionaryFile(dir.file("d1.xml")),
                                  tzcheck::readDictionaryFile(dir.file("d2.xml"))};
  std::set<std::string> used;
  for (int p = 1; p <= 200; ++p) {
    const eng::ValueMap& dic = files[p > 100 ? 1 : 0];
    int count = 0;
    for (const std::string& f : tzcheck::crosswordFaults(dic, p, source, &count))
      ADD_FAILURE() << "crossword " << p << ": " << f;
    EXPECT_LE(count, 8) << "crossword " << p;
    for (int k = 1; k <= count; ++k)
      if (auto* t = tzcheck::text(dic, "term" + std::to_string(p) + "_" + std::to_string(k)))
        used.insert(*t);
  }
  for (const char* skipped : {"守株待兔", "画蛇添足", "亡羊补牢"})
    EXPECT_EQ(used.count(skipped), 0u);
  EXPECT_EQ(used.count("三心二意"), 1u);  // its 二 (èr) gives the letter E
}

TEST_F(TzBuilderTest, AFileWithoutAUsableIdiomFailsTheBuild) {
  EXPECT_NE(build("chengyu\tpinyin\tmeaning\tdiangu\trank\n三心\tsān xīn\t短\t出处\t1\n"), 0);
  EXPECT_NE(err.find("no usable idiom"), std::string::npos) << err;
}

}  // namespace
