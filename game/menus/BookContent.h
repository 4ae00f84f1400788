// The book's pages: the stored records turned into entries (an idiom with its pinyin, meaning and
// source; a verse with its translation and appreciation; a crossword idiom with its meaning),
// from a content source that tests can stand in for.
#pragma once
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/TableRows.h"
#include "shell/BookRecord.h"

namespace book {

enum Tab { kIdioms = 0, kVerses = 1, kCrosswords = 2, kTabCount = 3 };

struct Entry {
  std::string title;     // the idiom, or the verse's title
  std::string subtitle;  // pinyin, or the verse's author
  std::string initials;  // of the title, for the search
  std::string where;     // where it was met: "第一章 第1关"
  // The detail page: sections of a heading and its text, in order.
  std::vector<std::pair<std::string, std::string>> sections;
  int storyLevel = 0;  // XXL level whose story goes on the page (its first idiom); 0 for none
};

struct IdiomText {
  std::string pinyin, meaning, source;
};
struct CrosswordIdiom {
  std::string term, meaning, initials;
};

// Everything the book reads of the games' content.
class Content {
 public:
  virtual ~Content() = default;
  // Every idiom of the idiom match with its pinyin: what verse titles learn their initials from.
  virtual std::vector<std::pair<std::string, std::string>> allPinyin() = 0;
  virtual std::vector<std::string> levelIdioms(int level) = 0;  // XXL global level
  virtual IdiomText idiom(const std::string& chengyu) = 0;
  // The story told after XXL level `level`: title and text.
  virtual std::pair<std::string, std::string> story(int level) = 0;
  virtual PoemTableRow verse(int chapter, int pass) = 0;
  virtual std::vector<CrosswordIdiom> crossword(int passNum) = 0;
  // How many different entries each tab can hold once everything is played.
  virtual int total(Tab tab) = 0;
};

// The shipped content: the idiom and verse databases opened read-only where they are installed,
// the story files and the crossword files. Reads only what is asked for, and keeps it.
std::unique_ptr<Content> shippedContent();

struct Book {
  std::array<std::vector<Entry>, kTabCount> entries;
  std::array<int, kTabCount> totals{};
};

// The stored records of the three games, one per tab.
struct Records {
  Record xxl{xxlShape()}, ppl{pplShape()}, tz{tzShape()};
};

// One tab's entries, in the order met; an idiom met twice is listed once. Verse initials come
// from what the idioms teach of their characters.
std::vector<Entry> entriesOf(Tab tab, const Records& records, Content& content);
// The entry with its level's story as its last section, read when its page opens (a story is
// long, and only one page is open at a time).
Entry withStory(Entry entry, Content& content);
// Every tab at once.
Book build(const Records& records, Content& content);

// "第一章 第3关" for XXL and TZ (chapter and level as the level pages number them),
// "第一卷 第3首" for a verse.
std::string levelCaption(int type, int chapter, int pass);

}  // namespace book
