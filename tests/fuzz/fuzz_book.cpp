// The book's stored keys and its search: any stored text parses to a record that writes itself
// back the same, and any pinyin or query gives initials and finds, never a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>

#include "menus/BookSearch.h"
#include "shell/BookRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  for (const book::Shape* shape : {&book::xxlShape(), &book::pplShape(), &book::tzShape()}) {
    std::ostringstream log;
    const book::Record r = book::Record::parse(*shape, text, log);
    const std::string dumped = r.dump();
    std::ostringstream quiet;
    // What a record writes reads back as itself, with nothing to report.
    if (book::Record::parse(*shape, dumped, quiet).dump() != dumped || !quiet.str().empty())
      std::abort();
  }
  const std::string initials = book::pinyinInitials(text);
  std::map<std::string, char> known;
  book::learnInitials(text, initials, known);
  (void)book::initialsOf(text, known);
  (void)book::search({initials, text}, text);
  return 0;
}
