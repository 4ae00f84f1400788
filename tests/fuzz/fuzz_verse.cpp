// Verse rows: any content gives a board of whole characters that scrambles, checks, exchanges and
// auto-fixes without a crash, and stays a permutation of its tiles.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ppl/QiPan.h"
#include "ppl/ShiCi.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The first bytes steer the moves; the rest is the verse's content.
  const size_t steer = size < 16 ? size : 16;
  PoemTableRow row;
  row.title = "fuzz";
  row.content.assign(reinterpret_cast<const char*>(data) + steer, size - steer);
  ShiCi shici;
  shici.parseRow(row);
  for (const auto& line : shici.lines)
    if (line.size() % 3 != 0 || line.size() > 3 * ppl::kMaxLineZi) __builtin_trap();

  QiPan pan;
  pan.initByShici(shici);
  pan.makeTiles(shici, {"。", "，", "？", "！"});
  size_t k = 0;
  ppl::Random rnd = [&] { return static_cast<long>(k < steer ? data[k++] : k++); };
  pan.putZi(pan.genOkZiList(1 + (steer ? data[0] % 4 : 0), rnd), rnd);
  ppl::Events ev;
  int locked = 0;
  pan.checkResultForInit(locked, ev);
  const int n = pan.tileCount();
  for (size_t i = 1; n > 1 && i + 1 < steer; i += 2) {
    pan.exchange(data[i] % n, data[i + 1] % n);
    pan.checkResult(ev, true);
    const auto& t = pan.tiles[data[i] % n];
    pan.findOkZi(t.col, t.row, ev);
  }
  std::set<std::pair<int, int>> cells;
  for (const auto& t : pan.tiles) cells.insert({t.col, t.row});
  if (static_cast<int>(cells.size()) != n) __builtin_trap();  // two tiles on one cell
  return 0;
}
