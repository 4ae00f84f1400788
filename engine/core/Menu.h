// Menus of image items. A menu claims a touch that begins on an enabled, visible item, shows that
// item pressed while the finger is on it, and activates the item under the finger when the touch ends.
#pragma once
#include <functional>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Sprite.h"

namespace eng {

class MenuItem : public Node {
 public:
  using Callback = std::function<void(Node* sender)>;
  MenuItem();
  void setCallback(Callback cb) { callback_ = std::move(cb); }
  virtual void activate();
  virtual void selected() { selected_ = true; }
  virtual void unselected() { selected_ = false; }
  bool isSelected() const { return selected_; }
  virtual void setEnabled(bool e) { enabled_ = e; }
  bool isEnabled() const { return enabled_; }
  // True when the world point lies on the item's content rectangle.
  bool hitTest(Vec2 world) const;

 protected:
  Callback callback_;
  bool selected_ = false, enabled_ = true;
};

// Item drawn with one of three nodes (normal, pressed, disabled); missing ones fall back to normal.
class MenuItemSprite : public MenuItem {
 public:
  static Ptr<MenuItemSprite> create(Ptr<Node> normal, Ptr<Node> selected, Callback cb);
  static Ptr<MenuItemSprite> create(Ptr<Node> normal, Ptr<Node> selected, Ptr<Node> disabled,
                                    Callback cb);
  void setNormalImage(Ptr<Node> n);
  void setSelectedImage(Ptr<Node> n);
  void setDisabledImage(Ptr<Node> n);
  Node* getNormalImage() const { return normal_.get(); }
  Node* getSelectedImage() const { return selectedImg_.get(); }
  void selected() override;
  void unselected() override;
  void setEnabled(bool e) override;

 protected:
  void updateShown();
  Ptr<Node> normal_, selectedImg_, disabled_;
};

class MenuItemImage : public MenuItemSprite {
 public:
  // Empty file names mean "no such picture".
  static Ptr<MenuItemImage> create(const std::string& normal, const std::string& selected,
                                   Callback cb);
  static Ptr<MenuItemImage> create(const std::string& normal, const std::string& selected,
                                   const std::string& disabled, Callback cb);
  void setNormalImageFile(const std::string& f);
  void setSelectedImageFile(const std::string& f);
  std::string describe() const override;

 private:
  std::string normalFile_;
};

// Item showing a label.
class MenuItemLabel : public MenuItem {
 public:
  static Ptr<MenuItemLabel> create(Ptr<Node> label, Callback cb);

 private:
  Ptr<Node> label_;
};

class Menu : public Node {
 public:
  // Positioned at the window centre; items are placed in the menu's own coordinates.
  static Ptr<Menu> create(std::vector<Ptr<MenuItem>> items = {});
  template <class... I>
  static Ptr<Menu> createWithItems(const Ptr<I>&... items) {
    return create(std::vector<Ptr<MenuItem>>{items...});
  }
  bool init() override;
  void addItem(const Ptr<MenuItem>& item) { addChild(item); }
  // Side by side / stacked, centred on the menu's origin, scaled sizes plus padding between.
  void alignItemsHorizontally() { alignItemsHorizontallyWithPadding(5); }
  void alignItemsHorizontallyWithPadding(float padding);
  void alignItemsVertically() { alignItemsVerticallyWithPadding(5); }
  void alignItemsVerticallyWithPadding(float padding);
  void setEnabled(bool e) { enabled_ = e; }
  bool isEnabled() const { return enabled_; }

  // The menu's own handlers; a modal owner may call them directly to forward its touches.
  bool onTouchBegan(Touch& t);
  void onTouchMoved(Touch& t);
  void onTouchEnded(Touch& t);
  void onTouchCancelled(Touch& t);
  const Ptr<TouchListener>& listener() const { return listener_; }

 private:
  MenuItem* itemAt(Vec2 world) const;
  Ptr<TouchListener> listener_;
  Ptr<MenuItem> selectedItem_;
  bool enabled_ = true;
  bool tracking_ = false;
};

}  // namespace eng
