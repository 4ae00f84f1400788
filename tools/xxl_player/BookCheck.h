// After a scripted run: back to the start menu, into the book, and a look that every entry the
// run earned is there (its tab's count, and each entry found by the search on its initials).
#pragma once
#include <ostream>
#include <string>
#include <vector>

#include "MenuWalk.h"

namespace xxlplayer {

struct BookEntry {
  std::string title;     // as the row shows it
  std::string initials;  // what the search is typed with
};

class BookCheck : public MenuWalk {
 public:
  BookCheck(GameProcess& game, std::ostream& log, std::string name)
      : MenuWalk(game, log, std::move(name)) {}

  // From whatever menu or play screen the run ended on. `tab` 0 idioms, 1 verses, 2 crosswords;
  // `total` the count of all the tab can hold. False after a failure line.
  bool check(int tab, const std::vector<BookEntry>& earned, int total);
  int searched() const { return searched_; }

 private:
  bool toStartMenu();
  // Types `typed` into the search and looks for every one of `entries` among the rows.
  bool find(const std::string& typed, const std::vector<const BookEntry*>& entries);
  int searched_ = 0;
};

}  // namespace xxlplayer
