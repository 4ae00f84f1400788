// The scroll label starts with its first line at the top of its view, for short and long texts.
#include "menus/wScrollLabel.h"
#include "tests/support/Fixture.h"

using namespace eng;

class ScrollLabelTest : public testsupport::HeadlessTest {};

TEST_F(ScrollLabelTest, FirstLineAtTheTop) {
  std::string longText;
  for (int i = 0; i < 80; ++i) longText += "这是一段很长的文字，用来检查滚动。";
  for (const std::string& text : {std::string("短短一行"), longText, std::string()}) {
    SCOPED_TRACE(text.size());
    auto w = wScrollLabel::createScrollLabel({690, 609}, {255, 255, 255, 0}, text, "Arial", 30);
    ASSERT_NE(w, nullptr);
    Label* label = w->getLabel();
    ScrollView* view = w->getScrollView();
    ASSERT_NE(label, nullptr);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getViewSize(), Size(680, 599));
    EXPECT_EQ(view->getPosition(), Vec2(5, 5));
    // Top edge of the label sits on the top edge of the view.
    const float top = view->getContentOffset().y + label->getContentSize().height;
    EXPECT_NEAR(top, 599, 0.5);
    if (text == longText) {
      EXPECT_GT(label->getContentSize().height, 599);
    }
  }
}
