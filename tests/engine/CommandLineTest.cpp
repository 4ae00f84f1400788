// The option layer the game and the tools share: each check it offers turns away what it should and
// lets the rest through into the variables, and a subcommand knows it was given.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tools/cmdline/CommandLine.h"

namespace {

// Feeds argument lists to the command-line layer and compares the outcome with what was expected.
// The helper parse() declares options that write straight into a Parsed, runs the parser once, and
// copies out the status and whether the word and the subcommand were given. An empty status means
// the program may go on; one that holds a value tells it to exit with that number. The test first
// walks a table of accepted and rejected lines, then checks the stored values.
struct Parsed {
  std::optional<int> status;
  std::string file, dir, word;
  int count = 3;
  int64_t big = 0;
  double seconds = 1;
  bool loud = false, wordGiven = false, runChosen = false;
  std::vector<std::string> rest;
};

Parsed parse(std::vector<std::string> args) {
  Parsed p;
  cmdline::Command cli("test program");
  cli.option("--file", p.file).existingFile();
  cli.option("--dir", p.dir).existingDirectory();
  cli.option("--count", p.count).range(1, 5).showDefault();
  cli.option("--big", p.big);
  cli.option("--seconds", p.seconds).positive();
  auto word = cli.option("--word", p.word).typeName("WORD");
  cli.flag("--loud", p.loud).needs(word);
  auto& run = cli.subcommand("run", "a subcommand");
  run.option("rest", p.rest).required();
  // The program's name goes in before any pointer is taken: a later insertion could move the
  // strings and leave argv dangling.
  args.insert(args.begin(), "test");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  p.status = cli.parse(static_cast<int>(argv.size()), argv.data());
  // Both answers exist only once the line has been parsed, so they are read after parse().
  p.wordGiven = word.given();
  p.runChosen = run.chosen();
  return p;
}

TEST(CommandLineTest, ChecksTurnAwayWhatTheyShouldAndFillTheRest) {
  // The test's own source serves as a file sure to exist, and its folder as the directory.
  const std::string file = __FILE__;
  const std::string dir = std::filesystem::path(file).parent_path().string();
  struct Case {
    std::vector<std::string> args;
    bool ok;
  } cases[] = {
      {{}, true},
      {{"--file", file, "--dir", dir}, true},
      {{"--file", dir}, false},
      {{"--dir", file}, false},
      {{"--count", "5"}, true},
      {{"--count", "6"}, false},
      {{"--count", "0"}, false},
      {{"--seconds", "0"}, false},
      {{"--seconds", "0.5"}, true},
      {{"--loud"}, false},
      {{"--loud", "--word", "hi"}, true},
      {{"--no-such"}, false},
      {{"run"}, false},
      {{"run", "a", "b"}, true},
  };
  for (const auto& c : cases) {
    std::string line;
    for (const auto& a : c.args) line += a + " ";
    SCOPED_TRACE(line);
    Parsed p = parse(c.args);
    // A usage error is a status other than 0; help is 0.
    EXPECT_EQ(p.status.has_value(), !c.ok);
    // An accepted line has no status, so value_or gives 1 and passes; a rejected one must hold
    // something other than 0.
    EXPECT_NE(p.status.value_or(1), 0);
  }

  // 5000000000 does not fit in 32 bits, so it shows that the wide option is not cut.
  Parsed p = parse({"--file", file, "--count", "4", "--big", "5000000000", "--seconds", "2.5",
                    "--word", "hi", "--loud", "run", "a", "b"});
  ASSERT_FALSE(p.status);
  EXPECT_EQ(p.file, file);
  EXPECT_EQ(p.count, 4);
  EXPECT_EQ(p.big, 5000000000);
  EXPECT_EQ(p.seconds, 2.5);
  EXPECT_TRUE(p.loud && p.wordGiven && p.runChosen);
  EXPECT_EQ(p.rest, (std::vector<std::string>{"a", "b"}));

  p = parse({});
  EXPECT_FALSE(p.wordGiven || p.runChosen);
  EXPECT_EQ(p.count, 3);
  EXPECT_EQ(parse({"--help"}).status, 0);
}

}  // namespace
