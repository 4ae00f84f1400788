// TZ_Box: the keyboard key, its label, the focus frame shared with the cells, and its press.
#include "tz/TZ_Box.h"

#include "engine/core/Sprite.h"

using namespace eng;

// Returns false before any picture is set when the base init fails. Both setup calls rely on
// virtual dispatch, so a derived box's own touched() and updateDisplayText() are the ones used.
bool TZ_Box::initWithPicName(const std::string& normal, const std::string& pressed) {
  if (!init()) return false;
  setNormalImage(Sprite::createWithSpriteFrameName(normal));
  setSelectedImage(Sprite::createWithSpriteFrameName(pressed));
  setCallback([this](Node* sender) { touched(sender); });
  updateDisplayText(para.text);
  return true;
}

// Replaces the label instead of editing it, so the old one's visibility is read before its
// removal: a hidden text stays hidden after a change. The first text is visible.
void TZ_Box::showText(const std::string& s, Color4B colour) {
  const bool visible = !label() || label()->isVisible();
  removeChildByTag(kLabelTag, true);
  auto l = Label::create(s, "Arial", 32, {}, HAlign::Center, VAlign::Center);
  l->setTextColor(colour);
  l->setPosition(getContentSize().width / 2, getContentSize().height / 2);
  l->setVisible(visible);
  addChild(l, 1, kLabelTag);
}

void TZ_Box::updateDisplayText(const std::string& s) { showText(s, {80, 80, 80, 255}); }

void TZ_Box::setCharVisiable(bool visible) {
  if (Label* l = label()) l->setVisible(visible);
}

// The old frame goes first in either case, so selecting twice never stacks two frames.
void TZ_Box::setSelectedState(bool selected) {
  bSelected = selected;
  removeChildByTag(kFocusTag, true);
  if (!selected) return;
  auto frame = Sprite::createWithSpriteFrameName("sel_box.png");
  frame->setPosition(getContentSize().width / 2, getContentSize().height / 2);
  addChild(frame, 2, kFocusTag);
}

void TZ_Box::touched(Node* sender) {
  if (m_onPress) m_onPress(this, sender != nullptr);
}
