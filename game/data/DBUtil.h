// The content getters under their old names and the result vectors they fill; the connection is
// the shell's ContentDatabase.
#pragma once
#include <string>
#include <vector>

#include "data/TableRows.h"

namespace DBUtil {
extern std::vector<PoemTableRow> m_poemTableData;
extern std::vector<XXL_TimuTableRow> m_xxlTimuTableData;
extern std::vector<XXL_CyTableRow> m_xxlCyTableData;

// Opens (or creates) the database file as the connection; SQLite's result code.
int initDB(const char* path);
void closeDB();  // harmless when nothing is open
// Each getter empties its vector, then appends the rows in database order.
void getPoemData(int chapter);  // PPL chapter 1..4
void getXxlData(int passNum);   // XXL global level number
void getCyData(std::string chengyu);
}  // namespace DBUtil

// Copy the shipped asset to the writable directory and open it ("sccg" -> "scjm", "xxl" -> "xxl").
void g_readGameData();
void g_readXXLGameData();
