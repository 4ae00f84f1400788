// The strings dictionary: any file gives texts and numbers for every key, or none.
#include <cstddef>
#include <cstdint>
#include <string>

#include "shell/Helpers.h"
#include "tests/fuzz/FuzzRig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzrig::rig().files.put("strData.xml", std::string(reinterpret_cast<const char*>(data), size));
  g_readXml();
  if (g_strdic)
    for (const auto& [key, v] : *g_strdic) {
      (void)g_getDicString(key);
      (void)g_getDicInt(key);
    }
  (void)g_getDicString("hp");
  g_releaseXml();
  return 0;
}
