// XML property lists: lenient value conversions, reading a top-level dictionary, writing one.
#include "engine/core/PList.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <pugixml.hpp>
#include <sstream>

#include "engine/core/Director.h"
#include "engine/core/MissingAssets.h"
#include "engine/services/FileSystem.h"

namespace eng {

namespace {

// Turns property-list XML into a tree of Value objects and back. Reading goes from asset text
// through pugixml to a Reader, whose dictionary and value parsers call each other for each nested
// level; writing mirrors this with writeDict and writeValue. Problems with a document are reported
// under its asset name and yield an empty or partial map instead of an error. The accessors of
// Value convert between the stored kinds and fall back to zero, false or an empty result when no
// conversion fits.
std::string formatDouble(double d) {
  char buf[64];
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
  // This libc++ (Emscripten's) has no floating-point to_chars: the fewest digits that read back
  // as the same double.
  for (int digits = 1; digits <= 17; ++digits) {
    // For 0.1 one digit already reads back equal and the loop stops; 17 digits are enough for any
    // finite double.
    std::snprintf(buf, sizeof buf, "%.*g", digits, d);
    if (std::strtod(buf, nullptr) == d) break;
  }
  return buf;
#else
  // to_chars writes no terminating zero, so the string is built from the end pointer it returns.
  auto res = std::to_chars(buf, buf + sizeof buf, d);
  return std::string(buf, res.ptr);
#endif
}

// Leading number of a string as strtod reads it; 0 when there is none.
double leadingNumber(const std::string& s) { return std::strtod(s.c_str(), nullptr); }

// A double as an int, saturating: a cast of an out-of-range or NaN value is undefined.
int clampToInt(double d) {
  // Has to come first: NaN fails both comparisons below and would reach the cast.
  if (std::isnan(d)) return 0;
  if (d >= static_cast<double>(std::numeric_limits<int>::max()))
    return std::numeric_limits<int>::max();
  if (d <= static_cast<double>(std::numeric_limits<int>::min()))
    return std::numeric_limits<int>::min();
  // The cast drops the fraction towards zero: 3.9 becomes 3 and -3.9 becomes -3.
  return static_cast<int>(d);
}

// No asset nests anywhere near this deep; the limit keeps the recursive reader (and the
// recursive destruction of what it built) off the end of the stack.
constexpr int kMaxDepth = 64;

// One Reader serves one document. `tooDeep` is set by the level that hits the limit and stays set,
// so the caller can report it once after the whole read.
struct Reader {
  bool tooDeep = false;
  Value parseValue(const pugi::xml_node& n, int depth);
  ValueMap parseDict(const pugi::xml_node& dict, int depth);
};

// Walks the children as alternating key and value elements, remembering the latest key until a
// value uses it up.
ValueMap Reader::parseDict(const pugi::xml_node& dict, int depth) {
  ValueMap out;
  const char* key = nullptr;
  for (pugi::xml_node c = dict.first_child(); c; c = c.next_sibling()) {
    // Comments and stray text between elements must not be taken for values.
    if (c.type() != pugi::node_element) continue;
    if (std::string_view(c.name()) == "key") {
      // Points into the parsed document, which outlives the read. Of two keys in a row, the later
      // one names the next value.
      key = c.text().get();
      continue;
    }
    // A value without its key is skipped: nothing sensible could name it.
    if (!key) continue;
    // Written files list their keys in order, so the place is almost always the end; a key
    // given twice keeps its last value.
    auto it = out.emplace_hint(out.end(), std::piecewise_construct, std::forward_as_tuple(key),
                               std::forward_as_tuple());
    it->second = parseValue(c, depth + 1);
    // Each key names one value, so a second value straight after it is skipped.
    key = nullptr;
  }
  return out;
}

// An element name not listed here gives an empty Value, which still takes its place in the map or
// array.
Value Reader::parseValue(const pugi::xml_node& n, int depth) {
  std::string_view name = n.name();
  Value v;
  if (depth > kMaxDepth) {
    // The top dictionary is level 0 and its values are level 1, so values are read down to level
    // 64. A level 65 value stays empty, but its key or array slot is kept.
    tooDeep = true;
    return v;
  }
  if (name == "dict") {
    v.v = parseDict(n, depth);
  } else if (name == "array") {
    ValueVector vec;
    for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
      if (c.type() == pugi::node_element) vec.push_back(parseValue(c, depth + 1));
    v.v = std::move(vec);
  } else if (name == "string" || name == "date" || name == "data") {
    // Dates and data are kept as their raw text; nothing is decoded. Naming the string alternative
    // leaves no doubt about which one a char pointer selects.
    v.v.emplace<std::string>(n.text().get());
  } else if (name == "integer") {
    // strtoll stops at the first character that is no digit, gives 0 when there is no number and
    // saturates at the range of long long.
    v.v = static_cast<long long>(std::strtoll(n.text().get(), nullptr, 10));
  } else if (name == "real") {
    v.v = std::strtod(n.text().get(), nullptr);
  } else if (name == "true") {
    v.v = true;
  } else if (name == "false") {
    v.v = false;
  }
  return v;
}

// Declared ahead because writeDict and writeValue call each other.
void writeValue(pugi::xml_node parent, const Value& v);

void writeDict(pugi::xml_node dict, const ValueMap& m) {
  for (const auto& [k, val] : m) {
    // The format pairs a key with the value element right after it, so both are appended to the
    // same parent in this order.
    dict.append_child("key").text().set(k.c_str());
    writeValue(dict, val);
  }
}

void writeValue(pugi::xml_node parent, const Value& v) {
  std::visit(
      [&](const auto& x) {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, std::monostate>) {
          // An empty value is written as an empty string element, so it reads back as a string and
          // no longer as an empty Value.
          parent.append_child("string");
        } else if constexpr (std::is_same_v<T, bool>) {
          // A boolean has no text; the element's name is the value.
          parent.append_child(x ? "true" : "false");
        } else if constexpr (std::is_same_v<T, long long>) {
          parent.append_child("integer").text().set(std::to_string(x).c_str());
        } else if constexpr (std::is_same_v<T, double>) {
          parent.append_child("real").text().set(formatDouble(x).c_str());
        } else if constexpr (std::is_same_v<T, std::string>) {
          parent.append_child("string").text().set(x.c_str());
        } else if constexpr (std::is_same_v<T, ValueVector>) {
          auto arr = parent.append_child("array");
          for (const auto& e : x) writeValue(arr, e);
        } else {
          writeDict(parent.append_child("dict"), x);
        }
      },
      v.v);
}

}  // namespace

// Dictionaries, arrays and empty values have no text form and give an empty string.
std::string Value::asString() const {
  if (auto* s = std::get_if<std::string>(&v)) return *s;
  if (auto* i = std::get_if<long long>(&v)) return std::to_string(*i);
  if (auto* d = std::get_if<double>(&v)) return formatDouble(*d);
  if (auto* b = std::get_if<bool>(&v)) return *b ? "true" : "false";
  return {};
}

int Value::asInt() const {
  // Goes through double to share the clamp: 3000000000 becomes 2147483647. Whatever fits an int is
  // exact in a double, so nothing in range is rounded.
  if (auto* i = std::get_if<long long>(&v)) return clampToInt(static_cast<double>(*i));
  if (auto* d = std::get_if<double>(&v)) return clampToInt(*d);
  if (auto* b = std::get_if<bool>(&v)) return *b ? 1 : 0;
  // Text counts by its leading number: "12px" gives 12, "px" gives 0.
  if (auto* s = std::get_if<std::string>(&v)) return clampToInt(leadingNumber(*s));
  return 0;
}

double Value::asDouble() const {
  if (auto* d = std::get_if<double>(&v)) return *d;
  if (auto* i = std::get_if<long long>(&v)) return static_cast<double>(*i);
  if (auto* b = std::get_if<bool>(&v)) return *b ? 1 : 0;
  if (auto* s = std::get_if<std::string>(&v)) return leadingNumber(*s);
  return 0;
}

bool Value::asBool() const {
  if (auto* b = std::get_if<bool>(&v)) return *b;
  if (auto* i = std::get_if<long long>(&v)) return *i != 0;
  if (auto* d = std::get_if<double>(&v)) return *d != 0;
  if (auto* s = std::get_if<std::string>(&v))
    return *s == "true" || *s == "YES" || *s == "yes" || leadingNumber(*s) != 0;
  return false;
}

const ValueMap& Value::asMap() const {
  // A shared empty map lets the accessor return a reference even for another kind. A reference to
  // a real map is valid only while this Value keeps it.
  static const ValueMap empty;
  if (auto* m = std::get_if<ValueMap>(&v)) return *m;
  return empty;
}

const ValueVector& Value::asVector() const {
  static const ValueVector empty;
  if (auto* a = std::get_if<ValueVector>(&v)) return *a;
  return empty;
}

namespace plist {

// `what` names the document in messages and is also the key for reporting, so only the first
// problem under that name is printed.
ValueMap parseDictionary(const std::string& xml, const std::string& what) {
  pugi::xml_document doc;
  pugi::xml_parse_result res = doc.load_buffer(xml.data(), xml.size());
  if (!res) {
    reportAssetProblem(what, "pelnor: property list \"" + what + "\" is malformed (" +
                                 res.description() + " at byte " + std::to_string(res.offset) +
                                 ")");
    return {};
  }
  pugi::xml_node top = doc.document_element();
  // Both a plist root and a bare dict root are accepted. A plist without a dict child leaves a
  // null node, which the next test catches.
  if (std::string_view(top.name()) == "plist") top = top.child("dict");
  if (!top || std::string_view(top.name()) != "dict") {
    reportAssetProblem(what, "pelnor: property list \"" + what + "\" holds no dictionary");
    return {};
  }
  Reader reader;
  ValueMap out = reader.parseDict(top, 0);
  if (reader.tooDeep)
    reportAssetProblem(what, "pelnor: property list \"" + what + "\" nests deeper than " +
                                 std::to_string(kMaxDepth) +
                                 " levels; the deeper values are left out");
  return out;
}

// A missing file, a malformed one and an empty dictionary all return an empty map, so the result
// alone does not tell them apart. Without a director there is no file access, and the asset counts
// as missing.
ValueMap readDictionary(const std::string& assetName) {
  std::optional<std::string> text;
  if (hasDirector()) text = director().files().readAsset(assetName);
  if (!text) {
    reportAssetProblem(assetName, "pelnor: property list \"" + assetName + "\" is missing");
    return {};
  }
  return parseDictionary(*text, assetName);
}

std::string writeDictionary(const ValueMap& m) {
  pugi::xml_document doc;
  // With a declaration node in the document, pugixml adds none of its own when saving, and this
  // one also states the encoding.
  auto decl = doc.append_child(pugi::node_declaration);
  decl.append_attribute("version") = "1.0";
  decl.append_attribute("encoding") = "UTF-8";
  auto root = doc.append_child("plist");
  root.append_attribute("version") = "1.0";
  writeDict(root.append_child("dict"), m);
  std::ostringstream out;
  doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
  return out.str();
}

}  // namespace plist
}  // namespace eng
