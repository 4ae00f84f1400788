// gallery_store: writes settings into a data directory's settings.db before a gallery run, so a
// screen can be shown with the progress it needs without playing up to it.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/services/SettingsStore.h"

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: gallery_store DATA_DIR [KEY bool|int|string VALUE]...\n"
               "  sets the keys in DATA_DIR/settings.db (created when missing) and flushes\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || (argc - 2) % 3 != 0) return usage();
  std::filesystem::path dir = argv[1];
  auto store = eng::openSqliteSettingsStore((dir / "settings.db").string());
  for (int i = 2; i + 2 < argc; i += 3) {
    const std::string key = argv[i], type = argv[i + 1], value = argv[i + 2];
    char* end = nullptr;
    if (type == "bool" && (value == "true" || value == "false")) {
      store->setBool(key, value == "true");
    } else if (type == "int" && (std::strtol(value.c_str(), &end, 10), *end == '\0') &&
               !value.empty()) {
      store->setInt(key, std::atoi(value.c_str()));
    } else if (type == "string") {
      store->setString(key, value);
    } else {
      std::fprintf(stderr, "gallery_store: bad value for %s: %s %s\n", key.c_str(), type.c_str(),
                   value.c_str());
      return 2;
    }
  }
  store->flush();
  return 0;
}
