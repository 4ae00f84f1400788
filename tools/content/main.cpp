// pelnor_content: the content builder run by the build (see assets/content.cmake).
#include <CLI/CLI.hpp>

#include "Builders.h"

int main(int argc, char** argv) {
  CLI::App app{"Builds the game's content assets from their text sources"};
  app.require_subcommand(1);

  std::vector<std::string> chapterFiles;
  std::string idioms, timu, stories, strings, out, low, high, first, second;
  auto* verses = app.add_subcommand("verses", "verse database (poem_tb, sckp_tb, poems_tb)");
  verses->add_option("--in", chapterFiles, "chapter files, in the order of play")->required();
  verses->add_option("-o,--out", out, "database file to write")->required();

  auto* idiomDb = app.add_subcommand("idioms", "idiom database (timu, pre_org_chengyu)");
  idiomDb->add_option("--idioms", idioms, "idioms.tsv")->required();
  idiomDb->add_option("--timu", timu, "timu.tsv")->required();
  idiomDb->add_option("-o,--out", out, "database file to write")->required();

  auto* story = app.add_subcommand("stories", "idiom-story dictionaries");
  story->add_option("--in", stories, "stories.tsv")->required();
  story->add_option("--low", low, "dictionary of levels 1..100")->required();
  story->add_option("--high", high, "dictionary of levels 101..196")->required();

  auto* str = app.add_subcommand("strings", "string dictionary");
  str->add_option("--in", strings, "strData.xml source")->required();
  str->add_option("-o,--out", out, "file to write")->required();

  auto* cross = app.add_subcommand("crosswords", "crossword dictionaries");
  cross->add_option("--idioms", idioms, "idioms.tsv")->required();
  cross->add_option("--first", first, "dictionary of crosswords 1..100")->required();
  cross->add_option("--second", second, "dictionary of crosswords 101..200")->required();

  CLI11_PARSE(app, argc, argv);
  if (*verses) return content::buildVerseDb(chapterFiles, out);
  if (*idiomDb) return content::buildIdiomDb(idioms, timu, out);
  if (*story) return content::buildStories(stories, low, high);
  if (*cross) return content::buildCrosswords(idioms, first, second);
  return content::buildStrings(strings, out);
}
