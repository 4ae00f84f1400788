// The string dictionary "strData.xml": loading, releasing, lookups; and the resource prefix.
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "shell/Helpers.h"

void g_readXml() {
  g_strdic.reset();
  // readDictionary logs one line and gives an empty map when the file is missing or malformed.
  g_strdic = std::make_unique<eng::ValueMap>(eng::plist::readDictionary("strData.xml"));
}

void g_releaseXml() { g_strdic.reset(); }

std::string g_getDicString(const std::string& key) {
  if (!g_strdic) return {};
  auto it = g_strdic->find(key);
  return it == g_strdic->end() ? std::string() : it->second.asString();
}

int g_getDicInt(const std::string& key) {
  const std::string s = g_getDicString(key);
  errno = 0;
  const long v = std::strtol(s.c_str(), nullptr, 10);
  if (errno == ERANGE || v > INT_MAX || v < INT_MIN) return 0;
  return static_cast<int>(v);
}

void g_setResDirString() { g_resdir.clear(); }
