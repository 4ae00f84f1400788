// The content database's queries and the conversion of their rows into row records.
#include "data/ContentDatabase.h"

namespace {
// A row with fewer columns than the caller expects yields empty fields instead of a read past its
// end.
std::string at(const eng::Database::Row& r, size_t i) {
  return i < r.size() ? r[i] : std::string();
}
}  // namespace

int ContentDatabase::open(const std::string& path, bool readOnly) {
  // The old connection is dropped before the new one is tried, so a failed open never falls back
  // to the earlier database.
  close();
  int rc = 0;
  m_db = eng::openSqliteDatabase(path, &rc, readOnly);
  return rc;
}

void ContentDatabase::close() { m_db.reset(); }

std::vector<eng::Database::Row> ContentDatabase::select(const char* sql,
                                                        eng::Database::Param param) {
  // Without a connection every query reads as having no rows, so callers get an empty vector
  // instead of a null dereference.
  if (!m_db) return {};
  return m_db->select(sql, {std::move(param)});
}

std::vector<PoemTableRow> ContentDatabase::poems(int chapter) {
  // Chapter 1, or anything lower, is matched as t_no itself. Later chapters are matched on
  // book_index, which counts one less: chapter 3 looks for book_index 2.
  const auto rows =
      chapter < 2
          ? select(
                "select title,author,t_no,content,content_more,explain,explain_more,review "
                "from poem_tb where t_no=?",
                static_cast<long long>(chapter))
          : select(
                "select sckp_tb.title, poems_tb.author, sckp_tb.book_index, sckp_tb.content, "
                "poems_tb.content_more, sckp_tb.explain, poems_tb.explain_more, "
                "poems_tb.review from sckp_tb, poems_tb where sckp_tb.title = poems_tb.title "
                "and sckp_tb.book_index = ?",
                static_cast<long long>(chapter) - 1);
  std::vector<PoemTableRow> out;
  // Fields are filled by position, so both select lists must keep the same eight columns in
  // PoemTableRow's order. For joined chapters the t_no field therefore holds book_index.
  for (const auto& r : rows)
    out.push_back({at(r, 0), at(r, 1), at(r, 2), at(r, 3), at(r, 4), at(r, 5), at(r, 6), at(r, 7)});
  return out;
}

std::vector<XXL_TimuTableRow> ContentDatabase::levelIdioms(int passNum) {
  std::vector<XXL_TimuTableRow> out;
  for (const auto& r : select("select cylist from timu where passnum=?", passNum))
    out.push_back({at(r, 0)});
  return out;
}

std::vector<XXL_CyTableRow> ContentDatabase::idiom(const std::string& chengyu) {
  std::vector<XXL_CyTableRow> out;
  for (const auto& r :
       select("select chengyu,pinyin,diangu from pre_org_chengyu where chengyu=?", chengyu))
    out.push_back({at(r, 0), at(r, 1), at(r, 2)});
  return out;
}
