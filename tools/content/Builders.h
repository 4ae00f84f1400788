// The content builders. Each returns the process exit status: 0 when the output was written (bad
// rows are reported and skipped), 1 when an input is unreadable or the output can't be written.
#pragma once
#include <string>
#include <vector>

namespace content {

// "sccg": poem_tb, sckp_tb, poems_tb from the chapter files, in their order.
int buildVerseDb(const std::vector<std::string>& chapterFiles, const std::string& out);
// "xxl": timu, pre_org_chengyu and chengyu_meaning.
int buildIdiomDb(const std::string& idioms, const std::string& timu, const std::string& out);
// "cygs.xml" (levels 1..100) and "cygs_high.xml" (levels 101..196, numbered from 1).
int buildStories(const std::string& stories, const std::string& low, const std::string& high);
// "tz/dicData1.xml" (crosswords 1..100) and "tz/dicData2.xml" (101..200) from idioms.tsv.
int buildCrosswords(const std::string& idioms, const std::string& first, const std::string& second);
// Checks the string dictionary (a property list of strings, the keys the game reads) and copies it.
int buildStrings(const std::string& in, const std::string& out);
// The Traditional twins of text sources: `tsv`, `plists` and `texts` (converted whole) hold pairs
// (source, file to write; an empty file name only converts). `report` (when not empty) lists the
// characters with several Traditional forms and the exceptions used; `strict` fails when opencc
// had to guess one.
int convertToTraditional(const std::string& exceptions, const std::vector<std::string>& tsv,
                         const std::vector<std::string>& plists,
                         const std::vector<std::string>& texts, const std::string& report,
                         bool strict);
// Checks the Traditional asset folder against the Simplified tree: same files, keys, rows and
// crossword grids, characters in place, no Simplified-only character, every character in the
// font `fontFamily`. A crossword cell whose two idioms want different Traditional characters is
// a problem unless `crossings` (tw-crossings.tsv) names it. 0 when all holds; each problem is one
// stderr line.
int compareEditions(const std::string& simplifiedDir, const std::string& traditionalDir,
                    const std::string& exceptions, const std::string& crossings,
                    const std::string& fontFamily);

}  // namespace content
