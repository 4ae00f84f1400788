// Text drawing cost: every idiom, its pinyin and its meaning rendered once at the sizes the game
// uses, through the engine's fonts (each file read once into memory) and, as the baseline, the
// same face opened from its file as SDL_ttf does by default.
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/sdl/SdlFonts.h"
#include "engine/services/FileSystem.h"

namespace {

const std::vector<std::string>& idiomStrings() {
  static const std::vector<std::string> lines = [] {
    std::vector<std::string> out;
    std::ifstream in(PELNOR_SOURCE_DIR "/assets/content/xxl/idioms.tsv");
    std::string line;
    std::getline(in, line);  // header
    while (std::getline(in, line)) {
      // chengyu, pinyin, meaning: the first three columns.
      size_t from = 0;
      for (int col = 0; col < 3; ++col) {
        size_t tab = line.find('\t', from);
        out.push_back(line.substr(from, tab == std::string::npos ? tab : tab - from));
        if (tab == std::string::npos) break;
        from = tab + 1;
      }
    }
    return out;
  }();
  return lines;
}

constexpr int kSizes[] = {24, 30, 40};

size_t renderAll(const std::vector<TTF_Font*>& fonts) {
  size_t pixels = 0;
  for (size_t i = 0; i < idiomStrings().size(); ++i) {
    TTF_Font* f = fonts[i % fonts.size()];
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, idiomStrings()[i].c_str(), {255, 255, 255, 255});
    if (s) pixels += static_cast<size_t>(s->w) * static_cast<size_t>(s->h);
    SDL_FreeSurface(s);
  }
  return pixels;
}

// A fresh set of fonts every iteration, as a run of the game opens them: glyph caches start cold.
void BM_RenderIdiomsEngineFonts(benchmark::State& state) {
  eng::DiskFileSystem files("/tmp/");
  for (auto _ : state) {
    eng::SdlFonts fonts(files);
    std::vector<TTF_Font*> sized;
    for (int px : kSizes) sized.push_back(fonts.get("Arial", float(px)));
    if (!sized[0]) {
      state.SkipWithError("no font shows Chinese");
      return;
    }
    benchmark::DoNotOptimize(renderAll(sized));
  }
  state.SetItemsProcessed(state.iterations() * int64_t(idiomStrings().size()));
  state.SetLabel(std::to_string(idiomStrings().size()) + " strings, file read once");
}
BENCHMARK(BM_RenderIdiomsEngineFonts)->Unit(benchmark::kMillisecond);

void BM_RenderIdiomsFontFromFile(benchmark::State& state) {
  eng::DiskFileSystem files("/tmp/");
  eng::SdlFonts resolver(files);
  const eng::SdlFonts::Face face = resolver.resolve("Arial");
  if (face.file.empty()) {
    state.SkipWithError("no font shows Chinese");
    return;
  }
  for (auto _ : state) {
    std::vector<TTF_Font*> sized;
    for (int px : kSizes) sized.push_back(TTF_OpenFontIndex(face.file.c_str(), px, face.index));
    benchmark::DoNotOptimize(renderAll(sized));
    for (TTF_Font* f : sized) TTF_CloseFont(f);
  }
  state.SetItemsProcessed(state.iterations() * int64_t(idiomStrings().size()));
  state.SetLabel("baseline: the same face opened from its file");
}
BENCHMARK(BM_RenderIdiomsFontFromFile)->Unit(benchmark::kMillisecond);

}  // namespace
