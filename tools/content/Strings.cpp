// Checks the string dictionary source and copies it into the asset tree.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <pugixml.hpp>
#include <sstream>

#include "Builders.h"
#include "Checks.h"

namespace content {

namespace {

// Keys the game reads; "chat%d" are checked against "chat_num".
const char* const kKeys[] = {"biaodian_ju",
                             "biaodian_dou",
                             "biaodian_wen",
                             "biaodian_tan",
                             "yw",
                             "zw",
                             "sx",
                             "chat_num",
                             "gongxi",
                             "suoyongshijian",
                             "huodexingxing",
                             "guoguanjiangli",
                             "ver_title",
                             "hor_title",
                             "hp",
                             "agreement"};

}  // namespace

// Parses the source only to check it: what gets written is the text as read, so comments, layout
// and key order reach the output unchanged. The result is 1 when reading, parsing or writing
// fails, and 0 otherwise.
int buildStrings(const std::string& in, const std::string& out) {
  std::ifstream src(in, std::ios::binary);
  if (!src) {
    std::fprintf(stderr, "%s: cannot read the file\n", in.c_str());
    return 1;
  }
  std::stringstream buf;
  buf << src.rdbuf();
  const std::string text = buf.str();

  pugi::xml_document doc;
  const pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
  const pugi::xml_node dict = doc.child("plist").child("dict");
  // A missing plist or dict gives a null node rather than an error, so well-formed XML of another
  // shape is caught by the second test.
  if (!parsed || !dict) {
    std::fprintf(stderr, "%s: not a property-list dictionary (%s)\n", in.c_str(),
                 parsed.description());
    return 1;
  }
  std::map<std::string, std::string> values;
  std::string key;
  for (pugi::xml_node c = dict.first_child(); c; c = c.next_sibling()) {
    if (std::string(c.name()) == "key") {
      key = c.text().get();
      if (values.count(key))
        std::fprintf(stderr, "%s: key \"%s\" twice\n", in.c_str(), key.c_str());
    } else if (std::string(c.name()) == "string") {
      // A string belongs to the last key seen before it. When a key comes twice, the later value
      // is the one checked below.
      values[key] = c.text().get();
    }
  }
  // Problems are reported, never fatal: the game shows an empty text for a missing key.
  for (const char* k : kKeys)
    if (!values.count(k)) std::fprintf(stderr, "%s: key \"%s\" is missing\n", in.c_str(), k);
  // One character of three UTF-8 bytes, such as 。 (E3 80 82), passes. An absent key is skipped
  // here, as the loop above has reported it.
  for (const char* k : {"biaodian_ju", "biaodian_dou", "biaodian_wen", "biaodian_tan"})
    if (values.count(k) && !(values[k].size() == 3 && allThreeByteChars(values[k])))
      std::fprintf(stderr, "%s: \"%s\" must be one Chinese character\n", in.c_str(), k);
  // A missing or non-numeric value gives 0, so the loop below checks nothing; 3 asks for chat0,
  // chat1 and chat2.
  const int chats = std::atoi(values["chat_num"].c_str());
  if (chats < 1) std::fprintf(stderr, "%s: \"chat_num\" must be at least 1\n", in.c_str());
  for (int i = 0; i < chats; ++i)
    if (!values.count("chat" + std::to_string(i)))
      std::fprintf(stderr, "%s: key \"chat%d\" is missing\n", in.c_str(), i);
  // Names are separated by commas, so "a,b,c" counts 1 + 2 = 3. Empty text starts from 0, or it
  // would count as one name.
  int names = values["hp"].empty() ? 0 : 1;
  for (char ch : values["hp"]) names += ch == ',';
  if (names != 10)
    std::fprintf(stderr, "%s: \"hp\" holds %d chapter names, not 10\n", in.c_str(), names);

  return writeReplacing(out, text) ? 0 : 1;
}

}  // namespace content
