// Crossword files and the saved play state: any file builds a playable (maybe empty) crossword,
// any saved text restores onto it, and what is written back reads back the same.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "engine/core/PList.h"
#include "tz/TZ_Crossword.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  // Split at the first NUL: a crossword file, then a saved "PlayData" text.
  size_t cut = bytes.find('\0');
  std::string file = bytes.substr(0, cut);
  std::string saved = cut == std::string::npos ? std::string() : bytes.substr(cut + 1);
  std::ostringstream log;
  eng::ValueMap m = eng::plist::parseDictionary(file, "fuzz crossword");
  for (int passNum : {1, 2}) {
    tz::Crossword c = tz::Crossword::build(m, passNum, log);
    tz::restorePlayData(c, saved, log);
    std::string once = tz::dumpPlayData(c);
    tz::Crossword d = tz::Crossword::build(m, passNum, log);
    tz::restorePlayData(d, once, log);
    if (tz::dumpPlayData(d) != once) __builtin_trap();  // the saved state must round-trip
    tz::Summary s;
    (void)tz::readSummary(saved, s);
    (void)tz::readSummary(tz::dumpSummary(c, 42), s);
    for (int i = 0; i < static_cast<int>(c.cells().size()); ++i)
      (void)c.meanings(i, "横：", "竖：");
  }
  return 0;
}
