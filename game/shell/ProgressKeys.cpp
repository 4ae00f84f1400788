// Typed access to the declared settings keys through the engine's settings store.
#include "shell/ProgressKeys.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "engine/core/Director.h"
#include "engine/services/SettingsStore.h"

namespace {
// Builds each key's name from its declaration and hands it to the director's settings store, which
// is fetched anew on each call. Reading an Int key tells absent, mistyped and out-of-range values
// apart, and repairs only the value returned, leaving the stored one as it is. Writes are passed
// on without a range check.
eng::SettingsStore& store() { return eng::director().settings(); }
}  // namespace

std::string ProgressKey::name(int a, int b) const {
  char buf[64];
  // Surplus printf arguments are ignored, so formats with no, one or two numbers share this call.
  std::snprintf(buf, sizeof buf, format, a, b);
  return buf;
}

namespace {

// A number written as text ("12", "3.7", "4294967446"): its whole part, or nothing.
std::optional<long long> wholePartOf(const std::string& text) {
  long long n = 0;
  const char* first = text.data();
  const char* last = first + text.size();
  if (auto [end, ec] = std::from_chars(first, last, n); ec == std::errc() && end == last) return n;
  double d = 0;
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
  // This libc++ (Emscripten's) has no floating-point from_chars: strtod, held to the same form
  // (no leading blank or plus sign, the whole text).
  char* end = nullptr;
  if (text.empty() || std::isspace(static_cast<unsigned char>(text[0])) || text[0] == '+')
    return std::nullopt;
  d = std::strtod(first, &end);
  if (end == last && std::isfinite(d))
    return static_cast<long long>(std::clamp(std::trunc(d), -9.0e18, 9.0e18));
#else
  if (auto [end, ec] = std::from_chars(first, last, d);
      ec == std::errc() && end == last && std::isfinite(d))
    return static_cast<long long>(std::clamp(std::trunc(d), -9.0e18, 9.0e18));
#endif
  return std::nullopt;
}

}  // namespace

bool isStored(const ProgressKey& key, int a, int b) { return store().has(key.name(a, b)); }

bool readBool(const ProgressKey& key, int a, int b) {
  const std::string name = key.name(a, b);
  eng::SettingsStore& st = store();
  const bool def = key.def != 0;
  std::string stored;
  switch (st.typeOf(name)) {
    case eng::SettingType::None:
      return def;
    case eng::SettingType::Bool:
      return st.getBool(name, def);
    case eng::SettingType::Int:
      stored = std::to_string(st.getInt(name, 0));
      break;
    case eng::SettingType::String:
      stored = st.getString(name, {});
      break;
  }
  // A 0 or 1 in another type says what it means; anything else is no answer.
  const auto n = wholePartOf(stored);
  const bool meant = n && (*n == 0 || *n == 1);
  const bool v = meant ? *n == 1 : stored == "true" ? true : stored == "false" ? false : def;
  std::fprintf(stderr, "progress: %s holds \"%s\", not a true or false; using %s\n", name.c_str(),
               stored.c_str(), v ? "true" : "false");
  return v;
}

int readInt(const ProgressKey& key, int a, int b) {
  const std::string name = key.name(a, b);
  eng::SettingsStore& st = store();
  long long v = 0;
  std::string stored;
  switch (st.typeOf(name)) {
    case eng::SettingType::None:
      return key.def;
    case eng::SettingType::Int:
      v = st.getInt(name, key.def);
      if (v >= key.min && v <= key.max) return static_cast<int>(v);
      stored = std::to_string(v);
      break;
    case eng::SettingType::Bool:
      stored = st.getBool(name, false) ? "true" : "false";
      break;
    case eng::SettingType::String:
      stored = st.getString(name, {});
      break;
  }
  // One line for every repair, naming what is stored: a number past the key's range is clamped to
  // it (and one past 32 bits is not cut), a real or a number in text counts by its whole part,
  // anything else gives the default.
  int used = key.def;
  if (auto n = st.typeOf(name) == eng::SettingType::Bool ? std::nullopt : wholePartOf(stored))
    used = static_cast<int>(std::clamp<long long>(*n, key.min, key.max));
  std::fprintf(stderr, "progress: %s holds \"%s\", not a whole number from %d to %d; using %d\n",
               name.c_str(), stored.c_str(), key.min, key.max, used);
  return used;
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
