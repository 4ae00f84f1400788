// Tab-separated text sources: a header line naming the columns, one record a line.
// In a field, \n, \t and \\ stand for a newline, a tab and a backslash; lines starting with '#'
// and blank lines are skipped.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace content {

struct TsvRow {
  int line = 0;  // 1-based line number in the file, for messages
  std::map<std::string, std::string> fields;
  const std::string& operator[](const std::string& col) const;
};

struct TsvFile {
  std::string path;
  std::vector<TsvRow> rows;
};

// Reads a file whose header holds at least `columns`. Rows with a wrong field count are reported
// on stderr and dropped. nullopt (and one stderr line) when the file is unreadable or its header
// lacks a column.
std::optional<TsvFile> readTsv(const std::string& path, const std::vector<std::string>& columns);

// Prints "<path>:<line>: <what>, row skipped" on stderr.
void reportBadRow(const std::string& path, int line, const std::string& what);

}  // namespace content
