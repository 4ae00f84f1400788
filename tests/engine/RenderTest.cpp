// The SDL backend drawn offscreen: sprites, tint, opacity, rotation, clipping, show-all borders and
// Chinese text, checked pixel by pixel; text layout and line breaking.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "engine/core/Director.h"
#include "engine/core/Label.h"
#include "engine/core/Layer.h"
#include "engine/core/Sprite.h"
#include "engine/headless/Headless.h"
#include "engine/sdl/OffscreenTarget.h"
#include "engine/sdl/SdlGraphics.h"
#include "engine/sdl/SdlTexture.h"
#include "engine/sdl/TextWrap.h"
#include "engine/services/FileSystem.h"
#include "engine/services/HostBridge.h"
#include "engine/services/SettingsStore.h"

namespace {

namespace fs = std::filesystem;
using eng::Color4B;
using eng::Vec2;

constexpr int kTolerance = 3;  // per channel: rounding of blending and of texture sampling

::testing::AssertionResult near(Color4B got, Color4B want) {
  auto d = [](int a, int b) { return std::abs(a - b); };
  if (d(got.r, want.r) <= kTolerance && d(got.g, want.g) <= kTolerance &&
      d(got.b, want.b) <= kTolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "got (" << int(got.r) << "," << int(got.g) << "," << int(got.b) << ") want ("
         << int(want.r) << "," << int(want.g) << "," << int(want.b) << ")";
}

// Writes a w x h picture whose left and right halves have the given colours.
void writePng(const fs::path& p, int w, int h, uint32_t left, uint32_t right) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(s, nullptr);
  SDL_Rect l{0, 0, w / 2, h}, r{w / 2, 0, w - w / 2, h};
  SDL_FillRect(s, &l, left);
  SDL_FillRect(s, &r, right);
  ASSERT_EQ(IMG_SavePNG(s, p.string().c_str()), 0);
  SDL_FreeSurface(s);
}

// A 64 x 64 design drawn 1:1, over pictures made for the test.
class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "pelnor-render-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    writePng(dir_ / "red.png", 16, 16, 0xFFFF0000, 0xFFFF0000);
    writePng(dir_ / "white.png", 16, 16, 0xFFFFFFFF, 0xFFFFFFFF);
    writePng(dir_ / "redgreen.png", 32, 8, 0xFFFF0000, 0xFF00FF00);
    {
      std::FILE* f = std::fopen((dir_ / "broken.png").string().c_str(), "wb");
      std::fputs("\x89PNG but not really", f);
      std::fclose(f);
    }
    files_ = std::make_unique<eng::DiskFileSystem>(dir_.string() + "/");
    files_->addSearchPath(dir_.string());
    graphics_ = std::make_unique<eng::SdlGraphics>(*files_);
    eng::Services s;
    s.graphics = graphics_.get();
    s.audio = &audio_;
    s.files = files_.get();
    s.settings = &settings_;
    s.host = &host_;
    s.clock = &clock_;
    director_ = std::make_unique<eng::Director>(s);
    director_->setDesignResolution({64, 64});
    scene_ = eng::Scene::create();
    director_->runWithScene(scene_);
  }
  void TearDown() override {
    director_->end();
    director_.reset();
    graphics_.reset();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // Writes a w x h picture with the pixel px(x, y) at column x, row y from the top.
  void write(const char* name, int w, int h, const std::function<uint32_t(int, int)>& px) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(s, nullptr);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        static_cast<uint32_t*>(s->pixels)[y * s->pitch / 4 + x] = px(x, y);
    ASSERT_EQ(IMG_SavePNG(s, (dir_ / name).string().c_str()), 0);
    SDL_FreeSurface(s);
  }

  eng::Sprite* add(const std::string& file, Vec2 pos, Vec2 anchor = {0, 0}) {
    auto sp = eng::Sprite::create(file);
    sp->setAnchorPoint(anchor);
    sp->setPosition(pos);
    scene_->addChild(sp);
    return sp.get();
  }
  // Pixel at design point p of a 1:1 frame (design y up, pixel rows down).
  static Color4B at(const eng::OffscreenTarget& t, Vec2 p) {
    return t.pixel(static_cast<int>(p.x), 63 - static_cast<int>(p.y));
  }

  fs::path dir_;
  std::unique_ptr<eng::DiskFileSystem> files_;
  std::unique_ptr<eng::SdlGraphics> graphics_;
  eng::headless::RecordingAudio audio_;
  eng::MemorySettingsStore settings_;
  eng::HostBridge host_;
  eng::headless::VirtualClock clock_{0};
  std::unique_ptr<eng::Director> director_;
  eng::Ptr<eng::Scene> scene_;
};

TEST_F(RenderTest, SpritesTintOpacityAndRotation) {
  add("red.png", {0, 48});                            // x 0..16, y 48..64
  add("white.png", {8, 48})->setOpacity(128);         // half over the red one, half over black
  add("white.png", {40, 48})->setColor({0, 0, 255});  // tinted blue
  // A 32 x 8 bar, red on its left half, turned 90 degrees clockwise about its centre at (16, 16):
  // the red end points up.
  add("redgreen.png", {16, 16}, {0.5f, 0.5f})->setRotation(90);
  eng::OffscreenTarget target(64, 64, {64, 64});
  ASSERT_TRUE(target.valid());
  target.render(*director_);

  struct Probe {
    Vec2 p;
    Color4B want;
    const char* what;
  };
  const Probe probes[] = {
      {{4, 56}, {255, 0, 0, 255}, "opaque sprite"},
      {{0, 63}, {255, 0, 0, 255}, "top-left corner of the sprite"},
      {{7, 48}, {255, 0, 0, 255}, "bottom row still covered"},
      {{4, 47}, {0, 0, 0, 255}, "just below the sprite"},
      {{12, 56}, {255, 128, 128, 255}, "half-opacity white over red"},
      {{20, 56}, {128, 128, 128, 255}, "half-opacity white over black"},
      {{26, 56}, {0, 0, 0, 255}, "background"},
      {{48, 56}, {0, 0, 255, 255}, "white tinted blue"},
      {{16, 28}, {255, 0, 0, 255}, "rotated bar: red end at the top"},
      {{16, 4}, {0, 255, 0, 255}, "rotated bar: green end at the bottom"},
      {{4, 16}, {0, 0, 0, 255}, "where the unrotated bar would have been"},
  };
  for (const auto& pr : probes) EXPECT_TRUE(near(at(target, pr.p), pr.want)) << pr.what;
}

// Tinted and turned copies are kept between frames; a change must still show on the next one.
TEST_F(RenderTest, LaterFramesFollowChangedTintOpacityAndRotation) {
  eng::Sprite* tinted = add("white.png", {0, 48});
  eng::Sprite* bar = add("redgreen.png", {16, 16}, {0.5f, 0.5f});
  bar->setRotation(90);
  eng::OffscreenTarget target(64, 64, {64, 64});
  ASSERT_TRUE(target.valid());
  struct Step {
    Color4B color;
    uint8_t opacity;
    float rotation;
    Color4B wantTinted, wantBarTop;
  } steps[] = {
      {{0, 0, 255, 255}, 255, 90, {0, 0, 255, 255}, {255, 0, 0, 255}},
      {{0, 255, 0, 255}, 255, 270, {0, 255, 0, 255}, {0, 255, 0, 255}},
      {{0, 255, 0, 255}, 128, 90, {0, 128, 0, 255}, {255, 0, 0, 255}},
      {{0, 0, 255, 255}, 255, 90, {0, 0, 255, 255}, {255, 0, 0, 255}},  // back to a kept copy
  };
  for (const auto& st : steps) {
    SCOPED_TRACE(st.rotation);
    tinted->setColor({st.color.r, st.color.g, st.color.b});
    tinted->setOpacity(st.opacity);
    bar->setRotation(st.rotation);
    target.render(*director_);
    EXPECT_TRUE(near(at(target, {8, 56}), st.wantTinted));
    EXPECT_TRUE(near(at(target, {16, 28}), st.wantBarTop));
  }
  // Mirrored pictures take the renderer's way and still come out mirrored.
  auto mirrored = add("redgreen.png", {32, 0});
  mirrored->setFlippedX(true);
  target.render(*director_);
  EXPECT_TRUE(near(at(target, {36, 4}), {0, 255, 0, 255}));
  EXPECT_TRUE(near(at(target, {60, 4}), {255, 0, 0, 255}));
}

// A dimmer, a fading label and a scene fade all mix with what lies beneath; a saved frame is the
// opaque picture the window shows, whatever alpha the drawing left in the target.
TEST_F(RenderTest, TranslucentFillsLabelsAndFadesBlendWithWhatIsBeneath) {
  add("red.png", {0, 48});  // x 0..16, y 48..64
  auto dim = eng::LayerColor::create({0, 0, 255, 128}, 32, 32);
  dim->setPosition(0, 24);  // y 24..56: the red picture's lower half and black beside it
  scene_->addChild(dim);
  auto bright = eng::Label::create("国", "Arial", 24);
  auto faint = eng::Label::create("国", "Arial", 24);
  bright->setPosition(44, 52);
  faint->setPosition(44, 20);
  faint->setOpacity(128);
  scene_->addChild(bright);
  scene_->addChild(faint);
  eng::OffscreenTarget target(64, 64, {64, 64});
  ASSERT_TRUE(target.valid());
  target.render(*director_);

  struct Probe {
    Vec2 p;
    Color4B want;
    const char* what;
  } still[] = {
      {{4, 60}, {255, 0, 0, 255}, "picture above the dimmer"},
      {{4, 52}, {127, 0, 128, 255}, "half-opaque blue over the red picture"},
      {{24, 40}, {0, 0, 128, 255}, "half-opaque blue over black"},
      {{24, 12}, {0, 0, 0, 255}, "below the dimmer"},
  };
  for (const auto& pr : still) EXPECT_TRUE(near(at(target, pr.p), pr.want)) << pr.what;
  auto brightest = [&](int y0, int y1) {
    int top = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = 32; x < 64; ++x) top = std::max(top, int(target.pixel(x, y).r));
    return top;
  };
  EXPECT_GE(brightest(0, 24), 250);  // rows 0..24: the opaque label near the top
  EXPECT_NEAR(brightest(32, 56), 128, kTolerance + 1);

  fs::path png = dir_ / "frame.png";
  ASSERT_TRUE(target.savePng(png.string()));
  SDL_Surface* raw = IMG_Load(png.string().c_str());
  ASSERT_NE(raw, nullptr);
  SDL_Surface* saved = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(raw);
  ASSERT_NE(saved, nullptr);
  auto savedAt = [&](Vec2 p) {
    const auto* row = static_cast<const uint8_t*>(saved->pixels) + (63 - int(p.y)) * saved->pitch;
    uint32_t v = reinterpret_cast<const uint32_t*>(row)[int(p.x)];
    return Color4B{uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v), uint8_t(v >> 24)};
  };
  for (const auto& pr : still) {
    Color4B got = savedAt(pr.p);
    EXPECT_TRUE(near(got, pr.want)) << "saved: " << pr.what;
    EXPECT_EQ(got.a, 255) << "saved: " << pr.what;
  }
  SDL_FreeSurface(saved);

  // A half-second fade through black, a quarter and three quarters in: the old screen at half
  // brightness, then the new one.
  auto next = eng::Scene::create();
  auto white = eng::Sprite::create("white.png");
  white->setAnchorPoint({0, 0});
  white->setPosition(0, 48);
  next->addChild(white);
  director_->replaceScene(next, 0.5f);
  director_->tick(0.125);
  target.render(*director_);
  EXPECT_TRUE(near(at(target, {4, 60}), {128, 0, 0, 255})) << "old screen half dark";
  director_->tick(0.25);
  target.render(*director_);
  EXPECT_TRUE(near(at(target, {4, 60}), {128, 128, 128, 255})) << "new screen half bright";
}

// A picture shown larger than it is (the level numbers are a 30-point font at scale 1.5) is
// filtered: where its red half meets its green half the pixels mix instead of stepping.
TEST_F(RenderTest, ScaledUpPicturesAreFilteredNotBlocky) {
  add("redgreen.png", {0, 0})->setScale(2);  // 64 x 16: red x 0..32, green x 32..64
  eng::OffscreenTarget target(64, 64, {64, 64});
  ASSERT_TRUE(target.valid());
  target.render(*director_);
  EXPECT_TRUE(near(at(target, {8, 8}), {255, 0, 0, 255}));
  EXPECT_TRUE(near(at(target, {56, 8}), {0, 255, 0, 255}));
  for (float x : {31.f, 32.f}) {
    Color4B edge = at(target, {x, 8});
    EXPECT_GT(edge.r, 20) << x;
    EXPECT_GT(edge.g, 20) << x;
  }
}

// A sheet frame scaled and tinted is stretched from its own pixels only: it draws exactly as the
// picture it came from, however different the sheet around it is.
TEST_F(RenderTest, ScaledTintedSheetFramesDrawLikeTheirPictures) {
  auto part = [](int x, int y) -> uint32_t {
    return x < 3 ? (y < 2 ? 0xFFFF0000 : 0x80FFFFFF) : (y < 2 ? 0xFF00FF00 : 0xC00000FF);
  };
  write("part.png", 6, 4, part);
  write("holder.png", 20, 12, [&](int x, int y) -> uint32_t {
    return x >= 7 && x < 13 && y >= 5 && y < 9 ? part(x - 7, y - 5) : 0xFFFFFF00;
  });
  {
    std::FILE* f = std::fopen((dir_ / "holder.plist").string().c_str(), "wb");
    std::fputs(
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>frames</key><dict>"
        "<key>part.png</key><dict><key>frame</key><string>{{7,5},{6,4}}</string>"
        "<key>rotated</key><false/><key>offset</key><string>{0,0}</string>"
        "<key>sourceSize</key><string>{6,4}</string></dict></dict></dict></plist>",
        f);
    std::fclose(f);
  }
  ASSERT_TRUE(director_->frameCache().addSpriteFramesWithFile("holder.plist"));
  for (float scale : {2.5f, 0.75f}) {
    SCOPED_TRACE(scale);
    scene_->removeAllChildren();
    eng::Sprite* file = add("part.png", {2, 20});
    auto sheet = eng::Sprite::createWithSpriteFrameName("part.png");
    sheet->setAnchorPoint({0, 0});
    sheet->setPosition({34, 20});
    scene_->addChild(sheet);
    for (eng::Sprite* sp : {file, sheet.get()}) {
      sp->setScale(scale);
      sp->setColor({200, 120, 255});
      sp->setOpacity(180);
    }
    eng::OffscreenTarget target(64, 64, {64, 64});
    ASSERT_TRUE(target.valid());
    for (int frame = 0; frame < 3; ++frame) {  // a shrunk copy is made from the second on
      target.render(*director_);
      int wrong = 0;
      for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 32; ++x)
          if (target.pixel(x, y) != target.pixel(x + 32, y) && ++wrong <= 3)
            ADD_FAILURE() << "frame " << frame << " at " << x << "," << y;
      EXPECT_EQ(wrong, 0);
    }
  }
}

TEST_F(RenderTest, MissingAndBrokenPicturesShowThePlaceholder) {
  EXPECT_EQ(graphics_->loadTexture("nothing-here.png"), nullptr);
  EXPECT_EQ(graphics_->loadTexture("broken.png"), nullptr);
  auto ph = graphics_->placeholder();
  ASSERT_NE(ph, nullptr);
  EXPECT_TRUE(ph->isPlaceholder());
  EXPECT_EQ(ph->width(), 64);
  EXPECT_EQ(ph, graphics_->placeholder());

  add("broken.png", {0, 0});
  eng::OffscreenTarget target(64, 64, {64, 64});
  target.render(*director_);
  // 8-pixel checker squares, magenta at the top-left corner of the picture.
  EXPECT_TRUE(near(at(target, {2, 61}), {255, 0, 255, 255}));
  EXPECT_TRUE(near(at(target, {10, 61}), {0, 0, 0, 255}));
  EXPECT_TRUE(near(at(target, {10, 53}), {255, 0, 255, 255}));
}

// A picture cut short in its data: however many sprites, sheets and preloads ask for it, the
// decoder runs once, so the library's complaint and ours each come once a run.
TEST_F(RenderTest, ABrokenPictureIsReportedOnceHoweverOftenItIsAskedFor) {
  write("cut.png", 64, 64, [](int x, int y) { return 0xFF000000u | uint32_t(x * 4099 + y * 77); });
  fs::resize_file(dir_ / "cut.png", fs::file_size(dir_ / "cut.png") / 2);
  testing::internal::CaptureStderr();
  for (int i = 0; i < 5; ++i) {
    graphics_->preload({"cut.png"});
    EXPECT_EQ(graphics_->loadTexture("cut.png"), nullptr);
    add("cut.png", {0, 0});
  }
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_LE(std::count(err.begin(), err.end(), '\n'), 2) << err;
  EXPECT_EQ(err.find("cut.png"), err.rfind("cut.png")) << err;
}

// A sheet as packers write it: one picture stored a quarter turn clockwise, one trimmed of its
// clear border. Each frame must draw exactly as the picture file it came from, in every format.
TEST_F(RenderTest, RotatedAndTrimmedSheetFramesDrawLikeTheirPictures) {
  // 12 x 8, a colour per quadrant, so any turn or mirror shows.
  auto turned = [](int u, int v) -> uint32_t {
    return u < 6 ? (v < 4 ? 0xFFFF0000 : 0xFF0000FF) : (v < 4 ? 0xFF00FF00 : 0xFFFFFFFF);
  };
  // 16 x 16, clear but for a 6 x 4 block at (5, 7) from the top left.
  auto trimmed = [](int u, int v) -> uint32_t {
    if (u < 5 || u >= 11 || v < 7 || v >= 11) return 0;
    return u < 8 ? (v < 9 ? 0xFFFF0000 : 0xFF0000FF) : (v < 9 ? 0xFF00FF00 : 0xFFFFFF00);
  };
  write("turned.png", 12, 8, turned);
  write("trimmed.png", 16, 16, trimmed);
  // The turned picture at (0, 0) as 8 x 12; the kept block of the trimmed one at (10, 0).
  write("sheet.png", 20, 12, [&](int x, int y) -> uint32_t {
    if (x < 8) return turned(y, 7 - x);
    if (x >= 10 && x < 16 && y < 4) return trimmed(5 + x - 10, 7 + y);
    return 0;
  });

  auto frame = [](const char* name, const std::string& body) {
    return "<key>" + std::string(name) + "</key><dict>" + body + "</dict>";
  };
  auto key = [](const char* k, const std::string& v) {
    return "<key>" + std::string(k) + "</key>" + v;
  };
  auto str = [](const char* v) { return "<string>" + std::string(v) + "</string>"; };
  const std::string yes = "<true/>";
  struct Sheet {
    const char* format;
    std::string frames;
  } sheets[] = {
      {"format 2",
       frame("turned.png", key("frame", str("{{0,0},{12,8}}")) + key("rotated", yes) +
                               key("offset", str("{0,0}")) + key("sourceSize", str("{12,8}"))) +
           frame("trimmed.png", key("frame", str("{{10,0},{6,4}}")) + key("rotated", "<false/>") +
                                    key("offset", str("{0,-1}")) +
                                    key("sourceColorRect", str("{{5,7},{6,4}}")) +
                                    key("sourceSize", str("{16,16}")))},
      {"format 3",
       frame("turned.png", key("textureRect", str("{{0,0},{12,8}}")) + key("textureRotated", yes) +
                               key("spriteOffset", str("{0,0}")) +
                               key("spriteSourceSize", str("{12,8}"))) +
           frame("trimmed.png", key("textureRect", str("{{10,0},{6,4}}")) +
                                    key("spriteOffset", str("{0,-1}")) +
                                    key("spriteSourceSize", str("{16,16}")))},
      {"format 1, the place from the colour rectangle",
       frame("turned.png", key("frame", str("{{0,0},{12,8}}")) + key("rotated", yes)) +
           frame("trimmed.png", key("frame", str("{{10,0},{6,4}}")) +
                                    key("sourceColorRect", str("{{5,7},{6,4}}")) +
                                    key("sourceSize", str("{16,16}")))},
      {"format 0",
       frame("turned.png", key("frame", str("{{0,0},{12,8}}")) + key("rotated", yes)) +
           frame("trimmed.png",
                 key("x", "<integer>10</integer>") + key("y", "<integer>0</integer>") +
                     key("width", "<integer>6</integer>") + key("height", "<integer>4</integer>") +
                     key("offsetX", "<real>0</real>") + key("offsetY", "<real>-1</real>") +
                     key("originalWidth", "<integer>16</integer>") +
                     key("originalHeight", "<integer>-16</integer>"))},
  };
  for (const Sheet& sheet : sheets) {
    SCOPED_TRACE(sheet.format);
    {
      std::FILE* f = std::fopen((dir_ / "sheet.plist").string().c_str(), "wb");
      const std::string xml =
          "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>frames</key>"
          "<dict>" +
          sheet.frames + "</dict></dict></plist>";
      std::fputs(xml.c_str(), f);
      std::fclose(f);
    }
    director_->frameCache().clear();
    ASSERT_TRUE(director_->frameCache().addSpriteFramesWithFile("sheet.plist"));
    scene_->removeAllChildren();
    // Each picture from its file on the left, from the sheet 32 points to the right.
    const struct {
      const char* name;
      Vec2 at;
      int w, h;
    } pictures[] = {{"turned.png", {4, 8}, 12, 8}, {"trimmed.png", {4, 40}, 16, 16}};
    for (const auto& p : pictures) {
      add(p.name, p.at);
      auto fromSheet = eng::Sprite::createWithSpriteFrameName(p.name);
      fromSheet->setAnchorPoint({0, 0});
      fromSheet->setPosition(p.at + Vec2(32, 0));
      scene_->addChild(fromSheet);
      EXPECT_EQ(fromSheet->getContentSize(), eng::Size(p.w, p.h)) << p.name;
    }
    eng::OffscreenTarget target(64, 64, {64, 64});
    ASSERT_TRUE(target.valid());
    target.render(*director_);
    int wrong = 0;
    for (const auto& p : pictures)
      for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
          const Vec2 left = p.at + Vec2(x + 0.5f, y + 0.5f);
          const auto same = near(at(target, left + Vec2(32, 0)), at(target, left));
          if (!same && ++wrong <= 3)
            ADD_FAILURE() << p.name << " at " << x << "," << y << ": " << same.message();
        }
    EXPECT_EQ(wrong, 0);
  }
}

TEST_F(RenderTest, ClipsNestAsIntersectionsAndPopRestores) {
  eng::OffscreenTarget target(64, 64, {64, 64});
  auto& r = target.renderer();
  const eng::Affine id;
  r.beginFrame();
  r.pushClip(eng::Rect(0, 0, 32, 32));
  r.pushClip(eng::Rect(16, 16, 32, 32));  // leaves 16..32 x 16..32
  r.fillRect(id, {64, 64}, {255, 0, 0, 255});
  r.popClip();
  r.fillRect(eng::Affine{1, 0, 0, 1, 0, 0}, {8, 8}, {0, 255, 0, 255});  // inside the outer clip
  r.popClip();
  r.fillRect(eng::Affine{1, 0, 0, 1, 56, 56}, {8, 8}, {0, 0, 255, 255});  // unclipped again
  r.endFrame();

  EXPECT_TRUE(near(at(target, {20, 20}), {255, 0, 0, 255}));
  EXPECT_TRUE(near(at(target, {10, 20}), {0, 0, 0, 255})) << "outside the inner clip";
  EXPECT_TRUE(near(at(target, {40, 40}), {0, 0, 0, 255})) << "outside the outer clip";
  EXPECT_TRUE(near(at(target, {4, 4}), {0, 255, 0, 255}));
  EXPECT_TRUE(near(at(target, {60, 60}), {0, 0, 255, 255}));
}

TEST_F(RenderTest, ShowAllLetterboxesAndKeepsTheBordersBlack) {
  // A 64 x 64 design on a 128 x 64 output: scale 1, 32-pixel borders left and right.
  eng::OffscreenTarget target(128, 64, {64, 64});
  auto& r = target.renderer();
  r.beginFrame();
  r.fillRect(eng::Affine{1, 0, 0, 1, -40, 0}, {144, 64}, {255, 255, 255, 255});
  r.endFrame();
  EXPECT_EQ(r.viewport().scale, 1.f);
  EXPECT_TRUE(near(target.pixel(16, 32), {0, 0, 0, 255})) << "left border";
  EXPECT_TRUE(near(target.pixel(40, 32), {255, 255, 255, 255}));
  EXPECT_TRUE(near(target.pixel(112, 32), {0, 0, 0, 255})) << "right border";

  eng::ShowAll tall = eng::ShowAll::fit({720, 1280}, 360, 1280);  // half scale, bars top and bottom
  EXPECT_FLOAT_EQ(tall.scale, 0.5f);
  EXPECT_FLOAT_EQ(tall.offsetY, 320);
  Vec2 px = tall.toPixels({720, 0});
  EXPECT_FLOAT_EQ(px.x, 360);
  EXPECT_FLOAT_EQ(px.y, 960);
  Vec2 back = tall.toDesign(px);
  EXPECT_FLOAT_EQ(back.x, 720);
  EXPECT_FLOAT_EQ(back.y, 0);
}

TEST_F(RenderTest, ChineseTextRendersVisiblePixels) {
  auto label = eng::Label::create("成语", "Arial", 24);
  ASSERT_NE(label, nullptr);
  label->setPosition(32, 32);
  scene_->addChild(label);
  eng::OffscreenTarget target(64, 64, {64, 64});
  target.render(*director_);
  int lit = 0;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x)
      if (target.pixel(x, y).r > 128) ++lit;
  // Two 24-point characters cover a fair share of their 48 x 24 box; a missing glyph box or an
  // empty texture would not.
  EXPECT_GT(lit, 80);
  EXPECT_LT(lit, 48 * 28);
}

TEST_F(RenderTest, TextLayoutMeasuresAndWraps) {
  eng::TextStyle st;
  st.fontSize = 24;
  eng::TextLayout two = graphics_->layoutText(st, "成语\n成语成语");
  ASSERT_EQ(two.lines.size(), 2u);
  EXPECT_GT(two.lineHeight, 20);
  EXPECT_NEAR(two.lineWidths[1], 2 * two.lineWidths[0], 2);
  EXPECT_FLOAT_EQ(two.size.width, two.lineWidths[1]);
  EXPECT_FLOAT_EQ(two.size.height, 2 * two.lineHeight);

  st.wrapWidth = 100;
  eng::TextLayout wrapped =
      graphics_->layoutText(st, "床前明月光，疑是地上霜。举头望明月，低头思故乡。");
  EXPECT_GT(wrapped.lines.size(), 3u);
  for (size_t i = 0; i < wrapped.lines.size(); ++i) {
    EXPECT_LE(wrapped.lineWidths[i], 100) << wrapped.lines[i];
    EXPECT_NE(wrapped.lines[i].rfind("，", 0), 0u) << "a line starts with a comma";
  }
  auto tex = graphics_->renderText(st, wrapped);
  ASSERT_NE(tex, nullptr);
  EXPECT_EQ(tex->height(), static_cast<int>(std::ceil(wrapped.size.height)));
  EXPECT_EQ(graphics_->renderText(st, graphics_->layoutText(st, "")), nullptr);
}

// Ink (alpha over half) of a rendered text texture within a band of columns and rows.
struct Ink {
  int lit = 0, left = -1, right = -1;
};
Ink inkOf(const eng::Ptr<eng::Texture>& tex, int x0 = 0, int x1 = 1 << 20, int y0 = 0,
          int y1 = 1 << 20) {
  Ink ink;
  auto* t = dynamic_cast<eng::SdlTexture*>(tex.get());
  if (!t || !t->surface()) return ink;
  SDL_Surface* s = t->surface();
  for (int y = std::max(0, y0); y < std::min(s->h, y1); ++y)
    for (int x = std::max(0, x0); x < std::min(s->w, x1); ++x) {
      auto px = static_cast<const uint32_t*>(s->pixels)[y * (s->pitch / 4) + x];
      if ((px >> 24) <= 128) continue;
      ++ink.lit;
      if (ink.left < 0 || x < ink.left) ink.left = x;
      ink.right = std::max(ink.right, x);
    }
  return ink;
}

// The Chinese face lists pinyin's toned vowels but draws some empty and some as a bare accent;
// those characters come from another face, and the line is measured as it is drawn.
TEST_F(RenderTest, PinyinTonesAreDrawnThroughAFallbackFace) {
  eng::TextStyle st;
  st.fontSize = 24;
  auto render = [&](const std::string& text) {
    return graphics_->renderText(st, graphics_->layoutText(st, text));
  };
  struct Case {
    const char* toned;
    const char* base;
  };
  const Case cases[] = {
      {"ǎ", "a"}, {"ǐ", "ı"}, {"ǒ", "o"}, {"ǔ", "u"}, {"ǚ", "ü"}, {"ǖ", "ü"}, {"ǘ", "ü"},
      {"ǜ", "ü"}, {"Ǎ", "A"}, {"Ǒ", "O"}, {"Ǔ", "U"}, {"Ǚ", "Ü"}, {"ā", "a"}, {"é", "e"},
  };
  for (const auto& c : cases) {
    auto toned = render(c.toned), base = render(c.base);
    ASSERT_NE(toned, nullptr) << c.toned;
    ASSERT_NE(base, nullptr) << c.base;
    // The letter itself, not only its accent: ink in the lower half of the line, about as much
    // of it as the bare letter has.
    int half = base->height() / 2;
    EXPECT_GT(inkOf(toned, 0, 1 << 20, half).lit, inkOf(base, 0, 1 << 20, half).lit / 2) << c.toned;
    EXPECT_GT(inkOf(toned).lit, inkOf(base).lit) << c.toned << " has no accent";
  }

  // A mixed line: every character's ink sits in the columns between the measured widths of the
  // text before it and of the text up to it, just as that character draws alone.
  const std::string mixed = "shǒu 成语 lǜ";
  eng::TextLayout lay = graphics_->layoutText(st, mixed);
  auto tex = graphics_->renderText(st, lay);
  ASSERT_NE(tex, nullptr);
  ASSERT_EQ(lay.lineWidths.size(), 1u);
  EXPECT_EQ(tex->width(), static_cast<int>(std::ceil(lay.size.width)));
  std::string before;
  for (const char* ch : {"s", "h", "ǒ", "u", " ", "成", "语", " ", "l", "ǜ"}) {
    int from = static_cast<int>(graphics_->layoutText(st, before).size.width);
    before += ch;
    int to = static_cast<int>(graphics_->layoutText(st, before).size.width);
    Ink alone = inkOf(render(ch)), there = inkOf(tex, from, to);
    EXPECT_NEAR(there.lit, alone.lit, alone.lit / 20 + 1) << ch << " at " << from << ".." << to;
    if (alone.lit == 0) continue;
    EXPECT_EQ(there.left - from, alone.left) << ch << " starts elsewhere than measured";
    EXPECT_EQ(there.right - from, alone.right) << ch << " ends elsewhere than measured";
  }
}

// Line breaking with a fake measure: ASCII 1 unit, everything else 2.
TEST(TextWrap, BreaksWordsAtSpacesAndChineseAnywhere) {
  auto measure = [](const std::string& s) {
    float w = 0;
    for (unsigned char c : s)
      if (c < 0x80)
        w += 1;
      else if ((c & 0xC0) != 0x80)
        w += 2;
    return w;
  };
  struct Case {
    const char* text;
    float wrap;
    std::vector<std::string> want;
  };
  const Case cases[] = {
      {"", 10, {}},
      {"a\nb", 0, {"a", "b"}},
      {"line one\n\nthree", 0, {"line one", "", "three"}},
      {"hello world again", 11, {"hello world", "again"}},
      {"hello  world", 5, {"hello", "world"}},
      {"abcdefghij", 4, {"abcd", "efgh", "ij"}},
      {"成语故事", 4, {"成语", "故事"}},
      {"成语，故事", 4, {"成", "语，", "故事"}},
      {"看“成语”", 6, {"看“成", "语”"}},
      {"成语ab cd", 6, {"成语ab", "cd"}},
  };
  for (const auto& c : cases) EXPECT_EQ(eng::wrapText(c.text, c.wrap, measure), c.want) << c.text;
}

}  // namespace
