// Builds the idiom-story dictionaries from stories.tsv: levels 1..100 into the first file as
// "gs<level>_title"/"gs<level>_content", levels 101..196 into the second numbered from 1.
#include <cstdio>
#include <map>

#include "Builders.h"
#include "Checks.h"
#include "Notices.h"
#include "PlistOut.h"
#include "Tsv.h"

namespace content {

namespace {
// Sorts the story rows by level, splits them at level 100 and writes two dictionaries. Rows that
// fail a check are reported and dropped, and levels without a story are only counted, so neither
// makes the build fail.
constexpr long long kLastLevel = 196;
constexpr long long kPerFile = 100;
}  // namespace

int buildStories(const std::string& stories, const std::string& low, const std::string& high) {
  auto tsv = readTsv(stories, {"level", "chengyu", "title", "content"});
  if (!tsv) return 1;
  // Points into `tsv->rows`, which must not change while the map is in use. Being ordered by
  // level, the map gives the output level order whatever the order of the source rows.
  std::map<long long, const TsvRow*> byLevel;
  for (const TsvRow& r : tsv->rows) {
    const auto level = parseNumber(r["level"]);
    // The limit is also spelled out as 196 in this message and in the one about missing stories,
    // so all three change together.
    if (!level || *level < 1 || *level > kLastLevel) {
      reportBadRow(tsv->path, r.line, "level is not a number from 1 to 196");
      continue;
    }
    if (r["chengyu"].empty() || r["title"].empty() || r["content"].empty()) {
      reportBadRow(tsv->path, r.line, "empty field");
      continue;
    }
    // emplace keeps the row already stored, so the first story for a level wins.
    if (!byLevel.emplace(*level, &r).second)
      reportBadRow(tsv->path, r.line, "level " + r["level"] + " appears twice");
  }
  std::vector<std::pair<std::string, std::string>> first, second;
  for (const auto& [level, row] : byLevel) {
    // Level 100 stays 100 in the first file, while 101 becomes 1 and 196 becomes 96 in the second.
    // Both files thus use the same key names, and only the file tells them apart.
    const long long n = level > kPerFile ? level - kPerFile : level;
    auto& out = level > kPerFile ? second : first;
    out.emplace_back("gs" + std::to_string(n) + "_title", (*row)["title"]);
    out.emplace_back("gs" + std::to_string(n) + "_content", (*row)["content"]);
  }
  const long long missing = kLastLevel - static_cast<long long>(byLevel.size());
  if (missing > 0)
    std::fprintf(stderr, "%s: %lld of the 196 levels have no story\n", stories.c_str(), missing);
  // The second file is not attempted when the first fails; a first file already written stays in
  // place.
  const bool ok = writeStringDictionary(low, first, kStoriesNotice) &&
                  writeStringDictionary(high, second, kStoriesNotice);
  return ok ? 0 : 1;
}

}  // namespace content
