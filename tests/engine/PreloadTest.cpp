// Pictures decoded ahead: the director hands a screen's list on only once no change is running,
// and the SDL graphics decodes it on a worker into the very pictures it would have decoded itself,
// with missing and broken files still left to the load that reports them.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <thread>

#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/sdl/PictureDecoder.h"
#include "engine/sdl/SdlGraphics.h"
#include "engine/sdl/SdlTexture.h"
#include "engine/services/FileSystem.h"
#include "tests/engine/CoreRig.h"
#include "tests/engine/FakeGraphics.h"

namespace {

namespace fs = std::filesystem;

// --- the director's hand-over -------------------------------------------------------------

class PreloadRecorder : public widgettest::FakeGraphics {
 public:
  void preload(const std::vector<std::string>& names) override { calls.push_back(names); }
  std::vector<std::vector<std::string>> calls;
};

class PreloadHandOverTest : public ::testing::Test {
 protected:
  PreloadHandOverTest() {
    eng::Services s;
    s.graphics = &graphics_;
    s.settings = &settings_;
    s.host = &host_;
    s.clock = &clock_;
    director_ = std::make_unique<eng::Director>(s);
    director_->runWithScene(eng::Scene::create());
  }
  ~PreloadHandOverTest() override { director_->end(); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) director_->tick(1.0 / 60);
  }

  PreloadRecorder graphics_;
  eng::MemorySettingsStore settings_;
  eng::HostBridge host_;
  coretest::FixedClock clock_;
  std::unique_ptr<eng::Director> director_;
};

TEST_F(PreloadHandOverTest, WorkWaitsUntilAWholeFrameAfterTheChangeAndGoesOnePieceAFrame) {
  // Named while the next screen is being built, as its set-up does.
  director_->replaceScene(eng::Scene::create(), 0.5f);
  director_->preloadWhenSettled({"a.png", "b.png"});
  director_->preloadWhenSettled({"c.png"});
  frames(30);  // the fade ends in the 30th frame
  EXPECT_TRUE(graphics_.calls.empty());
  frames(1);
  EXPECT_EQ(graphics_.calls, (std::vector<std::vector<std::string>>{{"a.png", "b.png"}}));
  frames(1);
  EXPECT_EQ(graphics_.calls,
            (std::vector<std::vector<std::string>>{{"a.png", "b.png"}, {"c.png"}}));

  // A change without a fade (the loading scene's): the frame that makes it and the new screen's
  // first whole frame go by first.
  director_->replaceScene(eng::Scene::create());
  director_->preloadWhenSettled({"d.png"});
  frames(2);
  EXPECT_EQ(graphics_.calls.size(), 2u);
  frames(1);
  EXPECT_EQ(graphics_.calls.size(), 3u);

  // A change while work waits holds it back again.
  director_->preloadWhenSettled({"e.png"});
  director_->replaceScene(eng::Scene::create());
  frames(2);
  EXPECT_EQ(graphics_.calls.size(), 3u);
  frames(1);
  EXPECT_EQ(graphics_.calls.size(), 4u);

  // Ending the director drops what has not run.
  director_->replaceScene(eng::Scene::create(), 0.5f);
  director_->preloadWhenSettled({"f.png"});
  director_->end();
  frames(40);
  EXPECT_EQ(graphics_.calls.size(), 4u);
}

// --- the SDL graphics ---------------------------------------------------------------------

// One picture of each kind that matters: PNGs with and without translucency, and a JPEG (RGB,
// converted on loading); big enough that decoding takes a while.
const char* const kPictures[] = {"clear.png", "opaque.png", "photo.jpg", "small.png"};

void writePicture(const fs::path& p, int w, int h, bool translucent, bool jpeg) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);
  ASSERT_NE(s, nullptr);
  uint32_t x = 12345;
  auto* px = static_cast<uint32_t*>(s->pixels);
  for (int i = 0; i < w * h; ++i) {
    x = x * 1103515245u + 12345u;
    px[i] = translucent ? x : (x | 0xFF000000u);
  }
  ASSERT_EQ(jpeg ? IMG_SaveJPG(s, p.string().c_str(), 90) : IMG_SavePNG(s, p.string().c_str()), 0);
  SDL_FreeSurface(s);
}

class PreloadGraphicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "pelnor-preload-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    writePicture(dir_ / "clear.png", 640, 480, true, false);
    writePicture(dir_ / "opaque.png", 400, 300, false, false);
    writePicture(dir_ / "photo.jpg", 720, 640, false, true);
    writePicture(dir_ / "small.png", 16, 16, true, false);
    std::FILE* f = std::fopen((dir_ / "broken.png").string().c_str(), "wb");
    std::fputs("\x89PNG but not really", f);
    std::fclose(f);
    files_ = std::make_unique<eng::DiskFileSystem>(dir_.string() + "/");
    files_->addSearchPath(dir_.string());
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  static void waitUntilDecoded(const eng::SdlGraphics& g) {
    for (int i = 0; i < 5000 && g.decodingAhead(); ++i) SDL_Delay(1);
  }
  static ::testing::AssertionResult samePixels(const eng::Texture& a, const eng::Texture& b) {
    SDL_Surface* x = static_cast<const eng::SdlTexture&>(a).surface();
    SDL_Surface* y = static_cast<const eng::SdlTexture&>(b).surface();
    if (!x || !y) return ::testing::AssertionFailure() << "no surface";
    if (x->w != y->w || x->h != y->h || x->format->format != y->format->format)
      return ::testing::AssertionFailure() << "sizes or formats differ";
    for (int row = 0; row < x->h; ++row)
      if (std::memcmp(static_cast<const char*>(x->pixels) + row * x->pitch,
                      static_cast<const char*>(y->pixels) + row * y->pitch, size_t(x->w) * 4))
        return ::testing::AssertionFailure() << "row " << row << " differs";
    return ::testing::AssertionSuccess();
  }

  static ::testing::AssertionResult sameRuns(const eng::Texture& a, const eng::Texture& b) {
    const eng::BlendRuns* x = static_cast<const eng::SdlTexture&>(a).runs();
    const eng::BlendRuns* y = static_cast<const eng::SdlTexture&>(b).runs();
    if (!x || !y || x->height() != y->height()) return ::testing::AssertionFailure() << "heights";
    for (int row = 0; row < x->height(); ++row) {
      if (x->rowEnd(row) - x->rowBegin(row) != y->rowEnd(row) - y->rowBegin(row))
        return ::testing::AssertionFailure() << "row " << row << " has other runs";
      for (auto *p = x->rowBegin(row), *q = y->rowBegin(row); p != x->rowEnd(row); ++p, ++q)
        if (p->begin != q->begin || p->end != q->end || p->opaque != q->opaque)
          return ::testing::AssertionFailure() << "row " << row << " has other runs";
    }
    return ::testing::AssertionSuccess();
  }

  fs::path dir_;
  std::unique_ptr<eng::DiskFileSystem> files_;
};

TEST_F(PreloadGraphicsTest, PicturesDecodedAheadAreThoseDecodedOnDemand) {
  eng::SdlGraphics ahead(*files_), onDemand(*files_);
  std::vector<std::string> names(std::begin(kPictures), std::end(kPictures));
  ahead.preload(names);
  ahead.preload(names);  // named again while queued or done: decoded once
  waitUntilDecoded(ahead);
  EXPECT_FALSE(ahead.decodingAhead());
  for (const std::string& n : names) {
    SCOPED_TRACE(n);
    auto a = ahead.loadTexture(n);
    auto b = onDemand.loadTexture(n);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->width(), b->width());
    EXPECT_EQ(a->height(), b->height());
    EXPECT_TRUE(samePixels(*a, *b));
    EXPECT_TRUE(sameRuns(*a, *b));       // found by the worker, for the first drawing
    EXPECT_EQ(ahead.loadTexture(n), a);  // and cached like any other
  }
}

// Loads that come before the worker is done: the one being decoded is waited for, those still
// queued are decoded at once; every picture is whole either way.
TEST_F(PreloadGraphicsTest, LoadsRacingTheWorkerGetWholePictures) {
  eng::SdlGraphics reference(*files_);
  for (int round = 0; round < 3; ++round) {
    eng::SdlGraphics g(*files_);
    std::vector<std::string> names(std::begin(kPictures), std::end(kPictures));
    g.preload(names);
    if (round == 1) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
      SCOPED_TRACE(*it);
      auto t = g.loadTexture(*it);
      ASSERT_NE(t, nullptr);
      EXPECT_TRUE(samePixels(*t, *reference.loadTexture(*it)));
    }
    EXPECT_FALSE(g.decodingAhead());
  }
}

TEST_F(PreloadGraphicsTest, GoingAwayWhileDecodingLosesNothingAndLeaksNothing) {
  for (int i = 0; i < 3; ++i) {
    eng::SdlGraphics g(*files_);
    g.preload(std::vector<std::string>(std::begin(kPictures), std::end(kPictures)));
    if (i == 1) {
      ASSERT_NE(g.loadTexture("small.png"), nullptr);
    }
  }
}

TEST_F(PreloadGraphicsTest, MissingAndBrokenPicturesAreStillReportedByTheirLoad) {
  eng::SdlGraphics g(*files_);
  ::testing::internal::CaptureStderr();
  g.preload({"nothing-here.png", "broken.png", ""});
  waitUntilDecoded(g);
  // (libpng says what it found, as it does when the picture is decoded on demand.)
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(err.find("graphics:"), std::string::npos) << err;

  ::testing::internal::CaptureStderr();
  EXPECT_EQ(g.loadTexture("nothing-here.png"), nullptr);
  EXPECT_EQ(g.loadTexture("broken.png"), nullptr);
  EXPECT_EQ(g.loadTexture("broken.png"), nullptr);
  err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("cannot decode picture broken.png"), std::string::npos) << err;
  EXPECT_EQ(err.find("cannot decode", err.find("cannot decode") + 1), std::string::npos) << err;
}

// A story's text as the result dialog shows it: wrapped Chinese with punctuation and a Latin word.
TEST_F(PreloadGraphicsTest, APreparedTextIsTheTextLaidOutAndRenderedWithout) {
  eng::SdlGraphics prepared(*files_), plain(*files_);
  eng::TextStyle style;
  style.fontSize = 30;
  style.wrapWidth = 680;
  const std::string text =
      "相传春秋时，宋国有个农夫，他的田里有一棵大树。一天，一只兔子飞奔而来，撞在树桩上死了。"
      "农夫白捡了一只兔子 (a hare)，从此不再种田，天天守在树旁，等着兔子再来。";
  prepared.prepareText(style, text);
  const eng::TextLayout a = prepared.layoutText(style, text), b = plain.layoutText(style, text);
  EXPECT_EQ(a.lines, b.lines);
  EXPECT_EQ(a.lineWidths, b.lineWidths);
  EXPECT_EQ(a.lineHeight, b.lineHeight);
  ASSERT_GT(a.lines.size(), 2u);
  auto ta = prepared.renderText(style, a);
  ASSERT_NE(ta, nullptr);
  EXPECT_EQ(prepared.renderText(style, a), ta);  // the prepared one, not rendered again
  EXPECT_TRUE(samePixels(*ta, *plain.renderText(style, b)));

  // Another style of the same text is laid out afresh.
  eng::TextStyle centred = style;
  centred.hAlign = eng::HAlign::Center;
  auto tc = prepared.renderText(centred, prepared.layoutText(centred, text));
  ASSERT_NE(tc, nullptr);
  EXPECT_NE(tc, ta);
}

}  // namespace

namespace {

TEST_F(PreloadGraphicsTest, PastItsBudgetTheCacheLetsGoTheLeastRecentlyUsedNobodyShows) {
  eng::SdlGraphics g(*files_);
  g.setPictureBudget(2'000'000);  // clear.png (1.2 MB) and opaque.png (0.5 MB), not photo.jpg too
  auto clear = g.loadTexture("clear.png");
  const uint64_t opaque = g.loadTexture("opaque.png")->serial();
  auto photo = g.loadTexture("photo.jpg");  // over: opaque.png goes; the two shown stay
  EXPECT_EQ(g.cachedPictures(), 2u);
  EXPECT_GT(g.pictureBytes(), 2'000'000u);
  EXPECT_EQ(g.loadTexture("clear.png"), clear);
  EXPECT_NE(g.loadTexture("opaque.png")->serial(), opaque);  // decoded again
  // Nobody shows them any more; clear.png is named for a coming screen, so photo.jpg and the
  // reloaded opaque.png, used less recently, go first.
  const uint64_t kept = clear->serial(), dropped = photo->serial();
  clear.reset();
  photo.reset();
  g.preload({"clear.png"});
  g.loadTexture("small.png");
  EXPECT_LE(g.pictureBytes(), 2'000'000u);
  EXPECT_EQ(g.loadTexture("clear.png")->serial(), kept);
  EXPECT_NE(g.loadTexture("photo.jpg")->serial(), dropped);
}

TEST(PictureFormat, PicturesWithAlphaAreSwappedToArgbAsSdlConvertsThem) {
  SDL_Surface* rgba = SDL_CreateRGBSurfaceWithFormat(0, 37, 5, 32, SDL_PIXELFORMAT_ABGR8888);
  ASSERT_NE(rgba, nullptr);
  uint32_t v = 12345;
  for (int y = 0; y < rgba->h; ++y)
    for (int x = 0; x < rgba->w; ++x) {
      v = v * 1103515245u + 12345u;
      reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(rgba->pixels) + y * rgba->pitch)[x] = v;
    }
  SDL_Surface* want = SDL_ConvertSurfaceFormat(rgba, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_Surface* got = eng::toArgb(rgba);  // takes rgba
  ASSERT_NE(got, nullptr);
  ASSERT_EQ(got->format->format, SDL_PIXELFORMAT_ARGB8888);
  for (int y = 0; y < want->h; ++y)
    EXPECT_EQ(std::memcmp(static_cast<uint8_t*>(got->pixels) + y * got->pitch,
                          static_cast<uint8_t*>(want->pixels) + y * want->pitch, 37 * 4),
              0)
        << "row " << y;
  SDL_FreeSurface(got);
  SDL_FreeSurface(want);
}

}  // namespace

namespace {

// Pictures decoded for screens that did not come go at the next change; those the screen before
// named (for the one showing now, or for one that is coming through the loading scene) stay.
TEST_F(PreloadGraphicsTest, DecodedAheadForScreensThatDidNotComeGoes) {
  auto bytes = [&](const char* name) { return *files_->readAsset(name); };
  eng::PictureDecoder d;
  d.queue("clear.png", bytes("clear.png"), 0);
  d.queue("opaque.png", bytes("opaque.png"), 1);
  d.queue("small.png", bytes("small.png"), 0);
  d.renew("small.png", 1);  // named again by the later screen
  for (int i = 0; i < 5000 && d.busy(); ++i) SDL_Delay(1);
  d.forgetNamedBefore(1);
  EXPECT_FALSE(d.knows("clear.png"));
  EXPECT_TRUE(d.knows("opaque.png"));
  EXPECT_TRUE(d.knows("small.png"));
  auto taken = d.take("opaque.png");
  ASSERT_TRUE(taken && taken->surface);
  SDL_FreeSurface(taken->surface);
  EXPECT_FALSE(d.take("clear.png"));
}

}  // namespace
