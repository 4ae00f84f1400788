// A touchable item of the level pages: an event id and one display sprite (child tag 100).
#pragma once
#include "engine/core/Input.h"
#include "engine/core/Sprite.h"

class LsTouchEvent;

class LsTouch : public eng::Node {
 public:
  static eng::Ptr<LsTouch> create();
  static constexpr int kDisplayTag = 100;

  void setDisplay(const eng::Ptr<eng::Sprite>& display);  // replaces an earlier one
  eng::Sprite* getDisplay() const;
  void setEventId(int id) { m_eventId = id; }
  int getEventId() const { return m_eventId; }
  // The touch lies on the display sprite, and the item is on stage and visible.
  bool selfCheck(const eng::Touch& touch, LsTouchEvent* owner) const;
  // World point inside the display's texture rectangle, centred on its anchor.
  bool containsTouchLocation(const eng::Touch& touch) const;

 private:
  int m_eventId = 0;
};
