// The games' chapters: how many levels each holds, and the arithmetic between a global level
// number and its chapter and place. Plain numbers, so that a model can count levels without
// linking progress, menus or any play screen.
#pragma once
#include <span>

constexpr int kChapterCount = 10;
constexpr int kPplChapterCount = 4;
inline constexpr int g_xxl_passNumList[kChapterCount] = {8, 12, 16, 20, 20, 24, 24, 24, 24, 24};
inline constexpr int g_tz_passNumList[kChapterCount] = {4, 8, 12, 12, 12, 24, 28, 28, 36, 36};
inline constexpr int g_ppl_passNumList[kPplChapterCount] = {80, 93, 101, 101};

namespace chapters {

// Levels of all chapters together.
constexpr int total(std::span<const int> sizes) {
  int n = 0;
  for (int s : sizes) n += s;
  return n;
}

// Global number of a level: the sizes of the chapters before `chapter` plus `pass`.
constexpr int globalPassNum(std::span<const int> sizes, int chapter, int pass) {
  int n = pass;
  for (int c = 1; c < chapter && c <= static_cast<int>(sizes.size()); ++c) n += sizes[c - 1];
  return n;
}

// Chapter (1-based) holding global level n; one past the last chapter beyond its end.
constexpr int chapterOf(std::span<const int> sizes, int n) {
  for (int c = 1; c <= static_cast<int>(sizes.size()); ++c) {
    if (n <= sizes[c - 1]) return c;
    n -= sizes[c - 1];
  }
  return static_cast<int>(sizes.size()) + 1;
}

// Position of global level n inside its chapter; n - total past the last one.
constexpr int positionIn(std::span<const int> sizes, int n) {
  for (int c = 1; c <= static_cast<int>(sizes.size()); ++c) {
    if (n <= sizes[c - 1]) return n;
    n -= sizes[c - 1];
  }
  return n;
}

// Whether level `pass` is the last of its chapter.
constexpr bool isLastOfChapter(std::span<const int> sizes, int chapter, int pass) {
  return chapter >= 1 && chapter <= static_cast<int>(sizes.size()) && pass == sizes[chapter - 1];
}

}  // namespace chapters

// The faces of that arithmetic for the two games counted by global level number.
constexpr int g_getXXLEnableChapterByPassNum(int n) {
  return chapters::chapterOf(g_xxl_passNumList, n);
}
constexpr int g_getXXLEnablePassNumInLastChapter(int n) {
  return chapters::positionIn(g_xxl_passNumList, n);
}
constexpr int g_getTZEnableChapterByPassNum(int n) {
  return chapters::chapterOf(g_tz_passNumList, n);
}
constexpr int g_getTZEnablePassNumInLastChapter(int n) {
  return chapters::positionIn(g_tz_passNumList, n);
}
constexpr int g_getXXLGlobalPassNum(int chapter, int pass) {
  return chapters::globalPassNum(g_xxl_passNumList, chapter, pass);
}
constexpr int g_getTZGlobalPassNum(int chapter, int pass) {
  return chapters::globalPassNum(g_tz_passNumList, chapter, pass);
}
