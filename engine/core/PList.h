// XML property lists (pugixml): dictionaries, arrays, strings, integers, reals, booleans.
#pragma once
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace eng {

struct Value;
using ValueMap = std::map<std::string, Value>;
using ValueVector = std::vector<Value>;

struct Value {
  std::variant<std::monostate, bool, long long, double, std::string, ValueVector, ValueMap> v;
  bool isNull() const { return v.index() == 0; }
  bool isMap() const { return std::holds_alternative<ValueMap>(v); }
  bool isVector() const { return std::holds_alternative<ValueVector>(v); }
  // Conversions are lenient: numbers from strings, strings from numbers, empty on mismatch.
  std::string asString() const;
  int asInt() const;
  double asDouble() const;
  bool asBool() const;
  const ValueMap& asMap() const;        // empty map on mismatch
  const ValueVector& asVector() const;  // empty vector on mismatch
};

namespace plist {
// Top-level <dict> of an asset; an empty map and one stderr line when missing or malformed.
ValueMap readDictionary(const std::string& assetName);
// Same, from text already in memory; `what` names it in the error line.
ValueMap parseDictionary(const std::string& xml, const std::string& what);
// Serialises a dictionary as a property list (used by tools and tests).
std::string writeDictionary(const ValueMap& m);
}  // namespace plist

}  // namespace eng
