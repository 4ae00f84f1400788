// Box: tile face, character label, marks and the tap on a PPL tile.
#include "ppl/Box.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/core/Action.h"
#include "engine/core/Label.h"
#include "ppl/GameLayer.h"
#include "shell/Helpers.h"

using namespace eng;

// Draws one tile of the board model and turns taps into selection changes. The box keeps the
// selection flag itself but reads its state from the QiPan; showState brings the picture up to
// date with it. A tap flips the flag and then tells the GameLayer in g_mainlayer, which adds or
// removes the box. create only ties the box to its model tile: the face, label and tap callback
// come from initWithPicName.
Box::Box(BOX_PARA& para, BOX_TYPE t) : col(para.col), row(para.row), type(t) {
  std::memcpy(zi, para.zi, sizeof zi);
  // Ends the text whatever para.zi held, leaving at most 3 bytes, room for one three-byte UTF-8
  // character.
  zi[3] = 0;
}

Ptr<Box> Box::create(BOX_PARA& para, BOX_TYPE type, QiPan* pan, int index) {
  auto box = std::make_shared<Box>(para, type);
  // A plain pointer the box does not own: the board must outlive it, and index must stay valid in
  // its tiles, because state() reads tiles[index].
  box->m_pan = pan;
  box->m_index = index;
  if (!box->init()) return nullptr;
  return box;
}

bool Box::initWithPicName(const std::string& face, const std::string&, const std::string&,
                          const std::string&) {
  setNormalImage(Sprite::create("kongNormal.png"));
  setSelectedImage(Sprite::create("kongNormal.png"));
  setCallback([this](Node* item) { touched(item); });
  // Other types keep a null m_face, which is why setState and setSelectedState test for it.
  if (type == BOX_TYPE_CHAR) {
    m_face = Sprite::create(face);
    const Size s = getContentSize();
    m_face->setPosition(s.width / 2, s.height / 2);
    addChild(m_face, 1);
  }
  updateDisplayText(zi, "", "", "");
  return true;
}

void Box::updateDisplayText(const std::string& text, const std::string&, const std::string&,
                            const std::string&) {
  // Takes the old label away first, so a later call replaces the text instead of drawing over it.
  removeChildByTag(kLabelTag);
  auto label = Label::create(text, "Arial", 40, {}, HAlign::Center, VAlign::Center);
  label->setTextColor({108, 51, 101, 255});
  const Size s = getContentSize();
  if (type == BOX_TYPE_CHAR)
    label->setPosition(s.width / 2, s.height / 2);
  else
    label->setPosition(25, 25);
  addChild(label, 2, kLabelTag);
}

void Box::touched(Node*) {
  GameLayer* layer = g_mainlayer;
  if (!layer || layer->isExchanging() || type == BOX_TYPE_PUNCT || state() == BOX_STATE_OK) return;
  // The flag flips first, so the test below sees the new value: a tile that was selected is now
  // removed.
  setSelectedState(!selected, true);
  if (selected)
    layer->addToSelectedSeqArr(this);
  else
    layer->removeFromSelectedSeqArr(this);
  char sound[16];
  // lrand48 is never negative, so the names run from row0.mp3 to row5.mp3.
  std::snprintf(sound, sizeof sound, "row%ld.mp3", lrand48() % 6);
  g_playSound(sound);
}

void Box::setSelectedState(bool sel, bool animate) {
  selected = sel;
  if (animate && g_mainlayer) {
    auto focus = Sprite::create("focus.png");
    focus->setPosition(getPosition());
    g_mainlayer->addChild(focus, 5);
    focus->runAction(Sequence::create(ScaleTo::create(0.4f, 3), RemoveSelf::create()));
  }
  if (!m_face) return;
  // Removing the old mark first keeps it to one when a tile is selected twice.
  m_face->removeChildByTag(kSelMarkTag);
  if (sel) {
    auto mark = Sprite::create("sel.png");
    mark->setPosition(42, 42);
    m_face->addChild(mark, 11, kSelMarkTag);
  }
}

void Box::setState(BOX_STATE s) {
  // An unchanged state leaves the turning mark alone instead of restarting it.
  if (s == shownState) return;
  shownState = s;
  if (!m_face) return;
  // Takes the selection mark away along with the bonus mark; the selected flag stays as it is.
  m_face->removeAllChildren(true);
  if (s == BOX_STATE_OK) {
    m_face->setTextureFile("ok_state.png");
    const Size sz = getContentSize();
    m_face->setPosition(sz.width / 2, sz.height / 2);
    return;
  }
  const char* pic = s == BOX_STATE_SHIZI   ? "shizi_state.png"
                    : s == BOX_STATE_SHUZI ? "shuzi_state.png"
                    : s == BOX_STATE_YIZI  ? "yizi_state.png"
                                           : nullptr;
  // A state without a picture, such as BOX_STATE_NORMAL, ends here with a bare face.
  if (!pic) return;
  auto mark = Sprite::create(pic);
  const Size fs = m_face->getContentSize();
  mark->setPosition(fs.width / 2, fs.height / 2);
  mark->runAction(RepeatForever::create(RotateBy::create(10, 360)));
  m_face->addChild(mark, 10, kBonusMarkTag);
}

void Box::showState() { setState(state()); }

std::string Box::describe() const { return zi; }
