// The settings store opened on any bytes: it opens, moving a bad file aside, and reads, writes
// and flushes without a crash or a leak.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/services/SettingsStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace fs = std::filesystem;
  // tmpfs when there is one: the store syncs every flush.
  static const fs::path dir = [] {
    fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    fs::path d = base / ("pelnor-fuzz-settings-" + std::to_string(getpid()));
    fs::create_directories(d);
    return d;
  }();
  const fs::path db = dir / "settings.db";
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec)) fs::remove(e.path(), ec);
  std::ofstream(db, std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  {
    auto s = eng::openSqliteSettingsStore(db.string());
    (void)s->getInt("All_Score", 50);
    (void)s->getString("PlayData1", "");
    (void)s->getBool("AUDIO", true);
    s->setInt("All_Score", 77);
    s->flush();
  }
  // Reopening what the first store left (a file moved aside, a fresh one, or one kept in place
  // because it is busy or of a newer format) must be as safe.
  (void)eng::openSqliteSettingsStore(db.string())->getInt("All_Score", 50);
  return 0;
}
