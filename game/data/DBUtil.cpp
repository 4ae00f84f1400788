// The one content-database connection and its getters. Every value reaches SQLite as a bound
// parameter, so an idiom holding a quote is just text.
#include "data/DBUtil.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstring>

namespace DBUtil {
std::vector<PoemTableRow> m_poemTableData;
std::vector<XXL_TimuTableRow> m_xxlTimuTableData;
std::vector<XXL_CyTableRow> m_xxlCyTableData;
}  // namespace DBUtil

namespace {

sqlite3* g_db = nullptr;

std::string column(char** values, int argc, int i) {
  return (i < argc && values[i]) ? std::string(values[i]) : std::string();
}

// Shared by every getter; `context` names the destination vector.
int rowCallback(void* context, int argc, char** values) {
  const char* name = static_cast<const char*>(context);
  if (std::strcmp(name, "poems_tb") == 0 || std::strcmp(name, "poem_tb") == 0) {
    PoemTableRow r;
    r.title = column(values, argc, 0);
    r.author = column(values, argc, 1);
    r.t_no = column(values, argc, 2);
    r.content = column(values, argc, 3);
    r.content_more = column(values, argc, 4);
    r.explain = column(values, argc, 5);
    r.explain_more = column(values, argc, 6);
    r.review = column(values, argc, 7);
    DBUtil::m_poemTableData.push_back(std::move(r));
  } else if (std::strcmp(name, "timu_tb") == 0) {
    DBUtil::m_xxlTimuTableData.push_back({column(values, argc, 0)});
  } else if (std::strcmp(name, "pre_org_chengyu_tb") == 0) {
    DBUtil::m_xxlCyTableData.push_back(
        {column(values, argc, 0), column(values, argc, 1), column(values, argc, 2)});
  }
  return 0;  // always go on with the next row
}

struct Param {
  bool isText = false;
  long long number = 0;
  std::string text;
};

// Prepares `sql`, binds its one parameter and hands every row to rowCallback.
void query(const char* sql, const Param& param, const char* context) {
  if (!g_db) return;
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(g_db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
    std::fprintf(stderr, "content database: %s\n", sqlite3_errmsg(g_db));
    sqlite3_finalize(stmt);
    return;
  }
  if (param.isText)
    sqlite3_bind_text(stmt, 1, param.text.data(), static_cast<int>(param.text.size()),
                      SQLITE_TRANSIENT);
  else
    sqlite3_bind_int64(stmt, 1, param.number);
  const int n = sqlite3_column_count(stmt);
  std::vector<std::string> cells(n);
  std::vector<char*> values(n);
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    for (int i = 0; i < n; ++i) {
      const unsigned char* t = sqlite3_column_text(stmt, i);
      const int len = sqlite3_column_bytes(stmt, i);
      if (t) {
        cells[i].assign(reinterpret_cast<const char*>(t), len);
        values[i] = cells[i].data();
      } else {
        values[i] = nullptr;
      }
    }
    rowCallback(const_cast<char*>(context), n, values.data());
  }
  sqlite3_finalize(stmt);
}

}  // namespace

namespace DBUtil {

int initDB(const char* path) {
  closeDB();
  sqlite3* db = nullptr;
  const int rc = sqlite3_open(path, &db);
  if (rc != SQLITE_OK) {
    std::fprintf(stderr, "content database: cannot open %s: %s\n", path,
                 db ? sqlite3_errmsg(db) : "out of memory");
    sqlite3_close(db);
    return rc;
  }
  g_db = db;
  return rc;
}

void closeDB() {
  if (g_db) sqlite3_close(g_db);
  g_db = nullptr;
}

void getPoemData(int chapter) {
  m_poemTableData.clear();
  Param p;
  if (chapter < 2) {
    p.number = chapter;
    query(
        "select title,author,t_no,content,content_more,explain,explain_more,review from "
        "poem_tb where t_no=?",
        p, "poem_tb");
  } else {
    p.number = static_cast<long long>(chapter) - 1;
    query(
        "select sckp_tb.title, poems_tb.author, sckp_tb.book_index, sckp_tb.content, "
        "poems_tb.content_more, sckp_tb.explain, poems_tb.explain_more, poems_tb.review from "
        "sckp_tb, poems_tb where sckp_tb.title = poems_tb.title and sckp_tb.book_index = ?",
        p, "poems_tb");
  }
}

void getXxlData(int passNum) {
  m_xxlTimuTableData.clear();
  Param p;
  p.number = passNum;
  query("select cylist from timu where passnum=?", p, "timu_tb");
}

void getCyData(std::string chengyu) {
  m_xxlCyTableData.clear();
  Param p;
  p.isText = true;
  p.text = std::move(chengyu);
  query("select chengyu,pinyin,diangu from pre_org_chengyu where chengyu=?", p,
        "pre_org_chengyu_tb");
}

}  // namespace DBUtil
