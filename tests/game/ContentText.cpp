// Text helpers of the content checks.
#include "tests/game/ContentText.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace contenttext {

// Stateless helpers that load a text file, cut it into fields, decode it to code points and run
// SQL, with results handed back by value. No helper calls another; callers chain them. Trouble
// shows in the result or in the test log: an unreadable file gives an empty string, malformed
// UTF-8 gives one marker value, and an SQL error adds a test failure.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::vector<std::string> split(const std::string& s, char sep) {
  std::vector<std::string> out;
  size_t p = 0;
  for (;;) {
    const size_t q = s.find(sep, p);
    // With no separator left, q is npos and substr takes the rest: "a," gives "a" and "", and an
    // empty string gives one empty field.
    out.push_back(s.substr(p, q == std::string::npos ? q : q - p));
    if (q == std::string::npos) return out;
    p = q + 1;
  }
}

std::u32string codePoints(const std::string& s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    const int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + len > s.size()) return std::u32string(1, 0xFFFFFFFF);
    // The mask keeps the lead byte's payload bits. For E4 B8 80, cp goes 4, 0x138, 0x4E00.
    char32_t cp = len == 1 ? c : c & (0x7F >> len);
    for (int k = 1; k < len; ++k) {
      const unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc >> 6) != 2) return std::u32string(1, 0xFFFFFFFF);
      cp = (cp << 6) | (cc & 0x3F);
    }
    out.push_back(cp);
    i += len;
  }
  return out;
}

std::vector<std::vector<std::string>> query(sqlite3* db, const std::string& sql) {
  std::vector<std::vector<std::string>> rows;
  char* err = nullptr;
  const int rc = sqlite3_exec(
      db, sql.c_str(),
      [](void* ctx, int n, char** cols, char**) {
        auto& r = static_cast<std::vector<std::vector<std::string>>*>(ctx)->emplace_back();
        for (int i = 0; i < n; ++i) r.push_back(cols[i] ? cols[i] : "");
        return 0;
      },
      &rows, &err);
  if (rc != SQLITE_OK) ADD_FAILURE() << sql << ": " << (err ? err : "");
  sqlite3_free(err);
  return rows;
}

}  // namespace contenttext
