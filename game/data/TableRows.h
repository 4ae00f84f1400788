// Row records of the content databases: every field is a column's text, NULL as empty.
#pragma once
#include <string>

struct PoemTableRow {
  std::string title, author, t_no, content, content_more, explain, explain_more, review;
};

struct XXL_TimuTableRow {
  std::string cylist;  // the level's idioms joined by ","
};

struct XXL_CyTableRow {
  std::string chengyu, pinyin, diangu;
};
