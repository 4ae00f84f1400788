// Simplified to Traditional (Taiwan standard forms and phrases) with opencc's s2twp, corrected by
// the reviewed exceptions table, and a record of every character whose Traditional form depends
// on its sense (后 to 後 or 后, 发 to 發 or 髮) that neither an exception nor one of opencc's
// phrases settled: there opencc fell back on its first guess.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace content {

// A Simplified character with several Traditional forms, met outside any phrase or exception.
struct Unsettled {
  std::string where;    // "file:line"
  std::string ch;       // the Simplified character
  std::string chosen;   // what opencc made of it
  std::string context;  // a few characters either side
};

class Traditional {
 public:
  ~Traditional();
  // The opencc configuration s2twp and the exceptions table (simplified, traditional, why);
  // nullptr and one stderr line when either cannot be read.
  static std::unique_ptr<Traditional> open(const std::string& exceptionsFile);

  // `where` names the text in the records of unsettled characters.
  std::string convert(const std::string& simplified, const std::string& where);
  // opencc's s2twp alone: no exceptions, nothing recorded.
  std::string openccOnly(const std::string& simplified) const;
  // opencc's s2tw: the same characters without Taiwan's wordings (软件 stays 軟件).
  std::string scriptOnly(const std::string& simplified) const;
  // Back to Simplified with opencc's t2s, for round-trip checks.
  std::string toSimplified(const std::string& traditional) const;
  // The Traditional forms opencc knows for one Simplified character (empty when it has none).
  std::vector<std::string> formsOf(const std::string& ch) const;

  const std::vector<Unsettled>& unsettled() const { return unsettled_; }
  // Every exception row with the number of times it applied.
  const std::map<std::string, int>& exceptionUses() const { return uses_; }
  // Per ambiguous Simplified character: each Traditional form written, and how often.
  const std::map<std::string, std::map<std::string, int>>& formsWritten() const { return written_; }
  // Each phrase replaced by its Taiwan wording ("simplified\ttraditional"), and how often.
  const std::map<std::string, int>& vocabulary() const { return vocabulary_; }

 private:
  struct Impl;
  explicit Traditional(std::unique_ptr<Impl> impl);
  std::string convertRun(const std::string& run, const std::string& where, const std::string& text,
                         size_t runStart);

  std::unique_ptr<Impl> impl_;
  std::vector<Unsettled> unsettled_;
  std::map<std::string, int> uses_;
  std::map<std::string, std::map<std::string, int>> written_;
  std::map<std::string, int> vocabulary_;
};

// UTF-8 characters of a text, one string each.
std::vector<std::string> utf8Chars(const std::string& s);

}  // namespace content
