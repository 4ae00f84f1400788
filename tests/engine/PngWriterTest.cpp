// Frames written as PNG on worker threads: each file holds the frame it was given even while the
// caller draws on, a file written again holds the later frame, and a failed file fails the run.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/sdl/PngWriter.h"

namespace {

namespace fs = std::filesystem;

struct FreeSurface {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, FreeSurface>;

// Every pixel differs from its neighbours and from the same pixel of another `seed`; the alpha
// varies too, and a file must drop it.
uint32_t patternAt(int x, int y, int seed) {
  const uint32_t v = static_cast<uint32_t>(x * 7 + y * 131 + seed * 977);
  return (v * 2654435761u) | (static_cast<uint32_t>(x + seed) & 0xFFu) << 24;
}

void paint(SDL_Surface* s, int seed) {
  for (int y = 0; y < s->h; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) row[x] = patternAt(x, y, seed);
  }
}

// The file's pixels against the pattern, opaque.
::testing::AssertionResult holds(const fs::path& file, int w, int h, int seed) {
  SurfacePtr raw(IMG_Load(file.string().c_str()));
  if (!raw) return ::testing::AssertionFailure() << file << ": " << IMG_GetError();
  SurfacePtr s(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_ARGB8888, 0));
  if (s->w != w || s->h != h)
    return ::testing::AssertionFailure() << file << " is " << s->w << "x" << s->h;
  for (int y = 0; y < h; ++y) {
    const auto* row =
        reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < w; ++x)
      if (row[x] != (patternAt(x, y, seed) | 0xFF000000u))
        return ::testing::AssertionFailure() << file << " differs at " << x << "," << y;
  }
  return ::testing::AssertionSuccess();
}

class PngWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "pelnor-png-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path dir_;
};

TEST_F(PngWriterTest, EachFileHoldsTheFrameItWasGivenWhileTheCallerDrawsOn) {
  // Big enough that a file takes longer to compress than the next write to start.
  constexpr int kW = 719, kH = 301;
  SurfacePtr frame(SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888));
  // Rows further apart than their pixels, as in a part of a bigger surface.
  const int widePitch = (kW + 5) * 4;
  std::vector<uint8_t> wide(static_cast<size_t>(widePitch) * kH, 0xAB);
  SurfacePtr part(SDL_CreateRGBSurfaceWithFormatFrom(wide.data(), kW, kH, 32, widePitch,
                                                     SDL_PIXELFORMAT_ARGB8888));
  ASSERT_TRUE(frame && part);
  eng::PngWriter writer(3);
  std::string error;
  constexpr int kFiles = 9;  // more than are written at once
  for (int i = 0; i < kFiles; ++i) {
    SDL_Surface* s = i == 4 ? part.get() : frame.get();
    paint(s, i);
    ASSERT_TRUE(writer.write(s, (dir_ / (std::to_string(i) + ".png")).string(), error)) << error;
    EXPECT_LE(writer.pending(), 3u);
  }
  paint(frame.get(), 99);
  EXPECT_TRUE(writer.finish());
  EXPECT_EQ(writer.pending(), 0u);
  for (int i = 0; i < kFiles; ++i)
    EXPECT_TRUE(holds(dir_ / (std::to_string(i) + ".png"), kW, kH, i));

  // The same file under another spelling: the later frame wins, the file whole.
  paint(frame.get(), 1);
  ASSERT_TRUE(writer.write(frame.get(), (dir_ / "again.png").string(), error));
  paint(frame.get(), 2);
  ASSERT_TRUE(writer.write(frame.get(), (dir_ / "." / "again.png").string(), error));
  EXPECT_TRUE(writer.finish());
  EXPECT_TRUE(holds(dir_ / "again.png", kW, kH, 2));

  // The one-off writer gives the same picture.
  ASSERT_TRUE(eng::writePng(frame.get(), (dir_ / "now.png").string()));
  EXPECT_TRUE(holds(dir_ / "now.png", kW, kH, 2));
}

TEST_F(PngWriterTest, AFileThatCannotBeWrittenFailsAndLeavesNoFile) {
  SurfacePtr frame(SDL_CreateRGBSurfaceWithFormat(0, 40, 30, 32, SDL_PIXELFORMAT_ARGB8888));
  ASSERT_TRUE(frame);
  paint(frame.get(), 0);
  eng::PngWriter writer;
  std::string error;

  // A missing folder fails at once, naming the file.
  const fs::path missing = dir_ / "no" / "such.png";
  EXPECT_FALSE(writer.write(frame.get(), missing.string(), error));
  EXPECT_NE(error.find(missing.string()), std::string::npos) << error;
  EXPECT_FALSE(fs::exists(missing));
  EXPECT_FALSE(eng::writePng(frame.get(), missing.string()));
  EXPECT_FALSE(eng::writePng(nullptr, (dir_ / "none.png").string()));
  EXPECT_FALSE(fs::exists(dir_ / "none.png"));

  // A full disk shows only as the data goes out: the run learns of it when it waits, and once
  // known, later files are refused with the one that failed named.
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  ASSERT_TRUE(writer.write(frame.get(), "/dev/full", error)) << error;
  EXPECT_FALSE(writer.finish());
  EXPECT_TRUE(writer.finish()) << "a failure is reported once";
  ASSERT_TRUE(writer.write(frame.get(), "/dev/full", error)) << error;
  // A later file may start before the failure is known; written again it waits for both.
  const std::string next = (dir_ / "next.png").string();
  if (writer.write(frame.get(), next, error)) {
    EXPECT_FALSE(writer.write(frame.get(), next, error));
  }
  EXPECT_NE(error.find("/dev/full"), std::string::npos) << error;
  EXPECT_FALSE(writer.finish());
}

}  // namespace
