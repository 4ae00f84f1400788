// The book (藏书): every idiom, verse and crossword idiom the player has finished, in three tabs in
// the order they were met, with how many of all there are; a search by pinyin initials, typed on
// its own letter keyboard or the physical keys; a tap on a row opens its page.
#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Label.h"
#include "engine/core/Layer.h"
#include "engine/core/Menu.h"
#include "engine/core/TableView.h"
#include "menus/BookContent.h"

class BookKeyboard;
class BookEntryDlgLayer;

class BookLayer : public eng::Layer,
                  public eng::TableViewDataSource,
                  public eng::TableViewDelegate {
 public:
  static constexpr int kTabTag = 10;  // + the tab
  static constexpr int kCountTag = 20;
  static constexpr int kSearchTag = 21;
  static constexpr int kQueryTag = 22;
  static constexpr int kEmptyTag = 23;
  static constexpr int kKeyboardTag = 24;
  static constexpr int kEntryTag = 123456;  // the page over the list
  static constexpr float kRowHeight = 120;
  // Children of a row.
  static constexpr int kRowTitleTag = 1;
  static constexpr int kRowSubtitleTag = 2;

  BookLayer() = default;
  // The records are read from stored progress when the layer is set up, a tab's entries from the
  // shipped content when it is first shown.
  bool init() override;
  static std::vector<std::string> pictures();

  void showTab(int tab);
  void typeKey(char c);  // 'A'..'Z', '\b' delete, '\n' done
  void showKeyboard(bool shown);
  void openEntry(int row);
  void leave();

  int tab() const { return m_tab; }
  const std::string& query() const { return m_query; }
  // The entries the list shows now (the tab's, narrowed by the search), in order.
  std::vector<const book::Entry*> shown() const;
  eng::TableView* tableView() const { return m_table.get(); }
  BookKeyboard* keyboard() const;
  BookEntryDlgLayer* entryPage() const;

  eng::Size tableCellSizeForIndex(eng::TableView* table, long idx) override;
  eng::Ptr<eng::TableViewCell> tableCellAtIndex(eng::TableView* table, long idx) override;
  long numberOfCellsInTableView(eng::TableView* table) override;
  void tableCellTouched(eng::TableView* table, eng::TableViewCell* cell) override;
  void scrollViewDidScroll(eng::ScrollView* view) override;
  void scrollViewDidZoom(eng::ScrollView*) override {}

 private:
  void keyReleased(eng::KeyCode k);
  void refresh();  // the count, the query, the list after a change of tab or query
  void layoutList();

  book::Records m_records;
  std::unique_ptr<book::Content> m_content;
  book::Book m_book;  // the tabs read so far
  std::array<bool, book::kTabCount> m_read{};
  int m_tab = book::kIdioms;
  std::string m_query;
  std::vector<int> m_found;  // indices into the tab's entries
  float m_listBottom = 40;   // the list's lowest edge: the screen's, or above the keyboard
  eng::Ptr<eng::TableView> m_table;
  std::vector<eng::Ptr<eng::MenuItemImage>> m_tabs;
};
