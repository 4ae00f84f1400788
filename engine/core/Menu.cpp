// Menu items (sprite, image and label items) and the menu that tracks a touch across them.
#include "engine/core/Menu.h"

#include "engine/core/Director.h"

namespace eng {

namespace {

// With anchor and position at zero, the image's lower-left corner meets the item's, so the images
// of one item overlap. A null image is allowed and leaves the slot empty.
void placeImage(Node* item, const Ptr<Node>& img) {
  if (!img) return;
  img->setAnchorPoint(Vec2(0, 0));
  img->setPosition(Vec2(0, 0));
  item->addChild(img);
}

}  // namespace

// --- MenuItem --------------------------------------------------------------

MenuItem::MenuItem() { anchor_ = Vec2(0.5f, 0.5f); }

void MenuItem::activate() {
  if (!enabled_ || !callback_) return;
  // The callback may remove this item (or its whole scene); both must outlive the call.
  Ptr<Node> keep = self();
  // The copy also covers a callback that calls setCallback() on this item, which would otherwise
  // destroy the function while it runs.
  Callback cb = callback_;
  cb(this);
}

// The point is taken back through the item's whole transform, so a rotated or scaled item is
// tested on its real outline and not on its bounding box.
bool MenuItem::hitTest(Vec2 world) const {
  Vec2 p = convertToNodeSpace(world);
  return Rect(0, 0, contentSize_.width, contentSize_.height).contains(p);
}

// --- MenuItemSprite --------------------------------------------------------

Ptr<MenuItemSprite> MenuItemSprite::create(Ptr<Node> normal, Ptr<Node> selected, Callback cb) {
  return create(std::move(normal), std::move(selected), nullptr, std::move(cb));
}

Ptr<MenuItemSprite> MenuItemSprite::create(Ptr<Node> normal, Ptr<Node> selected, Ptr<Node> disabled,
                                           Callback cb) {
  auto item = makeNode<MenuItemSprite>();
  if (!item) return nullptr;
  item->setNormalImage(std::move(normal));
  item->setSelectedImage(std::move(selected));
  item->setDisabledImage(std::move(disabled));
  item->setCallback(std::move(cb));
  return item;
}

void MenuItemSprite::setNormalImage(Ptr<Node> n) {
  // Setting the same node again must stop here: removing it would clean it up, which ends its
  // actions and timers.
  if (n == normal_) return;
  if (normal_) removeChild(normal_.get());
  normal_ = std::move(n);
  placeImage(this, normal_);
  // The normal image alone sets the item's size. The pressed and disabled ones leave it as it is,
  // so the touch area doesn't change while a finger is down.
  setContentSize(normal_ ? normal_->getContentSize() : Size());
  updateShown();
}

void MenuItemSprite::setSelectedImage(Ptr<Node> n) {
  if (n == selectedImg_) return;
  if (selectedImg_) removeChild(selectedImg_.get());
  selectedImg_ = std::move(n);
  placeImage(this, selectedImg_);
  updateShown();
}

void MenuItemSprite::setDisabledImage(Ptr<Node> n) {
  if (n == disabled_) return;
  if (disabled_) removeChild(disabled_.get());
  disabled_ = std::move(n);
  placeImage(this, disabled_);
  updateShown();
}

void MenuItemSprite::selected() {
  // The base call changes the flag that updateShown() reads, so it has to come first. The same
  // holds in unselected() and setEnabled().
  MenuItem::selected();
  updateShown();
}

void MenuItemSprite::unselected() {
  MenuItem::unselected();
  updateShown();
}

void MenuItemSprite::setEnabled(bool e) {
  MenuItem::setEnabled(e);
  updateShown();
}

void MenuItemSprite::updateShown() {
  // The normal image is the fallback. A disabled item without a disabled image shows normal even
  // if it is still selected, because the pressed image also needs enabled_.
  Node* shown = normal_.get();
  if (!enabled_ && disabled_)
    shown = disabled_.get();
  else if (enabled_ && selected_ && selectedImg_)
    shown = selectedImg_.get();
  for (Node* n : {normal_.get(), selectedImg_.get(), disabled_.get()})
    if (n) n->setVisible(n == shown);
}

// --- MenuItemImage ---------------------------------------------------------

Ptr<MenuItemImage> MenuItemImage::create(const std::string& normal, const std::string& selected,
                                         Callback cb) {
  return create(normal, selected, std::string(), std::move(cb));
}

Ptr<MenuItemImage> MenuItemImage::create(const std::string& normal, const std::string& selected,
                                         const std::string& disabled, Callback cb) {
  auto item = makeNode<MenuItemImage>();
  if (!item) return nullptr;
  item->setNormalImageFile(normal);
  item->setSelectedImageFile(selected);
  if (!disabled.empty()) item->setDisabledImage(Sprite::create(disabled));
  item->setCallback(std::move(cb));
  return item;
}

void MenuItemImage::setNormalImageFile(const std::string& f) {
  // The name is kept for describe(); the sprite itself is made anew on each call, even for the
  // same file.
  normalFile_ = f;
  setNormalImage(f.empty() ? nullptr : Sprite::create(f));
}

void MenuItemImage::setSelectedImageFile(const std::string& f) {
  setSelectedImage(f.empty() ? nullptr : Sprite::create(f));
}

std::string MenuItemImage::describe() const { return normalFile_; }

// --- MenuItemLabel ---------------------------------------------------------

Ptr<MenuItemLabel> MenuItemLabel::create(Ptr<Node> label, Callback cb) {
  auto item = makeNode<MenuItemLabel>();
  if (!item) return nullptr;
  item->label_ = std::move(label);
  placeImage(item.get(), item->label_);
  // The item takes its size from the label here, at creation, and hitTest() uses that size.
  item->setContentSize(item->label_ ? item->label_->getContentSize() : Size());
  item->setCallback(std::move(cb));
  return item;
}

// --- Menu ------------------------------------------------------------------

Ptr<Menu> Menu::create(std::vector<Ptr<MenuItem>> items) {
  auto m = makeNode<Menu>();
  if (!m) return nullptr;
  // Null entries are skipped. Items of equal z keep the order of the list, so later ones are drawn
  // on top and win the touch where items overlap.
  for (auto& i : items)
    if (i) m->addChild(i);
  return m;
}

bool Menu::init() {
  // The position is the origin the items are laid out around; the centre stays the pivot.
  anchor_ = Vec2(0.5f, 0.5f);
  ignoreAnchor_ = true;
  Size win = hasDirector() ? director().getWinSize() : Size(720, 1280);
  setContentSize(win);
  // As the anchor is ignored, this puts the menu's own (0, 0) at the window's centre, which is the
  // point the align methods lay items out around.
  setPosition(Vec2(win.width / 2, win.height / 2));
  listener_ = TouchListener::forwardingTo(this, true);
  addTouchListener(listener_);
  return true;
}

MenuItem* Menu::itemAt(Vec2 world) const {
  const auto& kids = getChildren();
  // Children are kept in draw order, so walking backwards finds the topmost item first. Hidden or
  // disabled items are passed over and don't block an item beneath them.
  for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
    auto* item = dynamic_cast<MenuItem*>(it->get());
    if (item && item->isVisible() && item->isEnabled() && item->hitTest(world)) return item;
  }
  return nullptr;
}

bool Menu::onTouchBegan(Touch& t) {
  // One touch at a time; a touch left over from an interrupted gesture is dropped.
  if (tracking_) onTouchCancelled(t);
  if (!enabled_ || !isShownWithAncestors()) return false;
  MenuItem* item = itemAt(t.getLocation());
  if (!item) return false;
  // The menu holds a shared reference, so the pressed item stays alive until the touch is over,
  // even if it is removed meanwhile.
  selectedItem_ = std::static_pointer_cast<MenuItem>(item->self());
  selectedItem_->selected();
  tracking_ = true;
  return true;
}

void Menu::onTouchMoved(Touch& t) {
  if (!tracking_) return;
  MenuItem* item = itemAt(t.getLocation());
  if (item == selectedItem_.get()) return;
  if (selectedItem_) selectedItem_->unselected();
  // Off all items this becomes null while tracking_ stays true, so the finger can slide back onto
  // an item, or onto another one, and press it.
  selectedItem_ = item ? std::static_pointer_cast<MenuItem>(item->self()) : nullptr;
  if (selectedItem_) selectedItem_->selected();
}

void Menu::onTouchEnded(Touch& t) {
  if (!tracking_) return;
  // The tracking state is cleared before any item code runs, so a callback that starts or cancels
  // a touch finds the menu idle.
  tracking_ = false;
  Ptr<Node> keep = self();  // the item's callback may take this menu off the stage
  Ptr<MenuItem> last = std::move(selectedItem_);
  selectedItem_.reset();
  if (last) last->unselected();
  // The item is looked up again at the final point, so the one under the finger fires even if no
  // move event ever highlighted it. Activation comes last because the callback may tear the scene
  // down.
  MenuItem* item = itemAt(t.getLocation());
  if (item) std::static_pointer_cast<MenuItem>(item->self())->activate();
}

// Unlike the end of a touch, a cancel releases the pressed item without activating it.
void Menu::onTouchCancelled(Touch&) {
  if (!tracking_) return;
  tracking_ = false;
  if (selectedItem_) selectedItem_->unselected();
  selectedItem_.reset();
}

void Menu::alignItemsHorizontallyWithPadding(float padding) {
  const auto& kids = getChildren();
  // Starting at -padding leaves one gap fewer than there are items. Widths 100 and 50 with padding
  // 5 give 155, so x starts at -77.5 and the centres fall at -27.5 and 52.5.
  float width = -padding;
  for (const auto& c : kids) width += c->getContentSize().width * c->getScaleX() + padding;
  float x = -width / 2;
  for (const auto& c : kids) {
    float w = c->getContentSize().width * c->getScaleX();
    // Places the item by its centre, which relies on the anchor of (0.5, 0.5) that MenuItem sets.
    c->setPosition(Vec2(x + w / 2, 0));
    x += w + padding;
  }
}

void Menu::alignItemsVerticallyWithPadding(float padding) {
  const auto& kids = getChildren();
  float height = -padding;
  for (const auto& c : kids) height += c->getContentSize().height * c->getScaleY() + padding;
  // Stacking starts at the top and goes down. Heights 40 and 60 with padding 10 give 110, so y
  // starts at 55 and the centres fall at 35 and -25.
  float y = height / 2;
  for (const auto& c : kids) {
    float h = c->getContentSize().height * c->getScaleY();
    c->setPosition(Vec2(0, y - h / 2));
    y -= h + padding;
  }
}

}  // namespace eng
