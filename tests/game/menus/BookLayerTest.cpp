// The book screen: reached from the start menu, its tabs and counts over stored progress, the
// search typed on its keyboard or the physical keys, a row's page, and the back key.
#include "engine/core/Label.h"
#include "menus/BookEntryDlgLayer.h"
#include "menus/BookKeyboard.h"
#include "menus/BookLayer.h"
#include "menus/StartLayer.h"
#include "menus/wScrollLabel.h"
#include "tests/game/menus/MenuTestSupport.h"

using namespace eng;

namespace {

class BookLayerTest : public testsupport::HeadlessTest {
 protected:
  void SetUp() override {
    // An old store: two idiom levels and a verse won, a crossword solved, before the book.
    settings_->setInt("XXL_PASSNUM", 3);
    settings_->setBool("Kestro_Data_Existed", true);
    settings_->setInt("1_EnableQuestionNum", 2);
    settings_->setString("PlayDataSummary1", "3/3,100,3");
    HeadlessTest::SetUp();
    launchGame();
    run().wait(2.5);
  }
  // Opens the book the way a player does, from the start menu's button.
  BookLayer* openFromStart() {
    run().tap({80, 472});
    run().wait(0.7);
    return dynamic_cast<BookLayer*>(find("BookLayer"));
  }
  static std::vector<std::string> titles(const BookLayer* b) {
    std::vector<std::string> out;
    for (const book::Entry* e : b->shown()) out.push_back(e->title);
    return out;
  }
  static std::string countText(BookLayer* b) {
    auto* l = b->getChildByTag<Label>(BookLayer::kCountTag);
    return l ? l->getString() : std::string();
  }
  void tapKey(BookLayer* b, int tag) {
    Node* key = b->keyboard()->keys()->getChildByTag(tag);
    ASSERT_NE(key, nullptr) << tag;
    run().tap(centreOf(key));
    run().frames(1);
  }
};

TEST_F(BookLayerTest, AnOldStoreFillsEveryTabInTheOrderMet) {
  BookLayer* b = openFromStart();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(titles(b), (std::vector<std::string>{"守株待兔", "大吃一惊", "名副其实", "浩浩荡荡",
                                                 "画蛇添足", "前所未有", "四通八达", "不知不觉"}));
  EXPECT_EQ(countText(b), "已收录 8/536");
  b->showTab(book::kVerses);
  EXPECT_EQ(titles(b), std::vector<std::string>{"静夜思"});
  EXPECT_EQ(countText(b), "已收录 1/375");
  b->showTab(book::kCrosswords);
  EXPECT_EQ(b->shown().size(), 3u);
  // The rows on screen are the ones listed.
  TableViewCell* row = b->tableView()->cellAtIndex(0);
  ASSERT_NE(row, nullptr);
  auto* title = row->getChildByTag<Label>(BookLayer::kRowTitleTag);
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->getString(), b->shown()[0]->title);
}

TEST_F(BookLayerTest, SearchTypedOnTheKeyboardOrTheKeysNarrowsTheList) {
  BookLayer* b = openFromStart();
  ASSERT_NE(b, nullptr);
  run().tap({360, 970});  // the search box
  run().frames(1);
  ASSERT_NE(b->keyboard(), nullptr);
  tapKey(b, 'S');
  tapKey(b, 'Z');
  EXPECT_EQ(b->query(), "SZ");
  EXPECT_EQ(titles(b), std::vector<std::string>{"守株待兔"});
  tapKey(b, BookKeyboard::kDeleteTag);
  EXPECT_EQ(b->query(), "S");
  EXPECT_EQ(titles(b), (std::vector<std::string>{"守株待兔", "四通八达"}));

  // The physical keys type too, and Backspace deletes.
  run().key(KeyCode::Backspace);
  for (KeyCode k : {KeyCode::B, KeyCode::Z, KeyCode::B, KeyCode::J}) run().key(k);
  run().frames(1);
  EXPECT_EQ(b->query(), "BZBJ");
  EXPECT_EQ(titles(b), std::vector<std::string>{"不知不觉"});
  run().key(KeyCode::Q);
  run().frames(1);
  EXPECT_TRUE(b->shown().empty());
  auto* empty = b->getChildByTag<Label>(BookLayer::kEmptyTag);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->getString(), "没有找到，换几个字母试试。");

  // The search stays when the tab changes; done puts the keyboard away.
  tapKey(b, BookKeyboard::kDoneTag);
  EXPECT_EQ(b->keyboard(), nullptr);
  b->showTab(book::kVerses);
  EXPECT_EQ(b->query(), "BZBJQ");
}

TEST_F(BookLayerTest, ARowOpensItsPageAndTheBackKeyClosesPageKeyboardThenTheBook) {
  BookLayer* b = openFromStart();
  ASSERT_NE(b, nullptr);
  b->showTab(book::kVerses);
  run().tap(menutest::rowCentre(b->tableView()->cellAtIndex(0), {660, BookLayer::kRowHeight}));
  run().wait(0.3);
  BookEntryDlgLayer* page = b->entryPage();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->entry().title, "静夜思");
  ASSERT_NE(page->text(), nullptr);
  const std::string text = page->text()->getLabel()->getString();
  for (const char* part : {"【原文】", "床前明月光", "【译文】", "【赏析】"})
    EXPECT_NE(text.find(part), std::string::npos) << part;

  run().keyBack();
  run().wait(0.3);
  EXPECT_EQ(b->entryPage(), nullptr);
  EXPECT_EQ(find("BookLayer"), b);

  b->showKeyboard(true);
  run().keyBack();
  run().frames(1);
  EXPECT_EQ(b->keyboard(), nullptr);
  EXPECT_EQ(find("BookLayer"), b);

  run().keyBack();
  run().wait(0.7);
  EXPECT_NE(find("StartLayer"), nullptr);
}

}  // namespace
