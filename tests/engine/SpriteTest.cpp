// Sprites and atlases: sizes, placeholders logged once, tint and flips in drawing, atlas frames.
#include <gtest/gtest.h>

#include "engine/core/Sprite.h"
#include "tests/engine/WidgetRig.h"

namespace widgettest {
namespace {

using namespace eng;

class SpriteTest : public WidgetTest {};

TEST_F(SpriteTest, PictureGivesSizeCentreAnchorAndTintedDraw) {
  // The picture must be declared before the sprite is created, since an undeclared name gives a
  // placeholder.
  gfx().declare("start.png", 200, 100);
  auto s = Sprite::create("start.png");
  s->setPosition(360, 640);
  s->setColor({255, 0, 128});
  s->setOpacity(200);
  scene().addChild(s);
  EXPECT_EQ(s->getContentSize(), Size(200, 100));
  EXPECT_EQ(s->getAnchorPoint(), Vec2(0.5f, 0.5f));
  EXPECT_EQ(s->describe(), "start.png");

  // The size check is an ASSERT because the lines below index draws[0].
  auto& r = render();
  ASSERT_EQ(r.draws.size(), 1u);
  EXPECT_EQ(r.draws[0].texture, "start.png");
  EXPECT_EQ(r.draws[0].src, Rect(0, 0, 200, 100));
  EXPECT_EQ(r.draws[0].size, Size(200, 100));
  // The position is where the centre anchor lands, so the corner is half the size away: 360 - 100
  // = 260 and 640 - 50 = 590.
  EXPECT_EQ(r.draws[0].origin(), Vec2(260, 590));
  // The colour fills the first three channels and the opacity the fourth, giving {255, 0, 128,
  // 200}.
  EXPECT_EQ(r.draws[0].modulate, (Color4B{255, 0, 128, 200}));
}

TEST_F(SpriteTest, MissingPictureIsAPlaceholderNamedOnceOnStderr) {
  // Capture starts before the first create, as the messages are written while sprites are being
  // made.
  testing::internal::CaptureStderr();
  auto a = Sprite::create("nowhere_a.png");
  auto b = Sprite::create("nowhere_a.png");
  auto c = Sprite::create("nowhere_b.png");
  std::string err = testing::internal::GetCapturedStderr();
  for (auto& s : {a, b, c}) {
    ASSERT_TRUE(s);
    ASSERT_TRUE(s->getSpriteFrame());
    EXPECT_TRUE(s->getSpriteFrame()->texture()->isPlaceholder());
    EXPECT_EQ(s->getContentSize(), Size(64, 64));
  }
  EXPECT_EQ(a->describe(), "nowhere_a.png");  // the dump still names what was asked for
  // Each message ends in one newline, so three sprites with two distinct names must give two
  // lines.
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2) << err;
  EXPECT_NE(err.find("nowhere_a.png"), std::string::npos);
  EXPECT_NE(err.find("nowhere_b.png"), std::string::npos);
}

TEST_F(SpriteTest, FlipsMirrorTheQuadInsideItsBox) {
  gfx().declare("arrow.png", 40, 20);
  // The box is 40 x 20. Mirroring in x puts the texture's left edge at x = 40, mirroring in y puts
  // its first row at y = 20, and both together give (40, 20).
  struct Case {
    bool x, y;
    Vec2 localOrigin;  // where the texture's (0,0) corner lands in the sprite's box
  } cases[] = {{false, false, {0, 0}},
               {true, false, {40, 0}},
               {false, true, {0, 20}},
               {true, true, {40, 20}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "flip " << c.x << c.y);
    // Clears the previous case's sprite, so that the render below records a single draw.
    scene().removeAllChildren();
    auto s = Sprite::create("arrow.png");
    // With the anchor at the corner and the position left alone, the sprite's box starts at the
    // scene's origin, so a draw's origin can be compared directly with localOrigin.
    s->setAnchorPoint({0, 0});
    s->setFlippedX(c.x);
    s->setFlippedY(c.y);
    scene().addChild(s);
    auto& r = render();
    ASSERT_EQ(r.draws.size(), 1u);
    EXPECT_EQ(r.draws[0].origin(), c.localOrigin);
  }
}

TEST_F(SpriteTest, AtlasFramesComeFromTheSheetBesideThePlist) {
  gfx().declare("ui/sheet.png", 256, 256);
  // The sheet is named relative to the plist: "sheet.png" inside "ui/sheet.plist" must resolve to
  // "ui/sheet.png". The two frame strings differ in spacing on purpose, and both must parse.
  files().put("ui/sheet.plist", R"(<plist version="1.0"><dict>
    <key>frames</key><dict>
      <key>btn.png</key><dict><key>frame</key><string>{{10,20},{30,40}}</string></dict>
      <key>icon.png</key><dict><key>frame</key><string>{ {100, 0}, {16, 16} }</string></dict>
    </dict>
    <key>metadata</key><dict><key>textureFileName</key><string>sheet.png</string></dict>
  </dict></plist>)");
  ASSERT_TRUE(dir().frameCache().addSpriteFramesWithFile("ui/sheet.plist"));

  auto s = Sprite::createWithSpriteFrameName("btn.png");
  // The size is the frame's 30 x 40, not the sheet's 256 x 256.
  EXPECT_EQ(s->getContentSize(), Size(30, 40));
  EXPECT_EQ(s->describe(), "btn.png");
  EXPECT_EQ(dir().frameCache().getSpriteFrameByName("icon.png")->rect(), Rect(100, 0, 16, 16));
  scene().addChild(s);
  auto& r = render();
  ASSERT_EQ(r.draws.size(), 1u);
  EXPECT_EQ(r.draws[0].texture, "ui/sheet.png");
  EXPECT_EQ(r.draws[0].src, Rect(10, 20, 30, 40));

  // Swapping the frame by name also resizes the sprite, here from 30 x 40 to 16 x 16.
  s->setSpriteFrame("icon.png");
  EXPECT_EQ(s->getContentSize(), Size(16, 16));
}

TEST_F(SpriteTest, UnknownFrameAndUnreadableAtlasAreReported) {
  // This plist is readable, but its picture was never declared, so the load as a whole must fail.
  files().put("lost.plist", R"(<plist><dict><key>frames</key><dict>
      <key>a.png</key><dict><key>frame</key><string>{{0,0},{1,1}}</string></dict></dict>
    <key>metadata</key><dict><key>textureFileName</key><string>gone.png</string></dict>
  </dict></plist>)");
  testing::internal::CaptureStderr();
  EXPECT_FALSE(dir().frameCache().addSpriteFramesWithFile("lost.plist"));
  EXPECT_FALSE(dir().frameCache().addSpriteFramesWithFile("absent.plist"));
  auto s = Sprite::createWithSpriteFrameName("no_such_frame.png");
  std::string err = testing::internal::GetCapturedStderr();
  // One line each for the undeclared picture, the absent plist and the unknown frame name.
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 3) << err;
  EXPECT_NE(err.find("gone.png"), std::string::npos);
  EXPECT_NE(err.find("no_such_frame.png"), std::string::npos);
  // An unknown frame name still yields a sprite, drawn with the placeholder, rather than null.
  ASSERT_TRUE(s);
  EXPECT_TRUE(s->getSpriteFrame()->texture()->isPlaceholder());
  // A failed load must leave none of its frames behind, even though a.png was described in the
  // plist.
  EXPECT_FALSE(dir().frameCache().getSpriteFrameByName("a.png"));
}

}  // namespace
}  // namespace widgettest
