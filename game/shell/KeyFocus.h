// The keyboard's focus frame: the picture "key_focus.png" around one tile or button. It shows
// from the first key press and hides at the next touch, so a mouse player never sees it.
#pragma once
#include <memory>

#include "engine/core/Node.h"
#include "engine/core/Sprite.h"

class KeyFocus : public eng::Node {
 public:
  static constexpr const char* kPicture = "key_focus.png";
  // Points of frame around the target on each side.
  static constexpr float kMargin = 6;

  static eng::Ptr<KeyFocus> create();
  bool init() override;

  // Frames `target` (a node anywhere in the scene) and shows the frame; it follows the target
  // while that moves and hides when it goes.
  void frame(eng::Node* target);
  void hide();
  bool shown() const { return isVisible(); }
  // Hidden by a touch (or never shown), rather than because its target went.
  bool hiddenByTouch() const { return hiddenByTouch_; }
  // The framed node, or null.
  eng::Node* target() const { return target_.lock().get(); }

  void update(float dt) override;

 private:
  void place(const eng::Node& target);
  eng::Ptr<eng::Sprite> picture_;
  std::weak_ptr<eng::Node> target_;
  bool hiddenByTouch_ = true;
};
