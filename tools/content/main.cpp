// pelnor_content: the content builder run by the build (see assets/content.cmake).
#include "Builders.h"
#include "tools/cmdline/CommandLine.h"

// Turns one command line into one call of a content builder and returns that builder's result as
// the exit status. Each subcommand binds its options to local variables, app.parse fills them, and
// the chosen() tests then pick the builder that receives them. Commands may share a variable, as
// verses, idioms and strings do with out, because a single run calls a single builder. The
// bindings must therefore be in place before the parse, and the variables must be read after it.
int main(int argc, char** argv) {
  cmdline::Command app("Builds the game's content assets from their text sources");
  app.requireSubcommand();

  std::vector<std::string> chapterFiles;
  std::string idioms, timu, stories, strings, out, low, high, first, second;
  auto& verses = app.subcommand("verses", "verse database (poem_tb, sckp_tb, poems_tb)");
  // The order given here matters: buildVerseDb inserts rows file by file, and when a title turns
  // up in two files it keeps the verse of the earlier one and skips the later row.
  verses.option("--in", chapterFiles, "chapter files, in the order of play").required();
  verses.option("-o,--out", out, "database file to write").required();

  auto& idiomDb = app.subcommand("idioms", "idiom database (timu, pre_org_chengyu)");
  idiomDb.option("--idioms", idioms, "idioms.tsv").required();
  idiomDb.option("--timu", timu, "timu.tsv").required();
  idiomDb.option("-o,--out", out, "database file to write").required();

  auto& story = app.subcommand("stories", "idiom-story dictionaries");
  story.option("--in", stories, "stories.tsv").required();
  story.option("--low", low, "dictionary of levels 1..100").required();
  story.option("--high", high, "dictionary of levels 101..196").required();

  auto& str = app.subcommand("strings", "string dictionary");
  str.option("--in", strings, "strData.xml source").required();
  str.option("-o,--out", out, "file to write").required();

  auto& cross = app.subcommand("crosswords", "crossword dictionaries");
  cross.option("--idioms", idioms, "idioms.tsv").required();
  cross.option("--first", first, "dictionary of crosswords 1..100").required();
  cross.option("--second", second, "dictionary of crosswords 101..200").required();

  std::string exceptions, report;
  std::vector<std::string> tsvPairs, plistPairs, textPairs;
  bool strict = false;
  auto& hant =
      app.subcommand("traditional", "Traditional twins of the text sources (opencc s2twp)");
  hant.option("--exceptions", exceptions, "tw-exceptions.tsv").required();
  hant.option("--tsv", tsvPairs, "a TSV source and the file to write (pairs)");
  hant.option("--plist", plistPairs, "a property list and the file to write (pairs)");
  hant.option("--text", textPairs, "any other text (SVG art) and the file to write (pairs)");
  hant.option("--report", report, "where to list the settled characters ('-': standard output)");
  hant.flag("--strict", strict, "fail when a character was left to opencc's first guess");

  std::string simplifiedDir, traditionalDir, crossings, fontFamily = "WenQuanYi Micro Hei";
  auto& compare = app.subcommand("compare-editions",
                                 "check the Traditional edition against the Simplified one");
  compare.option("--simplified", simplifiedDir, "the asset tree").required();
  compare.option("--traditional", traditionalDir, "its Traditional folder").required();
  compare.option("--exceptions", exceptions, "tw-exceptions.tsv").required();
  compare.option("--crossings", crossings, "tw-crossings.tsv").required();
  compare.option("--font", fontFamily, "the font family every character must be in").showDefault();

  // A value here means the run ends at once with that exit code, before any builder starts. An
  // empty result means the options are filled in and the choice below can go ahead.
  if (auto rc = app.parse(argc, argv)) return *rc;
  if (compare.chosen())
    return content::compareEditions(simplifiedDir, traditionalDir, exceptions, crossings,
                                    fontFamily);
  if (hant.chosen())
    return content::convertToTraditional(exceptions, tsvPairs, plistPairs, textPairs, report,
                                         strict);
  if (verses.chosen()) return content::buildVerseDb(chapterFiles, out);
  if (idiomDb.chosen()) return content::buildIdiomDb(idioms, timu, out);
  if (story.chosen()) return content::buildStories(stories, low, high);
  if (cross.chosen()) return content::buildCrosswords(idioms, first, second);
  // The strings command has no chosen() test: a subcommand is required, so it is what remains once
  // the others are ruled out. A new subcommand needs its own test above, or it would end up here.
  return content::buildStrings(strings, out);
}
