// The crossword layer's loading: a crossword file through the engine's property-list reader
// beside a bare pugixml parse of the same bytes (the reader should cost at most 1.5 times that),
// and building the biggest crossword from the loaded file.
#include <benchmark/benchmark.h>

#include <fstream>
#include <pugixml.hpp>
#include <sstream>
#include <string>

#include "engine/core/PList.h"
#include "tz/TZ_Crossword.h"

namespace {

// The bytes of crossword file n + 1, read once.
const std::string& fileText(int n) {
  static std::string cache[2];
  if (cache[n].empty()) {
    std::ifstream in(std::string(PELNOR_ASSET_DIR) + "/tz/dicData" + std::to_string(n + 1) + ".xml",
                     std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    cache[n] = s.str();
  }
  return cache[n];
}

void BM_PugixmlParse(benchmark::State& state) {
  const std::string& xml = fileText(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    pugi::xml_document doc;
    benchmark::DoNotOptimize(doc.load_buffer(xml.data(), xml.size()));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * xml.size()));
}
BENCHMARK(BM_PugixmlParse)->Arg(0)->Arg(1);

void BM_PropertyListReader(benchmark::State& state) {
  const std::string& xml = fileText(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(eng::plist::parseDictionary(xml, "crosswords"));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * xml.size()));
}
BENCHMARK(BM_PropertyListReader)->Arg(0)->Arg(1);

void BM_BuildBiggestCrossword(benchmark::State& state) {
  const eng::ValueMap file = eng::plist::parseDictionary(fileText(1), "crosswords");
  int biggest = 101, most = 0;
  for (int p = 101; p <= 200; ++p) {
    const int n = file.at("ciNum" + std::to_string(p)).asInt();
    if (n > most) most = n, biggest = p;
  }
  std::ostringstream log;
  for (auto _ : state) benchmark::DoNotOptimize(tz::Crossword::build(file, biggest, log));
  state.SetLabel("crossword " + std::to_string(biggest) + ", " + std::to_string(most) + " idioms");
}
BENCHMARK(BM_BuildBiggestCrossword);

}  // namespace
