// Software rendering cost: one 720 x 1280 frame of 300 sprites and 100 labels, and the time from
// nothing to the first frame of that scene (director, graphics, pictures, fonts, first drawing).
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/core/Label.h"
#include "engine/core/Layer.h"
#include "engine/core/Particle.h"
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
    // A fountain that keeps 1,000 particles alive, each turning, shrinking and fading.
    std::FILE* f = std::fopen((fs::path(tmpl) / "fountain.plist").string().c_str(), "w");
    std::fputs(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
        "<key>maxParticles</key><integer>1000</integer><key>duration</key><real>-1</real>"
        "<key>particleLifespan</key><real>1.5</real><key>angle</key><real>90</real>"
        "<key>angleVariance</key><real>180</real><key>speed</key><real>300</real>"
        "<key>speedVariance</key><real>120</real><key>gravityy</key><real>-200</real>"
        "<key>sourcePositionVariancex</key><real>200</real>"
        "<key>sourcePositionVariancey</key><real>300</real>"
        "<key>startParticleSize</key><real>40</real>"
        "<key>startParticleSizeVariance</key><real>12</real>"
        "<key>finishParticleSize</key><real>8</real><key>rotationStart</key><real>5</real>"
        "<key>rotationEnd</key><real>400</real><key>startColorGreen</key><real>0.8</real>"
        "<key>startColorBlue</key><real>0.4</real><key>startColorVarianceBlue</key><real>0.2</real>"
        "<key>finishColorAlpha</key><real>0.1</real>"
        "<key>textureFileName</key><string>tile0.png</string></dict></plist>\n",
        f);
    std::fclose(f);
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

  // `upright`: the sprites alone, none turned, no labels.
  explicit World(bool upright = false) {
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
      if (i % 10 == 0 && !upright) sp->setRotation(static_cast<float>(i % 90));
      if (i % 7 == 0) sp->setOpacity(160);
      if (i % 5 == 0) sp->setColor({255, 220, 120});
      scene->addChild(sp, i % 3);
    }
    for (int i = 0; i < (upright ? 0 : 100); ++i) {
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

// 300 upright sprites (a fifth of them tinted) all fading at their own pace: a new opacity for
// each every frame. The baseline draws the same sprites, in the same state, with SDL's own
// modulated copies onto the same kind of software target.
void BM_RenderFrameUprightFading(benchmark::State& state) {
  World w(true);
  auto* scene = w.director->getRunningScene();
  std::vector<eng::Sprite*> sprites;
  for (const auto& n : scene->getChildren())
    if (auto* sp = dynamic_cast<eng::Sprite*>(n.get())) {
      sp->runAction(eng::RepeatForever::create(
          eng::Sequence::create(eng::FadeTo::create(0.5f + 0.01f * float(sprites.size() % 50), 40),
                                eng::FadeTo::create(0.5f, 255))));
      sprites.push_back(sp);
    }
  const bool raw = state.range(0) != 0;
  eng::OffscreenTarget target(720, 1280);
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(target.surface());
  SDL_Texture* tiles[4] = {};
  for (int i = 0; i < 4; ++i) {
    SDL_Surface* s =
        IMG_Load((pictureDir() / ("tile" + std::to_string(i) + ".png")).string().c_str());
    tiles[i] = SDL_CreateTextureFromSurface(sdl, s);
    SDL_SetTextureBlendMode(tiles[i], SDL_BLENDMODE_BLEND);
    SDL_FreeSurface(s);
  }
  auto frame = [&] {
    w.director->tick(1.0 / 60);
    if (!raw) {
      target.render(*w.director);
      return;
    }
    SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
    SDL_RenderClear(sdl);
    for (size_t i = 0; i < sprites.size(); ++i) {
      const eng::Sprite* sp = sprites[i];
      SDL_Texture* t = tiles[i % 4];
      const eng::Color3B c = sp->getColor();
      SDL_SetTextureColorMod(t, c.r, c.g, c.b);
      SDL_SetTextureAlphaMod(t, sp->getOpacity());
      const eng::Size size = sp->getContentSize();
      const SDL_FRect dst{sp->getPositionX() - size.width / 2,
                          1280 - sp->getPositionY() - size.height / 2, size.width, size.height};
      SDL_RenderCopyF(sdl, t, nullptr, &dst);
    }
    SDL_RenderPresent(sdl);
  };
  frame();
  for (auto _ : state) {
    frame();
    benchmark::ClobberMemory();
  }
  for (SDL_Texture* t : tiles) SDL_DestroyTexture(t);
  SDL_DestroyRenderer(sdl);
  state.SetLabel(raw ? "baseline: SDL's modulated copies" : "300 upright sprites fading");
}
BENCHMARK(BM_RenderFrameUprightFading)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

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

// The same frames drawn with the software renderer's own calls (SDL's rotated copy for every turned
// quad, its stretch and blits for the rest), as the offscreen path drew before it drew pictures
// itself: the baseline beside each turned scene.
struct RawTarget {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
  std::unique_ptr<eng::SdlRenderer> renderer = std::make_unique<eng::SdlRenderer>(sdl);
  ~RawTarget() {
    renderer.reset();
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
  }
  void render(eng::Director& d) {
    renderer->beginFrame();
    d.render(*renderer);
    renderer->endFrame();
  }
};

// Ticks and draws frames of the running scene, ours (range 0) or the renderer's own (1).
void turnedFrames(benchmark::State& state, World& w) {
  eng::OffscreenTarget ours(720, 1280);
  RawTarget raw;
  const bool baseline = state.range(0) != 0;
  auto frame = [&] {
    w.director->tick(1.0 / 60);
    if (baseline)
      raw.render(*w.director);
    else
      ours.render(*w.director);
  };
  frame();
  for (auto _ : state) {
    frame();
    benchmark::ClobberMemory();
  }
}

// 1,000 particles alive at once, every one at a new angle, size and colour each frame.
void BM_RenderFrame1000Particles(benchmark::State& state) {
  World w;
  auto scene = eng::Scene::create();
  auto fountain = eng::ParticleSystem::create("fountain.plist");
  fountain->setPosition(360, 640);
  scene->addChild(fountain);
  w.director->replaceScene(scene);
  for (int i = 0; i < 150; ++i) w.director->tick(1.0 / 60);  // until the fountain is full
  turnedFrames(state, w);
  state.counters["particles"] = static_cast<double>(fountain->particleCount());
  state.SetLabel(state.range(0) ? "baseline: the renderer's own calls" : "ours");
}
BENCHMARK(BM_RenderFrame1000Particles)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

// The 300 sprites and 100 labels above with every sprite turning at its own speed.
void BM_RenderFrameAllTurning(benchmark::State& state) {
  World w;
  int i = 0;
  for (const auto& n : w.director->getRunningScene()->getChildren()) {
    if (!dynamic_cast<eng::Sprite*>(n.get())) continue;
    n->runAction(eng::RepeatForever::create(
        eng::RotateBy::create(1.0f + 0.02f * float(i % 50), i % 2 ? 360.f : -360.f)));
    ++i;
  }
  turnedFrames(state, w);
  state.SetLabel(state.range(0) ? "baseline: the renderer's own calls" : "ours");
}
BENCHMARK(BM_RenderFrameAllTurning)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

}  // namespace
