// One page of the book over its list: the idiom or verse, its pinyin or author, where it was met,
// and its texts (meaning and source, or the verse with its translation and appreciation) in a
// scroll label like the result pages'. The back key or its button closes it.
#pragma once
#include "engine/core/ModalLayer.h"
#include "menus/BookContent.h"

class wScrollLabel;

class BookEntryDlgLayer : public eng::ModalLayer {
 public:
  static constexpr int kPageTag = 1;
  static constexpr int kTitleTag = 2;
  static constexpr int kTextTag = 3;

  explicit BookEntryDlgLayer(book::Entry entry) : m_entry(std::move(entry)) {}
  bool init() override;
  void close(eng::Node* sender);
  const book::Entry& entry() const { return m_entry; }
  // The page's text: each section's heading on its own line, then its text.
  static std::string pageText(const book::Entry& e);
  wScrollLabel* text() const;

 private:
  book::Entry m_entry;
};
