// The book's search: pinyin initials and which entries a run of letters finds.
#include <gtest/gtest.h>

#include "menus/BookSearch.h"

namespace {

TEST(BookSearch, PinyinGivesOneCapitalPerSyllable) {
  struct Case {
    const char* pinyin;
    const char* initials;
  };
  for (const Case c : {Case{"yī xīn yī yì", "YXYY"}, Case{"ài bù shì shǒu", "ABSS"},
                       Case{"ǒu duàn sī lián", "ODSL"}, Case{"èr lóng xì zhū", "ELXZ"},
                       Case{"lǜ shuǐ qīng shān", "LSQS"}, Case{"  Zì  zuò zì shòu ", "ZZZS"},
                       Case{"", ""}, Case{"1 a", "?A"}}) {
    EXPECT_EQ(book::pinyinInitials(c.pinyin), c.initials) << c.pinyin;
  }
}

TEST(BookSearch, LettersFindTheEntriesTheyBegin) {
  // 一心一意, 一心二用, 守株待兔, 静夜思 (a verse title, one character unknown)
  const std::vector<std::string> initials = {"YXYY", "YXEY", "SZDT", "JY?"};
  struct Case {
    const char* query;
    std::vector<int> found;
  };
  const Case cases[] = {
      {"YXYY", {0}},      {"yxyy", {0}},  {"YX", {0, 1}}, {"Y", {0, 1}},
      {"", {0, 1, 2, 3}}, {"S Z-D", {2}}, {"ZDT", {}},    {"YXYYY", {}},
      {"JY", {3}},        {"JYS", {}},    {"Q", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(book::search(initials, c.query), c.found) << c.query;
}

TEST(BookSearch, CharactersLearnTheirInitialsFromIdioms) {
  std::map<std::string, char> known;
  book::learnInitials("守株待兔", "SZDT", known);
  book::learnInitials("明月几时", "MYJS", known);
  // A character keeps what it was first taught.
  book::learnInitials("明白", "XB", known);
  EXPECT_EQ(book::initialsOf("明月", known), "MY");
  EXPECT_EQ(book::initialsOf("守夜", known), "S?");
  EXPECT_EQ(book::initialsOf("a明", known), "?M");
}

}  // namespace
