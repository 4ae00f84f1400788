// Software rendering cost: one 720 x 1280 frame of 300 sprites and 100 labels, and the time from
// nothing to the first frame of that scene (director, graphics, pictures, fonts, first drawing).
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/core/Label.h"
#include "engine/core/Layer.h"
#include "engine/core/Sprite.h"
#include "engine/headless/Headless.h"
#include "engine/sdl/OffscreenTarget.h"
#include "engine/sdl/SdlGraphics.h"
#include "engine/services/FileSystem.h"
#include "engine/services/HostBridge.h"
#include "engine/services/SettingsStore.h"

namespace {

namespace fs = std::filesystem;

// Tile-sized pictures with soft (translucent) edges, like the game's.
const fs::path& pictureDir() {
  static fs::path dir = [] {
    std::string tmpl = (fs::temp_directory_path() / "pelnor-bench-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) std::abort();
    const int sizes[] = {64, 80, 96, 120};
    for (int i = 0; i < 4; ++i) {
      int n = sizes[i];
      SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, n, n, 32, SDL_PIXELFORMAT_ARGB8888);
      auto* px = static_cast<uint32_t*>(s->pixels);
      for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
          bool edge = x < 3 || y < 3 || x >= n - 3 || y >= n - 3;
          px[y * (s->pitch / 4) + x] = (edge ? 0x80000000u : 0xFF000000u) | (0x203040u * (i + 1));
        }
      IMG_SavePNG(s, (fs::path(tmpl) / ("tile" + std::to_string(i) + ".png")).string().c_str());
      SDL_FreeSurface(s);
    }
    return fs::path(tmpl);
  }();
  return dir;
}

const char* kTexts[] = {"成语",     "画蛇添足", "床前明月光",
                        "一举两得", "第12关",   "守株待兔，刻舟求剑"};

// Everything a frame needs, built the way the game builds it.
struct World {
  std::unique_ptr<eng::DiskFileSystem> files;
  std::unique_ptr<eng::SdlGraphics> graphics;
  eng::headless::RecordingAudio audio;
  eng::MemorySettingsStore settings;
  eng::HostBridge host;
  eng::headless::VirtualClock clock{0};
  std::unique_ptr<eng::Director> director;

  World() {
    files = std::make_unique<eng::DiskFileSystem>(pictureDir().string() + "/");
    files->addSearchPath(pictureDir().string());
    graphics = std::make_unique<eng::SdlGraphics>(*files);
    eng::Services s;
    s.graphics = graphics.get();
    s.audio = &audio;
    s.files = files.get();
    s.settings = &settings;
    s.host = &host;
    s.clock = &clock;
    director = std::make_unique<eng::Director>(s);
    auto scene = eng::Scene::create();
    for (int i = 0; i < 300; ++i) {
      auto sp = eng::Sprite::create("tile" + std::to_string(i % 4) + ".png");
      sp->setPosition(static_cast<float>((i * 53) % 720), static_cast<float>((i * 97) % 1280));
      if (i % 10 == 0) sp->setRotation(static_cast<float>(i % 90));
      if (i % 7 == 0) sp->setOpacity(160);
      if (i % 5 == 0) sp->setColor({255, 220, 120});
      scene->addChild(sp, i % 3);
    }
    for (int i = 0; i < 100; ++i) {
      auto l = eng::Label::create(kTexts[i % 6], "Arial", static_cast<float>(24 + (i % 3) * 8));
      l->setPosition(static_cast<float>((i * 71) % 720), static_cast<float>((i * 131) % 1280));
      l->setTextColor({255, 255, 0, 255});
      scene->addChild(l, 5);
    }
    director->runWithScene(scene);
  }
  ~World() { director->end(); }
};

void BM_RenderFrame(benchmark::State& state) {
  World w;
  eng::OffscreenTarget target(720, 1280);
  target.render(*w.director);  // text textures are made on the first frame
  for (auto _ : state) {
    target.render(*w.director);
    benchmark::ClobberMemory();
  }
  state.SetLabel("300 sprites + 100 labels, 720x1280 software");
}
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond);

// Every sprite fading at its own pace, so each frame draws new opacities (tiles flying in).
void BM_RenderFrameAllFading(benchmark::State& state) {
  World w;
  auto* scene = w.director->getRunningScene();
  int i = 0;
  for (const auto& n : scene->getChildren())
    if (dynamic_cast<eng::Sprite*>(n.get()))
      n->runAction(eng::RepeatForever::create(
          eng::Sequence::create(eng::FadeTo::create(0.5f + 0.01f * float(i++ % 50), 40),
                                eng::FadeTo::create(0.5f, 255))));
  eng::OffscreenTarget target(720, 1280);
  target.render(*w.director);
  for (auto _ : state) {
    w.director->tick(1.0 / 60);
    target.render(*w.director);
    benchmark::ClobberMemory();
  }
  state.SetLabel("as above, all 300 sprites fading");
}
BENCHMARK(BM_RenderFrameAllFading)->Unit(benchmark::kMillisecond);

// The same frame under a window-sized translucent dimmer (a modal dialog) and a half-way fade:
// two full-screen blended fills on top of the still frame above.
void BM_RenderFrameUnderDimmerAndFade(benchmark::State& state) {
  World w;
  w.director->getRunningScene()->addChild(eng::LayerColor::create({56, 56, 56, 120}), 666);
  // A 1000 s fade a quarter through: the old screen drawn, then black at half opacity.
  w.director->replaceScene(eng::Scene::create(), 1000);
  w.director->tick(250);
  eng::OffscreenTarget target(720, 1280);
  target.render(*w.director);
  for (auto _ : state) {
    target.render(*w.director);
    benchmark::ClobberMemory();
  }
  state.SetLabel("the still frame + a dimmer + a fade");
}
BENCHMARK(BM_RenderFrameUnderDimmerAndFade)->Unit(benchmark::kMillisecond);

void BM_StartToFirstFrame(benchmark::State& state) {
  pictureDir();
  for (auto _ : state) {
    World w;
    eng::OffscreenTarget target(720, 1280);
    target.render(*w.director);
    benchmark::DoNotOptimize(target.pixel(360, 640));
  }
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace
