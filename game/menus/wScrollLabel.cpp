// wScrollLabel: a text label inside a vertical scroll view, first line at the top.
#include "menus/wScrollLabel.h"

eng::Ptr<wScrollLabel> wScrollLabel::createScrollLabel(eng::Size size, eng::Color4B background,
                                                       const std::string& text,
                                                       const std::string& fontName,
                                                       float fontSize) {
  auto w = std::make_shared<wScrollLabel>();
  if (!w->initScrollLabel(size, background, text, fontName, fontSize)) return nullptr;
  return w;
}

namespace {
// The text sits 5 points inside the rectangle all round.
eng::Size innerOf(eng::Size size) { return {size.width - 10, size.height - 10}; }
}  // namespace

void wScrollLabel::prepare(eng::Size size, const std::string& text, const std::string& fontName,
                           float fontSize) {
  eng::Label::prepare(text, fontName, fontSize, eng::Size(innerOf(size).width, 0),
                      eng::HAlign::Left);
}

bool wScrollLabel::initScrollLabel(eng::Size size, eng::Color4B background, const std::string& text,
                                   const std::string& fontName, float fontSize) {
  if (!initWithColor(background, size.width, size.height)) return false;
  const eng::Size inner = innerOf(size);

  auto label = eng::Label::create(text, fontName, fontSize, eng::Size(inner.width, 0),
                                  eng::HAlign::Left, eng::VAlign::Top);
  label->setAnchorPoint({0, 0});
  setLabel(label);

  auto view = eng::ScrollView::create(inner, label);
  view->setDirection(eng::ScrollView::Direction::Vertical);
  // Puts the first line at the top of the view, also when the text is shorter than the view.
  view->setContentOffset({0, inner.height - label->getContentSize().height}, false);
  view->setPosition(5, 5);
  addChild(view, 1);
  setScrollView(view);
  return true;
}

void wScrollLabel::setTextColor(eng::Color3B c) {
  if (m_label) m_label->setTextColor({c.r, c.g, c.b, 255});
}
