// A shake that grows from nothing to full strength over its duration, then puts the node back.
#pragma once
#include "engine/core/Action.h"

class Shake : public eng::Action {
 public:
  Shake(float duration, float strengthX, float strengthY)
      : eng::Action(duration), m_strengthX(strengthX), m_strengthY(strengthY) {}
  static eng::Ptr<Shake> create(float duration, float strength);
  static eng::Ptr<Shake> create(float duration, float strengthX, float strengthY);
  void start(eng::Node* target) override;
  void update(float t) override;
  void stop() override;

 private:
  float m_strengthX, m_strengthY;
  eng::Vec2 m_origin;
};
