// Typed access to the declared settings keys through the engine's settings store.
#include "shell/ProgressKeys.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdio>

#include "engine/core/Director.h"
#include "engine/services/SettingsStore.h"

namespace {
eng::SettingsStore& store() { return eng::director().settings(); }
}  // namespace

std::string ProgressKey::name(int a, int b) const {
  char buf[64];
  std::snprintf(buf, sizeof buf, format, a, b);
  return buf;
}

bool readBool(const ProgressKey& key, int a, int b) {
  return store().getBool(key.name(a, b), key.def != 0);
}
int readInt(const ProgressKey& key, int a, int b) {
  const std::string name = key.name(a, b);
  eng::SettingsStore& st = store();
  int v = 0;
  switch (st.typeOf(name)) {
    case eng::SettingType::None:
      return key.def;
    case eng::SettingType::Int:
      v = st.getInt(name, key.def);
      break;
    case eng::SettingType::String: {
      const std::string text = st.getString(name, {});
      long long n = 0;
      auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
      if (ec == std::errc() && end == text.data() + text.size()) {
        v = static_cast<int>(std::clamp<long long>(n, INT_MIN, INT_MAX));
        std::fprintf(stderr, "progress: %s is stored as text \"%s\"; read as %d\n", name.c_str(),
                     text.c_str(), v);
        break;
      }
      [[fallthrough]];
    }
    case eng::SettingType::Bool:
      std::fprintf(stderr, "progress: %s holds no whole number; using %d\n", name.c_str(), key.def);
      return key.def;
  }
  if (v < key.min || v > key.max) {
    const int clamped = std::clamp(v, key.min, key.max);
    std::fprintf(stderr, "progress: %s = %d is out of range; using %d\n", name.c_str(), v, clamped);
    return clamped;
  }
  return v;
}
std::string readString(const ProgressKey& key, int a, int b) {
  return store().getString(key.name(a, b), {});
}
void writeBool(const ProgressKey& key, bool v, int a, int b) { store().setBool(key.name(a, b), v); }
void writeInt(const ProgressKey& key, int v, int a, int b) { store().setInt(key.name(a, b), v); }
void writeString(const ProgressKey& key, const std::string& v, int a, int b) {
  store().setString(key.name(a, b), v);
}
void flushProgress() { store().flush(); }
