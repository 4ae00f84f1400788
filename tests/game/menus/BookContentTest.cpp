// The book's pages read from the shipped content: what a first level, verse and crossword put in
// it, an idiom met twice listed once, the counts, and the captions of where things were met.
#include <gtest/gtest.h>

#include "menus/BookContent.h"
#include "menus/BookSearch.h"
#include "shell/PassPara.h"
#include "tests/support/Fixture.h"

namespace {

class BookContentTest : public testsupport::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    launchGame();
  }
  static book::Record record(const book::Shape& shape, std::vector<book::Item> items) {
    book::Record r(shape);
    for (const book::Item& i : items) r.add(i);
    return r;
  }
  static std::vector<std::string> titles(const std::vector<book::Entry>& entries) {
    std::vector<std::string> out;
    for (const auto& e : entries) out.push_back(e.title);
    return out;
  }
};

TEST_F(BookContentTest, FirstLevelVerseAndCrosswordFillTheirTabs) {
  auto content = book::shippedContent();
  const book::Book b =
      book::build({record(book::xxlShape(), {{1, 0}}), record(book::pplShape(), {{1, 1}}),
                   record(book::tzShape(), {{1, 3}})},
                  *content);

  const auto& idioms = b.entries[book::kIdioms];
  EXPECT_EQ(titles(idioms),
            (std::vector<std::string>{"守株待兔", "大吃一惊", "名副其实", "浩浩荡荡"}));
  for (const auto& e : idioms) {
    SCOPED_TRACE(e.title);
    EXPECT_EQ(e.initials.size(), 4u);
    EXPECT_FALSE(e.subtitle.empty());  // pinyin
    ASSERT_GE(e.sections.size(), 2u);
    EXPECT_EQ(e.sections[0].first, "【释义】");
    EXPECT_FALSE(e.sections[0].second.empty());
    EXPECT_FALSE(e.sections[1].second.empty());
    EXPECT_EQ(e.where, "第一章 第1关");
  }
  EXPECT_EQ(idioms[0].initials, "SZDT");
  // The level's story goes with its first idiom only, read when its page opens.
  EXPECT_EQ(book::withStory(idioms[0], *content).sections.size(), 3u);
  EXPECT_EQ(book::withStory(idioms[1], *content).sections.size(), 2u);

  const auto& verses = b.entries[book::kVerses];
  ASSERT_EQ(verses.size(), 1u);
  EXPECT_EQ(verses[0].title, "静夜思");
  EXPECT_NE(verses[0].subtitle.find("李白"), std::string::npos);
  EXPECT_EQ(verses[0].where, "第一卷 第1首");
  ASSERT_EQ(verses[0].sections.size(), 3u);
  for (const auto& [heading, text] : verses[0].sections) EXPECT_FALSE(text.empty()) << heading;

  const auto& cross = b.entries[book::kCrosswords];
  EXPECT_GE(cross.size(), 3u);
  for (const auto& e : cross) {
    SCOPED_TRACE(e.title);
    EXPECT_EQ(e.initials.size(), 4u);
    EXPECT_EQ(book::search({e.initials}, e.initials), std::vector<int>{0});
    ASSERT_EQ(e.sections.size(), 1u);
    EXPECT_FALSE(e.sections[0].second.empty());
  }

  EXPECT_EQ(b.totals[book::kIdioms], 536);
  EXPECT_EQ(b.totals[book::kVerses], 375);
  EXPECT_GT(b.totals[book::kCrosswords], 400);
}

TEST_F(BookContentTest, AnIdiomMetAgainIsListedOnceWhereItWasFirstMet) {
  auto content = book::shippedContent();
  // Every level of the first two chapters: idioms come back in later levels.
  std::vector<book::Item> levels;
  for (int n = 20; n >= 1; --n) levels.push_back({n, 0});
  book::Records records;
  records.xxl = record(book::xxlShape(), levels);
  const book::Book b = book::build(records, *content);
  std::set<std::string> seen;
  for (const auto& e : b.entries[book::kIdioms])
    EXPECT_TRUE(seen.insert(e.title).second) << e.title;
  // Met in the order the levels were finished: level 20 first.
  ASSERT_FALSE(b.entries[book::kIdioms].empty());
  EXPECT_EQ(b.entries[book::kIdioms][0].where, "第二章 第12关");
}

TEST_F(BookContentTest, CaptionsNameChapterAndLevel) {
  EXPECT_EQ(book::levelCaption(GAME_TYPE_XXL, 1, 1), "第一章 第1关");
  EXPECT_EQ(book::levelCaption(GAME_TYPE_TZ, 10, 36), "第十章 第36关");
  EXPECT_EQ(book::levelCaption(GAME_TYPE_PPL, 4, 101), "第四卷 第101首");
}

}  // namespace
