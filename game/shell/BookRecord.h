// What the book holds of each game, as stored: the levels, verses and crosswords finished, in the
// order they were first finished, in one compact text key per game. Plain code, no scene.
#pragma once
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace book {

// One finished item: XXL {level, 0}, PPL {chapter, pass}, TZ {crossword, best stars}.
struct Item {
  int a = 0, b = 0;
  bool operator==(const Item&) const = default;
};

// The shape of one game's key: which numbers an item may hold, and whether `b` names the item
// (PPL: chapter and pass) or only rides along with it (TZ: the stars, kept at their best).
struct Shape {
  const char* name;    // the key, for messages
  bool twoPart;        // items are "a-b"; otherwise "a"
  bool bIsPartOfName;  // two items with the same a but different b are different items
  bool (*valid)(int a, int b);
};

const Shape& xxlShape();  // "3,1,2": global level numbers 1..196
const Shape& pplShape();  // "1-1,1-2": chapter 1..4 and a pass of that chapter
const Shape& tzShape();   // "1-3,5-2": crossword 1..200 and its best stars 1..3

class Record {
 public:
  explicit Record(const Shape& shape) : shape_(&shape) {}
  // The stored text. Entries that are not of the shape, or out of range, are left out with one
  // line on `log`; a repeated item keeps its first place (and, when it carries stars, the best).
  static Record parse(const Shape& shape, const std::string& text, std::ostream& log);
  std::string dump() const;

  // Adds an item at the end; an item already held keeps its place (its stars raised to `b` when
  // higher). True when the record changed.
  bool add(Item item);
  bool contains(int a, int b = 0) const { return find(a, b) >= 0; }
  // The item's index, -1 when it is not held (b is only compared when it names the item).
  int find(int a, int b = 0) const;
  const std::vector<Item>& items() const { return items_; }
  size_t size() const { return items_.size(); }

 private:
  const Shape* shape_;
  std::vector<Item> items_;
};

// What older progress proves finished, for a store written before the book existed (or a key lost).
// XXL: every level below the highest open one. PPL: every pass below a chapter's open count.
// TZ: every crossword whose saved summary says it was solved whole, with the summary's stars.
std::vector<Item> xxlFinishedBefore(int xxlPassNum);
std::vector<Item> pplFinishedBefore(const std::vector<int>& enableQuestionNums,
                                    const std::vector<int>& chapterSizes);
// `summaryOf(n)` is crossword n's stored "solved/total,seconds,stars" text (empty when none).
std::vector<Item> tzFinishedBefore(int crosswords,
                                   const std::function<std::string(int)>& summaryOf);

// The stars of a solved crossword's summary "solved/total,seconds,stars"; 0 when it is not solved
// whole or not of that shape.
int tzSummaryStars(const std::string& summary);

}  // namespace book
