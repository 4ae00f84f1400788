// Comparing two frames' drawings: which boxes must be drawn again.
#include <gtest/gtest.h>

#include <memory>

#include "engine/sdl/FrameChanges.h"
#include "tests/engine/FakeGraphics.h"

namespace {

using eng::Rect;
using Drawings = std::vector<eng::FrameRecorder::Drawing>;

class FrameChangesTest : public ::testing::Test {
 protected:
  // A 10 x 10 picture at (x, y), optionally inside a clip.
  void at(eng::FrameRecorder& r, const eng::Texture& t, float x, float y,
          const Rect* clip = nullptr) {
    if (clip) r.pushClip(*clip);
    eng::Affine m;
    m.tx = x, m.ty = y;
    r.drawTexture(t, Rect(0, 0, 10, 10), m, {10, 10}, {});
    if (clip) r.popClip();
  }
  // The drawings `draw` makes.
  Drawings frame(const std::function<void(eng::FrameRecorder&)>& draw) {
    eng::FrameRecorder r;
    r.beginFrame();
    draw(r);
    return r.take();
  }
  widgettest::FakeTexture a{"a", 10, 10}, b{"b", 10, 10}, c{"c", 10, 10};
};

TEST_F(FrameChangesTest, OnlyWhatDiffersIsDrawnAgain) {
  const Rect clip(0, 0, 205, 720);
  const Drawings base = frame([&](auto& r) { at(r, a, 0, 0), at(r, b, 100, 0), at(r, c, 200, 0); });
  struct Case {
    const char* what;
    std::function<void(eng::FrameRecorder&)> draw;
    std::vector<Rect> want;
  };
  const Case cases[] = {
      {"the same frame", [&](auto& r) { at(r, a, 0, 0), at(r, b, 100, 0), at(r, c, 200, 0); }, {}},
      {"b moved",
       [&](auto& r) { at(r, a, 0, 0), at(r, b, 100, 5), at(r, c, 200, 0); },
       {Rect(100, 0, 10, 10), Rect(100, 5, 10, 10)}},
      {"another picture where b was",
       [&](auto& r) { at(r, a, 0, 0), at(r, c, 100, 0), at(r, c, 200, 0); },
       {Rect(100, 0, 10, 10), Rect(100, 0, 10, 10)}},
      {"c clipped",
       [&](auto& r) { at(r, a, 0, 0), at(r, b, 100, 0), at(r, c, 200, 0, &clip); },
       {Rect(200, 0, 10, 10), Rect(200, 0, 5, 10)}},
      {"a and b swapped in order",
       [&](auto& r) { at(r, b, 100, 0), at(r, a, 0, 0), at(r, c, 200, 0); },
       {Rect(0, 0, 10, 10), Rect(100, 0, 10, 10), Rect(100, 0, 10, 10), Rect(0, 0, 10, 10)}},
      // One more drawing: what lies between the common start and end counts.
      {"one added after a",
       [&](auto& r) { at(r, a, 0, 0), at(r, c, 50, 50), at(r, b, 100, 0), at(r, c, 200, 0); },
       {Rect(50, 50, 10, 10)}},
      {"one added and b moved",
       [&](auto& r) { at(r, a, 0, 0), at(r, c, 50, 50), at(r, b, 100, 5), at(r, c, 200, 0); },
       {Rect(100, 0, 10, 10), Rect(50, 50, 10, 10), Rect(100, 5, 10, 10)}},
      {"b gone", [&](auto& r) { at(r, a, 0, 0), at(r, c, 200, 0); }, {Rect(100, 0, 10, 10)}},
      // Off the design area or clipped away: it draws nothing, so nothing changed.
      {"one added off screen",
       [&](auto& r) { at(r, a, 0, 0), at(r, b, 100, 0), at(r, c, 200, 0), at(r, c, -50, 0); },
       {}},
  };
  for (const Case& k : cases) EXPECT_EQ(eng::changedBoxes(base, frame(k.draw)), k.want) << k.what;
}

TEST_F(FrameChangesTest, AReplacedPictureIsAChangeEvenAtTheSameAddress) {
  // A label's new text comes as a new picture, often where the old one was freed.
  auto first = std::make_unique<widgettest::FakeTexture>("12", 10, 10);
  const Drawings before = frame([&](auto& r) { at(r, *first, 0, 0); });
  first.reset();
  auto second = std::make_unique<widgettest::FakeTexture>("13", 10, 10);
  EXPECT_FALSE(eng::changedBoxes(before, frame([&](auto& r) { at(r, *second, 0, 0); })).empty());
}

}  // namespace

namespace {

// On a frame drawn at the design size an upright picture at its own size lands on whole pixels:
// moving less than one is no change there; scaled, turned or on another path it is.
TEST(FrameSnapTest, SubPixelMovesOfUprightPicturesAtTheirSizeChangeNoPixel) {
  widgettest::FakeTexture t{"t", 10, 10};
  auto frame = [&](bool snap, float x, float scale) {
    eng::FrameRecorder r;
    r.setSnapUpright(snap);
    r.beginFrame();
    eng::Affine m;
    m.a = m.d = scale;
    m.tx = x, m.ty = 100;
    r.drawTexture(t, Rect(0, 0, 10, 10), m, {10, 10}, {});
    return r.take();
  };
  struct Case {
    bool snap;
    float from, to, scale;
    bool changed;
  };
  const Case cases[] = {
      {true, 50.1f, 50.3f, 1, false},  // the same pixel column
      {true, 50.3f, 50.6f, 1, true},   // rounds to the next one
      {false, 50.1f, 50.3f, 1, true},
      {true, 50.1f, 50.3f, 1.5f, true},  // scaled: filtered at any position
  };
  for (const Case& c : cases)
    EXPECT_EQ(
        !eng::changedBoxes(frame(c.snap, c.from, c.scale), frame(c.snap, c.to, c.scale)).empty(),
        c.changed)
        << c.snap << " " << c.from << " -> " << c.to << " x" << c.scale;
}

}  // namespace
