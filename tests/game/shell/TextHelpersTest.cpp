// Splitting and replacing: the cases that pin down empty pieces, ties and multi-byte separators.
#include <gtest/gtest.h>

#include "shell/Helpers.h"

namespace {

struct SplitCase {
  std::string text;
  std::vector<std::string> seps;
  std::vector<std::string> pieces;
};

TEST(SplitString, Table) {
  const SplitCase cases[] = {
      {"a,b,,c", {","}, {"a", "b", "", "c"}},
      {"a,b,", {","}, {"a", "b"}},
      {"x", {","}, {"x"}},
      {",x", {","}, {"", "x"}},
      {",", {","}, {""}},
      {"床前明月光，疑是地上霜。", {"，", "。"}, {"床前明月光", "疑是地上霜"}},
      {"一|二|三", {"|"}, {"一", "二", "三"}},
      // The earliest occurrence wins; on a tie the separator listed first wins.
      {"a;b,c", {",", ";"}, {"a", "b", "c"}},
      {"a::b", {":", "::"}, {"a", "", "b"}},
      {"a::b", {"::", ":"}, {"a", "b"}},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<std::string> out;
    EXPECT_EQ(g_splitString(c.text, c.seps, out), static_cast<int>(c.pieces.size()));
    EXPECT_EQ(out, c.pieces);
  }
}

TEST(SplitString, AppendsToTheOutputAndCountsIt) {
  std::vector<std::string> out{"old"};
  EXPECT_EQ(g_splitString("a,b", {","}, out), 3);
  EXPECT_EQ(out, (std::vector<std::string>{"old", "a", "b"}));
  // Nothing to split: 0, and the list stays as it was.
  EXPECT_EQ(g_splitString("", {","}, out), 0);
  EXPECT_EQ(g_splitString("a,b", {}, out), 0);
  EXPECT_EQ(out.size(), 3u);
}

struct ReplaceCase {
  std::string text, find, replacement, result;
};

TEST(ReplaceStr, Table) {
  const ReplaceCase cases[] = {
      {"aaaa", "aa", "a", "aa"},  // resumes after the inserted text
      {"abc", "b", "bb", "abbc"},
      {"a-b-c", "-", "", "abc"},
      {"静夜思", "夜", "月夜", "静月夜思"},
      {"none", "x", "y", "none"},
      {"tail.", ".", "。", "tail。"},
      {"", "a", "b", ""},
      {"keep", "", "x", "keep"},  // an empty pattern changes nothing
  };
  for (const ReplaceCase& c : cases) {
    SCOPED_TRACE(c.text + " / " + c.find);
    std::string s = c.text;
    g_replaceStr(s, c.find, c.replacement);
    EXPECT_EQ(s, c.result);
  }
}

}  // namespace
