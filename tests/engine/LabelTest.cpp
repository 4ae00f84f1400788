// Labels: TrueType sizing, alignment in the box, lazy rendering and colour; bitmap fonts
// (parsing, Chinese glyphs, kerning, bad files); character-map digit labels.
#include <gtest/gtest.h>

#include "engine/core/Label.h"
#include "tests/engine/WidgetRig.h"

namespace widgettest {
namespace {

using namespace eng;

class LabelTest : public WidgetTest {};

// With the fake layout a 20-point character is 12 wide and a line 24 high.
TEST_F(LabelTest, ContentSizeFollowsTextOrBox) {
  // A zero in dims leaves that direction free. With a width of 50 and no height, ten characters
  // break into 4, 4 and 2, giving three lines of 24, or 72. The width stays the box's 50, not the
  // widest line's 48.
  struct Case {
    const char* name;
    std::string text;
    Size dims;
    Size expected;
  } cases[] = {
      {"free text", "abcde", {}, {60, 24}},
      {"two lines", "ab\nabcd", {}, {48, 48}},
      {"chinese counts characters", "一二三", {}, {36, 24}},
      {"box width, free height wraps", "abcdefghij", {50, 0}, {50, 72}},
      {"fixed box", "abc", {100, 80}, {100, 80}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto l = Label::create(c.text, "Arial", 20, c.dims);
    EXPECT_EQ(l->getContentSize(), c.expected);
    EXPECT_EQ(l->getAnchorPoint(), Vec2(0.5f, 0.5f));
  }
  auto l = Label::create("ab", "Arial", 20);
  // Changing the text or the font size measures again at once, with no draw in between: four
  // characters at size 10 are 4 x 6 = 24 wide and 12 high.
  l->setString("abcd");
  EXPECT_EQ(l->getContentSize(), Size(48, 24));
  l->setFontSize(10);
  EXPECT_EQ(l->getContentSize(), Size(24, 12));
  EXPECT_EQ(l->describe(), "abcd");
}

TEST_F(LabelTest, TextIsPlacedByAlignmentInsideTheBox) {
  // "abcd" at size 20 is 48 x 24 inside a 100 x 80 box.
  struct Case {
    // The y axis points up, so Top leaves 80 - 24 = 56 below the text and Bottom leaves 0.
    // Centring halves the spare room: (100 - 48) / 2 = 26 and (80 - 24) / 2 = 28.
    HAlign h;
    VAlign v;
    Vec2 origin;
  } cases[] = {
      {HAlign::Left, VAlign::Top, {0, 56}},
      {HAlign::Center, VAlign::Center, {26, 28}},
      {HAlign::Right, VAlign::Bottom, {52, 0}},
      {HAlign::Right, VAlign::Top, {52, 56}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.h) << "/" << int(c.v));
    scene().removeAllChildren();
    auto l = Label::create("abcd", "Arial", 20, {100, 80}, c.h, c.v);
    // With the default centre anchor, the box would hang half outside the scene's origin. This
    // puts its lower-left corner there, so the recorded origins are offsets within the box.
    l->setAnchorPoint({0, 0});
    scene().addChild(l);
    auto& r = render();
    ASSERT_EQ(r.draws.size(), 1u);
    EXPECT_EQ(r.draws[0].origin(), c.origin);
    EXPECT_EQ(r.draws[0].size, Size(48, 24));
  }
}

// Text is rasterised by the first draw after a change and then reused. Both strings set before
// that draw cost one rasterisation, and the second render() costs none.
TEST_F(LabelTest, RendersOnlyWhenDrawnAndOnlyAfterAChange) {
  auto l = Label::create("hello", "Arial", 20);
  scene().addChild(l);
  l->setString("hello world");
  frames(5);
  EXPECT_EQ(gfx().renderCalls, 0);  // a run that never draws never rasterises text
  render();
  render();
  EXPECT_EQ(gfx().renderCalls, 1);
  l->setString("again");
  render();
  EXPECT_EQ(gfx().renderCalls, 2);
  l->setString("");
  EXPECT_TRUE(render().draws.empty());
}

TEST_F(LabelTest, TextColourIsMultipliedByTintAndOpacity) {
  auto l = Label::create("x", "Arial", 20);
  l->setTextColor({200, 100, 50, 255});
  l->setColor({255, 128, 0});
  l->setOpacity(128);
  scene().addChild(l);
  auto& r = render();
  ASSERT_EQ(r.draws.size(), 1u);
  // Each channel is text colour x tint / 255: 200 stays 200, 100 x 128 / 255 is 50, and 50 x 0 is
  // 0. Alpha is 255 x 128 / 255 = 128.
  EXPECT_EQ(r.draws[0].modulate, (Color4B{200, 50, 0, 128}));
}

// --- bitmap fonts -------------------------------------------------------------

constexpr const char* kFont = R"(info face="prim" size=30 bold=0 charset="" unicode=1
common lineHeight=32 base=26 scaleW=256 scaleH=256 pages=1 packed=0
page id=0 file="prim30.png"
chars count=3
char id=49   x=0   y=0   width=10  height=20 xoffset=1 yoffset=4 xadvance=12 page=0 chnl=15
char id=50   x=10  y=0   width=12  height=22 xoffset=0 yoffset=2 xadvance=14 page=0 chnl=15
char id=20013 x=30 y=0   width=28  height=28 xoffset=1 yoffset=1 xadvance=30 page=0 chnl=15
kernings count=1
kerning first=49 second=50 amount=-3
)";

TEST_F(LabelTest, BitmapFontPlacesGlyphsWithOffsetsAndKerning) {
  // The font names its page as plain "prim30.png", which is looked up in the font's own folder.
  // Both picture and font must be registered before create().
  gfx().declare("level/prim30.png", 256, 256);
  files().put("level/prim30.fnt", kFont);
  auto l = LabelBMFont::create("12中", "level/prim30.fnt");
  EXPECT_EQ(l->getAnchorPoint(), Vec2(0.5f, 0.5f));
  // 12 + (14 - 3 kerning) + 30
  EXPECT_EQ(l->getContentSize(), Size(53, 32));
  l->setAnchorPoint({0, 0});
  l->setColor({116, 53, 25});
  scene().addChild(l);
  auto& r = render();
  ASSERT_EQ(r.draws.size(), 3u);
  EXPECT_EQ(r.draws[0].texture, "level/prim30.png");
  EXPECT_EQ(r.draws[0].src, Rect(0, 0, 10, 20));
  // yoffset is measured down from the top of the line while y grows upwards, hence line height -
  // yoffset - glyph height: 32 - 4 - 20 = 8.
  EXPECT_EQ(r.draws[0].origin(), Vec2(1, 32 - 4 - 20));
  EXPECT_EQ(r.draws[1].origin(), Vec2(12 - 3, 32 - 2 - 22));
  EXPECT_EQ(r.draws[2].src, Rect(30, 0, 28, 28));
  // The pen stands at 12 - 3 + 14 = 23 after two glyphs, and xoffset shifts the picture without
  // moving the pen.
  EXPECT_EQ(r.draws[2].origin(), Vec2(23 + 1, 32 - 1 - 28));
  EXPECT_EQ(r.draws[2].modulate, (Color4B{116, 53, 25, 255}));

  l->setString("2\n1");
  // Width is that of the widest line, here the 14 advance of "2"; height is two lines of 32.
  EXPECT_EQ(l->getContentSize(), Size(14, 64));
  EXPECT_EQ(l->describe(), "2\n1");
}

TEST_F(LabelTest, UnusableBitmapFontGivesAnEmptyLabelAndOneLine) {
  gfx().declare("f/p.png", 64, 64);
  files().put("f/nocommon.fnt", "page id=0 file=\"p.png\"\nchar id=49 x=0 y=0\n");
  files().put("f/badnum.fnt", "common lineHeight=abc base=2\npage id=0 file=\"p.png\"\n");
  files().put("f/nopage.fnt", "common lineHeight=30 base=2\nchar id=49 x=0\n");
  // The description itself is complete here, but "gone.png" was not declared, so loading the page
  // returns null.
  files().put("f/nopicture.fnt", "common lineHeight=30 base=2\npage id=0 file=\"gone.png\"\n");
  // Pages outside the asset folder, even when a picture is there.
  gfx().declare("/tmp/p.png", 64, 64);
  files().put("f/absolute.fnt", "common lineHeight=30 base=2\npage id=0 file=\"/tmp/p.png\"\n");
  files().put("f/climbs.fnt", "common lineHeight=30 base=2\npage id=0 file=\"../f/p.png\"\n");
  // Numbers no font holds, which would overflow their integer conversions.
  files().put("f/hugeid.fnt",
              "common lineHeight=30 base=2\npage id=0 file=\"p.png\"\nchar id=1e30 x=0\n");
  files().put("f/negkern.fnt",
              "common lineHeight=30 base=2\npage id=0 file=\"p.png\"\n"
              "kerning first=-1e20 second=49 amount=1\n");
  for (const char* f :
       {"f/missing.fnt", "f/nocommon.fnt", "f/badnum.fnt", "f/nopage.fnt", "f/nopicture.fnt",
        "f/absolute.fnt", "f/climbs.fnt", "f/hugeid.fnt", "f/negkern.fnt"}) {
    SCOPED_TRACE(f);
    // Capture covers only create() and ends before the checks, so the one line counted, which must
    // name the font, comes from loading it.
    testing::internal::CaptureStderr();
    auto l = LabelBMFont::create("11", f);
    std::string err = testing::internal::GetCapturedStderr();
    // A font that cannot be used still yields a label, of zero size and drawing nothing, so a
    // caller can add it to a scene without a null check.
    ASSERT_TRUE(l);
    EXPECT_EQ(l->getContentSize(), Size());
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find(f), std::string::npos) << err;
    scene().addChild(l);
    EXPECT_TRUE(render().draws.empty());
    // Keeps each font's label from being drawn along with the next one.
    l->removeFromParent();
  }
}

// --- character-map labels -------------------------------------------------------

TEST_F(LabelTest, CharacterMapCutsCellsAcrossRows) {
  gfx().declare("shuzi2.png", 130, 100);  // 5 cells of 26 x 50 per row, two rows
  // A cell's index is the character minus '0', counted along the rows. For '7' with 5 cells per
  // row, 7 / 5 = 1 and 7 % 5 = 2, so the source starts at (2 x 26, 1 x 50) = (52, 50).
  auto l = LabelAtlas::create("071", "shuzi2.png", 26, 50, '0');
  // Unlike the other two kinds of label, this one is anchored at its lower-left corner.
  EXPECT_EQ(l->getAnchorPoint(), Vec2(0, 0));
  EXPECT_EQ(l->getContentSize(), Size(78, 50));
  scene().addChild(l);
  auto& r = render();
  ASSERT_EQ(r.draws.size(), 3u);
  EXPECT_EQ(r.draws[0].src, Rect(0, 0, 26, 50));
  EXPECT_EQ(r.draws[1].src, Rect(52, 50, 26, 50));  // '7': second row, third cell
  EXPECT_EQ(r.draws[2].src, Rect(26, 0, 26, 50));
  EXPECT_EQ(r.draws[2].origin(), Vec2(52, 0));

  l->setString("12345");
  EXPECT_EQ(l->getContentSize(), Size(130, 50));
  EXPECT_EQ(l->describe(), "12345");
  // '/' is the code just below '0', so its index would be -1.
  l->setString("/");  // before the first character: an empty cell, nothing drawn
  EXPECT_TRUE(render().draws.empty());
}

}  // namespace
}  // namespace widgettest
