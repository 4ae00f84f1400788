// Box: tile face, character label, marks and the tap on a PPL tile.
#include "ppl/Box.h"

#include <cstring>

#include "engine/core/Action.h"
#include "engine/core/Label.h"

using namespace eng;

// Draws one tile and passes its taps to a hook; position, state and selection are read from the
// pass on demand, and only the last drawn state is kept here. The owner changes the pass first and
// then calls showState or setSelectedState to bring the picture in line.
Box::Box(BOX_PARA& para, BOX_TYPE t) : type(t) {
  std::memcpy(zi, para.zi, sizeof zi);
  zi[3] = 0;
}

Ptr<Box> Box::create(BOX_PARA& para, BOX_TYPE type, const ppl::Pass* pass, int index, Hooks hooks) {
  auto box = std::make_shared<Box>(para, type);
  // The pass is held as a plain pointer, so it must outlive the tile.
  box->m_pass = pass;
  box->m_index = index;
  box->m_hooks = std::move(hooks);
  if (!box->init()) return nullptr;
  return box;
}

// Looks the tile up afresh on each call. Without a pass or with an index outside 0 to tileCount -
// 1 it gives null, and col, row and state fall back to 0, 0 and BOX_STATE_NORMAL.
const ppl::Tile* Box::tile() const {
  if (!m_pass || m_index < 0 || m_index >= m_pass->board().tileCount()) return nullptr;
  return &m_pass->board().tiles[m_index];
}

bool Box::initWithPicName(const std::string& face, const std::string&, const std::string&,
                          const std::string&) {
  setNormalImage(Sprite::create("kongNormal.png"));
  setSelectedImage(Sprite::create("kongNormal.png"));
  setCallback([this](Node* item) { touched(item); });
  // Only character tiles get a face. Selection and state marks hang on it, so other types show
  // neither.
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
  // Removing the old label first lets repeated calls replace the text instead of piling labels up.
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
  if (m_hooks.touched) m_hooks.touched(this);
}

void Box::setSelectedState(bool sel, bool animate) {
  if (animate && m_hooks.burstParent) {
    auto focus = Sprite::create("focus.png");
    // The tile's own position is used unchanged, so burstParent must share the coordinates of the
    // tile's parent.
    focus->setPosition(getPosition());
    m_hooks.burstParent->addChild(focus, 5);
    focus->runAction(Sequence::create(ScaleTo::create(0.4f, 3), RemoveSelf::create()));
  }
  if (!m_face) return;
  // Clearing before adding keeps at most one mark and also serves deselection.
  m_face->removeChildByTag(kSelMarkTag);
  if (sel) {
    auto mark = Sprite::create("sel.png");
    mark->setPosition(42, 42);
    m_face->addChild(mark, 11, kSelMarkTag);
  }
}

void Box::setState(BOX_STATE s) {
  if (s == m_shownState) return;
  m_shownState = s;
  if (!m_face) return;
  // This takes off the selection mark along with the old state mark, so a selected tile needs
  // setSelectedState again after a state change.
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
  // States without a picture, BOX_STATE_NORMAL among them, end here with the face cleared of
  // marks.
  if (!pic) return;
  auto mark = Sprite::create(pic);
  const Size fs = m_face->getContentSize();
  mark->setPosition(fs.width / 2, fs.height / 2);
  mark->runAction(RepeatForever::create(RotateBy::create(10, 360)));
  m_face->addChild(mark, 10, kBonusMarkTag);
}

void Box::showState() { setState(state()); }

std::string Box::describe() const { return zi; }
