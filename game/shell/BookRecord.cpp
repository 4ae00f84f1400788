// The book's stored records: parsing and writing the compact keys, and what old progress proves.
#include "shell/BookRecord.h"

#include <algorithm>
#include <charconv>

#include "shell/UserData.h"

namespace book {

namespace {

// A whole decimal number without sign or spaces; -1 otherwise.
int decimal(std::string_view s) {
  int v = -1;
  // Nine digits reach at most 999999999, so the value fits a 32-bit int; an empty or longer text
  // counts as no number.
  if (s.empty() || s.size() > 9) return -1;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // Stopping early also fails: "12x" reads 12 but leaves the x, so it gives -1.
  return ec == std::errc() && end == s.data() + s.size() ? v : -1;
}

int levelsOf(const int* sizes, int count) {
  int n = 0;
  for (int i = 0; i < count; ++i) n += sizes[i];
  return n;
}

bool xxlValid(int a, int) { return a >= 1 && a <= levelsOf(g_xxl_passNumList, kChapterCount); }
bool pplValid(int a, int b) {
  // The chapter is checked first, so the size table is only read at an index from 0 to 3.
  return a >= 1 && a <= kPplChapterCount && b >= 1 && b <= g_ppl_passNumList[a - 1];
}
bool tzValid(int a, int b) {
  return a >= 1 && a <= levelsOf(g_tz_passNumList, kChapterCount) && b >= 1 && b <= 3;
}

const Shape kXxl{"Book_XXL", false, false, &xxlValid};
const Shape kPpl{"Book_PPL", true, true, &pplValid};
const Shape kTz{"Book_TZ", true, false, &tzValid};

}  // namespace

const Shape& xxlShape() { return kXxl; }
const Shape& pplShape() { return kPpl; }
const Shape& tzShape() { return kTz; }

Record Record::parse(const Shape& shape, const std::string& text, std::ostream& log) {
  Record r(shape);
  std::string_view rest = text;
  // A trailing comma leaves an empty rest and ends the loop quietly, while "3,,1" yields an empty
  // entry that is logged and skipped.
  while (!rest.empty()) {
    const size_t comma = rest.find(',');
    const std::string_view entry = rest.substr(0, comma);
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    Item item;
    bool ok = false;
    if (shape.twoPart) {
      const size_t dash = entry.find('-');
      if (dash != std::string_view::npos) {
        // The first dash splits, so "1-2-3" leaves "2-3" as the second part; a part that does not
        // parse becomes -1, which the range check refuses.
        item = {decimal(entry.substr(0, dash)), decimal(entry.substr(dash + 1))};
        ok = shape.valid(item.a, item.b);
      }
    } else {
      item = {decimal(entry), 0};
      ok = shape.valid(item.a, 0);
    }
    if (!ok) {
      log << "progress: " << shape.name << " holds \"" << entry
          << "\", which names nothing; left out\n";
      continue;
    }
    // Repeats merge here: for TZ, "5-1,2-3,5-3" becomes "5-3,2-3".
    r.add(item);
  }
  return r;
}

std::string Record::dump() const {
  std::string out;
  for (const Item& i : items_) {
    if (!out.empty()) out += ',';
    out += std::to_string(i.a);
    if (shape_->twoPart) out += '-' + std::to_string(i.b);
  }
  return out;
}

int Record::find(int a, int b) const {
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i].a == a && (!shape_->bIsPartOfName || items_[i].b == b))
      return static_cast<int>(i);
  return -1;
}

bool Record::add(Item item) {
  // Refusing bad items here keeps each held item within its shape's ranges, for callers other than
  // parse too.
  if (!shape_->valid(item.a, item.b)) return false;
  const int at = find(item.a, item.b);
  if (at < 0) {
    items_.push_back(item);
    return true;
  }
  Item& held = items_[at];
  // Only the TZ shape gets past the first two tests; for the others a repeat changes nothing.
  if (shape_->twoPart && !shape_->bIsPartOfName && item.b > held.b) {
    held.b = item.b;
    return true;
  }
  return false;
}

std::vector<Item> xxlFinishedBefore(int xxlPassNum) {
  std::vector<Item> out;
  // Passing 4 gives levels 1 to 3; 1 or less gives none, and anything above 197 still stops at
  // 196.
  const int last = std::min(xxlPassNum - 1, levelsOf(g_xxl_passNumList, kChapterCount));
  for (int n = 1; n <= last; ++n) out.push_back({n, 0});
  return out;
}

std::vector<Item> pplFinishedBefore(const std::vector<int>& enable, const std::vector<int>& sizes) {
  std::vector<Item> out;
  // The shorter list ends the walk. With enable {3, 1}, chapter 1 yields passes 1 and 2 and
  // chapter 2 none.
  for (size_t c = 0; c < enable.size() && c < sizes.size(); ++c)
    for (int p = 1; p < enable[c] && p <= sizes[c]; ++p)
      out.push_back({static_cast<int>(c) + 1, p});
  return out;
}

int tzSummaryStars(const std::string& summary) {
  // "solved/total,seconds,stars"
  const size_t slash = summary.find('/');
  const size_t c1 = summary.find(',');
  const size_t c2 = c1 == std::string::npos ? c1 : summary.find(',', c1 + 1);
  if (slash == std::string::npos || c1 == std::string::npos || c2 == std::string::npos ||
      slash > c1)
    return 0;
  const std::string_view s = summary;
  const int solved = decimal(s.substr(0, slash));
  const int total = decimal(s.substr(slash + 1, c1 - slash - 1));
  const int stars = decimal(s.substr(c2 + 1));
  // The test on total matters: two unreadable parts are both -1 and would otherwise pass as equal.
  if (total <= 0 || solved != total || stars < 1 || stars > 3) return 0;
  return stars;
}

std::vector<Item> tzFinishedBefore(int crosswords,
                                   const std::function<std::string(int)>& summaryOf) {
  std::vector<Item> out;
  for (int n = 1; n <= crosswords; ++n)
    if (const int stars = tzSummaryStars(summaryOf(n))) out.push_back({n, stars});
  return out;
}

}  // namespace book
