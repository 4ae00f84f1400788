// Typed access to the declared settings keys through the engine's settings store.
#include "shell/ProgressKeys.h"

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
  return store().getInt(key.name(a, b), key.def);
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
