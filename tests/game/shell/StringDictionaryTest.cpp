// The shipped string dictionary holds every key the games read, in usable form; lookups of
// missing keys or a released dictionary give empty text.
#include <gtest/gtest.h>

#include "shell/Helpers.h"
#include "tests/support/Fixture.h"

namespace {

// Each test starts with the dictionary loaded by g_readXml and looks up texts by key through
// g_getDicString and g_getDicInt. The tests check that the keys are present, that the texts have
// the shape their readers rely on, and that lookups stay harmless after g_releaseXml.
class StringDictionaryTest : public testsupport::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    g_readXml();
  }
};

TEST_F(StringDictionaryTest, EveryKeyTheGamesReadIsThere) {
  for (const char* key : {"yw", "zw", "sx", "gongxi", "suoyongshijian", "huodexingxing",
                          "guoguanjiangli", "ver_title", "hor_title", "hp", "agreement"})
    EXPECT_FALSE(g_getDicString(key).empty()) << key;
  const std::pair<const char*, const char*> marks[] = {{"biaodian_ju", "。"},
                                                       {"biaodian_dou", "，"},
                                                       {"biaodian_wen", "？"},
                                                       {"biaodian_tan", "！"}};
  for (const auto& [key, mark] : marks) EXPECT_EQ(g_getDicString(key), mark) << key;
}

TEST_F(StringDictionaryTest, TextsFitWhatTheirReadersExpect) {
  // chat_num must match the numbered keys: a count of 10 needs chat0 to chat9, and a gap would
  // show as empty text.
  const int chats = g_getDicInt("chat_num");
  EXPECT_GE(chats, 10);
  for (int i = 0; i < chats; ++i)
    EXPECT_FALSE(g_getDicString("chat" + std::to_string(i)).empty()) << "chat" << i;
  std::vector<std::string> names;
  EXPECT_EQ(g_splitString(g_getDicString("hp"), {","}, names), 10);
  // The crossword layer copies these into 20-byte buffers.
  EXPECT_LT(g_getDicString("ver_title").size(), 20u);
  // size() counts bytes, not characters, and one byte is needed for the terminator. A common
  // Chinese character takes 3 bytes in UTF-8, so six fit (18) and seven do not (21).
  EXPECT_LT(g_getDicString("hor_title").size(), 20u);
  const std::string agreement = g_getDicString("agreement");
  EXPECT_GT(agreement.size(), 2000u);
  std::vector<std::string> paragraphs;
  EXPECT_GE(g_splitString(agreement, {"\n\n"}, paragraphs), 5);
}

TEST_F(StringDictionaryTest, MissingKeyOrReleasedDictionaryGivesEmptyText) {
  EXPECT_EQ(g_getDicString("no_such_key"), "");
  EXPECT_EQ(g_getDicInt("no_such_key"), 0);
  EXPECT_EQ(g_getDicInt("gongxi"), 0);  // no leading digits
  g_releaseXml();
  // Lookups have to cope with this null pointer, as the next two checks show.
  EXPECT_EQ(g_strdic, nullptr);
  EXPECT_EQ(g_getDicString("hp"), "");
  EXPECT_EQ(g_getDicInt("chat_num"), 0);
  g_readXml();  // and it loads again
  EXPECT_FALSE(g_getDicString("hp").empty());
}

}  // namespace
