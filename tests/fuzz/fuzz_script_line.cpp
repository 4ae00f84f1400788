// The driver's script lines: any line is a command, a skip or an error, never a crash.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "app/ScriptDriver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  for (std::string line; std::getline(in, line);) {
    std::string error;
    auto c = app::parseScriptLine(line, error);
    if (!c && error.empty()) __builtin_trap();  // a refused line always says why
  }
  return 0;
}
