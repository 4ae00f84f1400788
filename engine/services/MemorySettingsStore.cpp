// In-memory settings store: typed reads with defaults for absent keys and for values of another
// type.
#include "engine/services/SettingsStore.h"

namespace eng {

namespace {

template <class T>
T read(const std::map<std::string, MemorySettingsStore::Value>& m, const std::string& key,
       const T& def) {
  auto it = m.find(key);
  if (it == m.end()) return def;
  if (const T* v = std::get_if<T>(&it->second)) return *v;
  return def;
}

}  // namespace

SettingType MemorySettingsStore::typeOf(const std::string& key) const {
  auto it = live_.find(key);
  return it == live_.end() ? SettingType::None : settingTypeOf(it->second);
}

bool MemorySettingsStore::getBool(const std::string& key, bool def) const {
  return read(live_, key, def);
}

int MemorySettingsStore::getInt(const std::string& key, int def) const {
  return read(live_, key, def);
}

std::string MemorySettingsStore::getString(const std::string& key, const std::string& def) const {
  return read(live_, key, def);
}

}  // namespace eng
