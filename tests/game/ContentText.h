// Text helpers of the content checks: whole files, split fields, UTF-8 code points and the rows of
// a SELECT on a built database.
#pragma once
#include <sqlite3.h>

#include <string>
#include <vector>

namespace contenttext {

// The file's bytes; empty when it can't be read.
std::string readFile(const std::string& path);
// The fields between `sep`, empty ones included.
std::vector<std::string> split(const std::string& s, char sep);
// Code points of UTF-8 text; a lone 0xFFFFFFFF marks malformed input.
std::u32string codePoints(const std::string& s);
// Every row of `sql` as text (NULL as ""); a failing statement is a test failure and no rows.
std::vector<std::vector<std::string>> query(sqlite3* db, const std::string& sql);

}  // namespace contenttext
