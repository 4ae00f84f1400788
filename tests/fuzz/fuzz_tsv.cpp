// The content builder's TSV reader: any file gives rows or one refusal, never a crash.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "tools/content/Tsv.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace fs = std::filesystem;
  static const fs::path file =
      (fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path()) /
      ("pelnor-fuzz-" + std::to_string(getpid()) + ".tsv");
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  if (auto t = content::readTsv(file.string(), {"title", "content"}))
    for (const auto& row : t->rows) {
      (void)row["title"];
      (void)row["content"];
    }
  return 0;
}
