// Property lists: any bytes give a dictionary or an empty one, and every conversion is defined.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/PList.h"

namespace {

void visit(const eng::Value& v, int depth) {
  (void)v.asString();
  (void)v.asInt();
  (void)v.asDouble();
  (void)v.asBool();
  for (const auto& e : v.asVector()) visit(e, depth + 1);
  for (const auto& [k, e] : v.asMap()) visit(e, depth + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string xml(reinterpret_cast<const char*>(data), size);
  eng::ValueMap m = eng::plist::parseDictionary(xml, "fuzz.plist");
  for (const auto& [k, v] : m) visit(v, 0);
  // What is read back must also write out and read again.
  eng::plist::parseDictionary(eng::plist::writeDictionary(m), "round trip");
  return 0;
}
