// The content database: one open connection at a time and its three queries, rows by value.
// The shell owns the one instance (g_contentDatabase); DBUtil is its face under the old names.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "data/TableRows.h"
#include "engine/services/Database.h"

class ContentDatabase {
 public:
  // Opens (or creates) the file, closing what was open; SQLite's result code. A read-only open
  // never creates or changes the file (the shipped asset itself).
  int open(const std::string& path, bool readOnly = false);
  void close();  // harmless when nothing is open
  bool isOpen() const { return m_db != nullptr; }

  // The verses of PPL chapter 1..4: chapter 1 from poem_tb, later ones the sckp_tb / poems_tb join.
  std::vector<PoemTableRow> poems(int chapter);
  // The idiom list of XXL global level `passNum`.
  std::vector<XXL_TimuTableRow> levelIdioms(int passNum);
  // The row of one idiom.
  std::vector<XXL_CyTableRow> idiom(const std::string& chengyu);

 private:
  std::vector<eng::Database::Row> select(const char* sql, eng::Database::Param param);
  std::unique_ptr<eng::Database> m_db;
};

extern ContentDatabase g_contentDatabase;
