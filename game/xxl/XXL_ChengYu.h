// One idiom of an XXL level: its text, allusion, pinyin and whether it has been found.
#pragma once
#include <string>

struct XXL_ChengYu {
  explicit XXL_ChengYu(std::string text = {}) : chengyu(std::move(text)) {}
  std::string chengyu;  // four characters, three bytes each
  std::string diangu;   // allusion, from the idiom's content row
  std::string pinyin;
  bool found = false;
};
