// DBUtil: the getters and result vectors the games read, over the shell's content database.
#include "data/DBUtil.h"

#include "data/ContentDatabase.h"

namespace DBUtil {

std::vector<PoemTableRow> m_poemTableData;
std::vector<XXL_TimuTableRow> m_xxlTimuTableData;
std::vector<XXL_CyTableRow> m_xxlCyTableData;

int initDB(const char* path) { return g_contentDatabase.open(path); }
void closeDB() { g_contentDatabase.close(); }
void getPoemData(int chapter) { m_poemTableData = g_contentDatabase.poems(chapter); }
void getXxlData(int passNum) { m_xxlTimuTableData = g_contentDatabase.levelIdioms(passNum); }
void getCyData(std::string chengyu) { m_xxlCyTableData = g_contentDatabase.idiom(chengyu); }

}  // namespace DBUtil
