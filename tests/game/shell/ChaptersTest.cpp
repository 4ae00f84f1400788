// The chapter arithmetic of the two games counted by global level number: chapter and position
// of a global number and back.
#include <gtest/gtest.h>

#include <string>

#include "shell/Chapters.h"

namespace {

struct UnlockCase {
  const char* game;
  int n, chapter, position;
};

TEST(UnlockArithmetic, ChapterAndPositionOfGlobalNumbers) {
  const UnlockCase cases[] = {
      {"XXL", 1, 1, 1},     {"XXL", 8, 1, 8},    {"XXL", 9, 2, 1},   {"XXL", 20, 2, 12},
      {"XXL", 196, 10, 24}, {"XXL", 197, 11, 1}, {"TZ", 4, 1, 4},    {"TZ", 5, 2, 1},
      {"TZ", 200, 10, 36},  {"TZ", 201, 11, 1},  {"TZ", 165, 10, 1}, {"TZ", 14, 3, 2},
  };
  for (const UnlockCase& c : cases) {
    SCOPED_TRACE(std::string(c.game) + " " + std::to_string(c.n));
    const bool xxl = std::string(c.game) == "XXL";
    EXPECT_EQ(xxl ? g_getXXLEnableChapterByPassNum(c.n) : g_getTZEnableChapterByPassNum(c.n),
              c.chapter);
    EXPECT_EQ(
        xxl ? g_getXXLEnablePassNumInLastChapter(c.n) : g_getTZEnablePassNumInLastChapter(c.n),
        c.position);
    // Going back from chapter and position gives the global number again.
    if (c.chapter <= kChapterCount) {
      EXPECT_EQ(xxl ? g_getXXLGlobalPassNum(c.chapter, c.position)
                    : g_getTZGlobalPassNum(c.chapter, c.position),
                c.n);
    }
  }
}

}  // namespace
