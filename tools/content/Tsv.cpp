// Reading tab-separated text sources.
#include "Tsv.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace content {

namespace {

// Turns tab-separated lines into rows keyed by column name. readTsv cleans each line, splits it
// here, takes the first usable line as the header and stores later ones through unescape.
// Splitting comes before unescaping, so an escaped tab inside a field never starts a new cell. A
// line with n tabs gives n + 1 cells, empty ones included.
std::vector<std::string> splitTabs(const std::string& line) {
  std::vector<std::string> out;
  size_t p = 0;
  for (;;) {
    const size_t t = line.find('\t', p);
    out.push_back(line.substr(p, t == std::string::npos ? std::string::npos : t - p));
    if (t == std::string::npos) break;
    p = t + 1;
  }
  return out;
}

// Reads left to right and consumes both characters of a known escape, so two backslashes followed
// by n become one backslash and the letter n. Other escapes and a lone backslash at the end are
// kept as they are.
std::string unescape(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 1 < s.size()) {
      const char c = s[i + 1];
      if (c == 'n' || c == 't' || c == '\\') {
        out += c == 'n' ? '\n' : c == 't' ? '\t' : '\\';
        ++i;
        continue;
      }
    }
    out += s[i];
  }
  return out;
}

}  // namespace

// An unknown column reads as empty text. The static string keeps the returned reference valid in
// that case.
const std::string& TsvRow::operator[](const std::string& col) const {
  static const std::string empty;
  auto it = fields.find(col);
  return it == fields.end() ? empty : it->second;
}

void reportBadRow(const std::string& path, int line, const std::string& what) {
  std::fprintf(stderr, "%s:%d: %s, row skipped\n", path.c_str(), line, what.c_str());
}

std::optional<TsvFile> readTsv(const std::string& path, const std::vector<std::string>& columns) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "%s: cannot read the file\n", path.c_str());
    return std::nullopt;
  }
  TsvFile file;
  file.path = path;
  std::vector<std::string> header;
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    // Counts skipped lines as well, so messages match the numbering in an editor.
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // A UTF-8 byte order mark has to go before the tests below, or it would hide a leading '#' or
    // become part of the first column name.
    if (lineNo == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
    if (line.empty() || line[0] == '#') continue;
    if (header.empty()) {
      header = splitTabs(line);
      for (const std::string& c : columns) {
        bool found = false;
        for (const std::string& h : header) found = found || h == c;
        if (!found) {
          std::fprintf(stderr, "%s: the header has no column \"%s\"\n", path.c_str(), c.c_str());
          return std::nullopt;
        }
      }
      continue;
    }
    std::vector<std::string> cells = splitTabs(line);
    // Empty trailing fields still need their tabs, or the row is dropped here. This check also
    // lets the loop below index `cells` by header position.
    if (cells.size() != header.size()) {
      std::ostringstream what;
      what << cells.size() << " fields where the header names " << header.size();
      reportBadRow(path, lineNo, what.str());
      continue;
    }
    TsvRow row;
    row.line = lineNo;
    for (size_t i = 0; i < header.size(); ++i) row.fields[header[i]] = unescape(cells[i]);
    file.rows.push_back(std::move(row));
  }
  if (header.empty()) {
    std::fprintf(stderr, "%s: the file has no header line\n", path.c_str());
    return std::nullopt;
  }
  return file;
}

}  // namespace content
