// A button widget: a background picture (normal, optional pressed and disabled) with a title text.
// It claims a touch that begins on it and fires its click handler when the touch ends on it.
#pragma once
#include <functional>
#include <string>

#include "engine/core/Input.h"
#include "engine/core/Label.h"
#include "engine/core/Sprite.h"

namespace eng {

class Button : public Node {
 public:
  using Callback = std::function<void(Node* sender)>;
  Button();
  static Ptr<Button> create(const std::string& normal, const std::string& pressed = {},
                            const std::string& disabled = {});
  bool init() override;
  virtual bool initWithImages(const std::string& normal, const std::string& pressed,
                              const std::string& disabled);
  void addClickEventListener(Callback cb) { click_ = std::move(cb); }
  void setTitleText(const std::string& t);
  std::string getTitleText() const;
  void setTitleFontSize(float s);
  void setTitleFontName(const std::string& n);
  void setTitleColor(Color3B c);
  Label* getTitleLabel() const { return title_.get(); }
  // Tint of the background (the title keeps its colour).
  void setColor(Color3B c) override;
  void setOpacity(uint8_t o) override;
  void setEnabled(bool e);
  bool isEnabled() const { return enabled_; }
  bool isHighlighted() const { return pressed_; }
  void setSwallowTouches(bool s);
  std::string describe() const override;
  bool describesText() const override { return true; }

 private:
  void updateShown();
  bool hit(Vec2 world) const;
  Ptr<Sprite> normal_, pressedImg_, disabledImg_;
  Ptr<Label> title_;
  Ptr<TouchListener> listener_;
  Callback click_;
  bool enabled_ = true, pressed_ = false;
};

}  // namespace eng
