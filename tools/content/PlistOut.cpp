// Writes a property-list dictionary of strings.
#include "PlistOut.h"

#include <cstdio>
#include <fstream>
#include <pugixml.hpp>

namespace content {

// Builds the whole document in memory, saves it beside the target and renames it over `path`, so a
// failed save leaves the previous file as it was. Entries become alternating key and string
// elements, and repeated keys are written as given.
bool writeStringDictionary(const std::string& path,
                           const std::vector<std::pair<std::string, std::string>>& entries,
                           const std::string& notice) {
  pugi::xml_document doc;
  auto decl = doc.append_child(pugi::node_declaration);
  decl.append_attribute("version") = "1.0";
  // This attribute is only text in the output; the encoding argument of save_file decides the
  // bytes, so the two must agree.
  decl.append_attribute("encoding") = "UTF-8";
  // A comment may not hold "--"; readers skip comments.
  if (!notice.empty() && notice.find("--") == std::string::npos)
    doc.append_child(pugi::node_comment).set_value((" " + notice + " ").c_str());
  auto root = doc.append_child("plist");
  root.append_attribute("version") = "1.0";
  auto dict = root.append_child("dict");
  for (const auto& [k, v] : entries) {
    dict.append_child("key").text().set(k.c_str());
    dict.append_child("string").text().set(v.c_str());
  }
  const std::string tmp = path + ".tmp";
  // The rename is tried only after a successful save.
  if (!doc.save_file(tmp.c_str(), "  ", pugi::format_default, pugi::encoding_utf8) ||
      std::rename(tmp.c_str(), path.c_str()) != 0) {
    std::fprintf(stderr, "%s: cannot write the file\n", path.c_str());
    std::remove(tmp.c_str());
    return false;
  }
  return true;
}

}  // namespace content
