// Timed actions run on nodes: moves, scales, rotations, tints, fades, delays, call-backs and their combinators.
//
// Time is exact on the virtual clock: an action of duration d run between frames is finished by the
// frame at which d seconds have been stepped (a 0.5 s delay followed by a 1 s move ends 90 frames later).
// An action instance belongs to one node; create a new one for each node.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Types.h"

namespace eng {

class Node;
class SpriteFrame;

class Action {
 public:
  virtual ~Action() = default;
  // Binds the action to its node and captures the starting state.
  virtual void start(Node* target);
  // t in [0, 1]: the fraction of the duration that has passed.
  virtual void update(float t) = 0;
  // Advances by dt seconds; returns the part of dt left over once the action is done.
  virtual double step(double dt);
  virtual void stop() { target_ = nullptr; }
  virtual bool isDone() const { return done_; }
  // Motion that never ends (a title bobbing, a star spinning): a window may show it less often
  // than every frame, as long as nothing else moves.
  virtual bool isEndless() const { return false; }
  double getDuration() const { return duration_; }
  Node* getTarget() const { return target_; }
  int getTag() const { return tag_; }
  void setTag(int t) { tag_ = t; }

 protected:
  explicit Action(double duration) : duration_(duration) {}
  Node* target_ = nullptr;
  double duration_ = 0;
  double elapsed_ = 0;
  bool done_ = false;
  int tag_ = -1;

 private:
  friend class Node;
  unsigned long since_ = 0;  // frame it was run in; it first steps on a later frame
};

class MoveTo : public Action {
 public:
  static Ptr<MoveTo> create(float duration, Vec2 to);
  void start(Node* t) override;
  void update(float t) override;
  MoveTo(float d, Vec2 to) : Action(d), to_(to) {}

 private:
  Vec2 from_, to_;
};

class MoveBy : public Action {
 public:
  static Ptr<MoveBy> create(float duration, Vec2 delta);
  void start(Node* t) override;
  void update(float t) override;
  MoveBy(float d, Vec2 delta) : Action(d), delta_(delta) {}

 private:
  Vec2 from_, delta_;
};

class ScaleTo : public Action {
 public:
  static Ptr<ScaleTo> create(float duration, float s);
  static Ptr<ScaleTo> create(float duration, float sx, float sy);
  void start(Node* t) override;
  void update(float t) override;
  ScaleTo(float d, float sx, float sy) : Action(d), toX_(sx), toY_(sy) {}

 private:
  float fromX_ = 1, fromY_ = 1, toX_, toY_;
};

class RotateTo : public Action {
 public:
  static Ptr<RotateTo> create(float duration, float deg);
  void start(Node* t) override;
  void update(float t) override;
  RotateTo(float d, float deg) : Action(d), to_(deg) {}

 private:
  float from_ = 0, to_;
};

class RotateBy : public Action {
 public:
  static Ptr<RotateBy> create(float duration, float deg);
  void start(Node* t) override;
  void update(float t) override;
  RotateBy(float d, float deg) : Action(d), delta_(deg) {}

 private:
  float from_ = 0, delta_;
};

class TintTo : public Action {
 public:
  static Ptr<TintTo> create(float duration, uint8_t r, uint8_t g, uint8_t b);
  void start(Node* t) override;
  void update(float t) override;
  TintTo(float d, Color3B to) : Action(d), to_(to) {}

 private:
  Color3B from_, to_;
};

class FadeTo : public Action {
 public:
  static Ptr<FadeTo> create(float duration, uint8_t opacity);
  void start(Node* t) override;
  void update(float t) override;
  FadeTo(float d, uint8_t to) : Action(d), to_(to) {}

 private:
  uint8_t from_ = 255, to_;
};

struct FadeOut {
  static Ptr<FadeTo> create(float duration) { return FadeTo::create(duration, 0); }
};
struct FadeIn {
  static Ptr<FadeTo> create(float duration) { return FadeTo::create(duration, 255); }
};

class DelayTime : public Action {
 public:
  static Ptr<DelayTime> create(float duration);
  void update(float) override {}
  explicit DelayTime(float d) : Action(d) {}
};

// Instant actions.
class CallFunc : public Action {
 public:
  static Ptr<CallFunc> create(std::function<void()> fn);
  void start(Node* t) override;
  void update(float t) override;
  explicit CallFunc(std::function<void()> fn) : Action(0), fn_(std::move(fn)) {}

 private:
  std::function<void()> fn_;
  bool called_ = false;
};

class Show : public Action {
 public:
  static Ptr<Show> create();
  void update(float) override;
  Show() : Action(0) {}
};

class Hide : public Action {
 public:
  static Ptr<Hide> create();
  void update(float) override;
  Hide() : Action(0) {}
};

class Place : public Action {
 public:
  static Ptr<Place> create(Vec2 p);
  void update(float) override;
  explicit Place(Vec2 p) : Action(0), p_(p) {}

 private:
  Vec2 p_;
};

// Removes the target from its parent (with clean-up) once reached.
class RemoveSelf : public Action {
 public:
  static Ptr<RemoveSelf> create();
  void update(float) override;
  RemoveSelf() : Action(0) {}
};

class Sequence : public Action {
 public:
  static Ptr<Sequence> create(std::vector<Ptr<Action>> actions);
  template <class... A>
  static Ptr<Sequence> create(const Ptr<A>&... a) { return create(std::vector<Ptr<Action>>{a...}); }
  void start(Node* t) override;
  void update(float t) override;
  void stop() override;
  explicit Sequence(std::vector<Ptr<Action>> a);

 private:
  std::vector<Ptr<Action>> actions_;
  std::vector<double> starts_;
  size_t next_ = 0;  // first child not yet finished
  bool childStarted_ = false;
};

class Spawn : public Action {
 public:
  static Ptr<Spawn> create(std::vector<Ptr<Action>> actions);
  template <class... A>
  static Ptr<Spawn> create(const Ptr<A>&... a) { return create(std::vector<Ptr<Action>>{a...}); }
  void start(Node* t) override;
  void update(float t) override;
  void stop() override;
  explicit Spawn(std::vector<Ptr<Action>> a);

 private:
  std::vector<Ptr<Action>> actions_;
  std::vector<bool> finished_;
};

class Repeat : public Action {
 public:
  static Ptr<Repeat> create(const Ptr<Action>& inner, unsigned times);
  void start(Node* t) override;
  void update(float t) override;
  void stop() override;
  Repeat(Ptr<Action> inner, unsigned times);

 private:
  Ptr<Action> inner_;
  unsigned times_, completed_ = 0;
};

class RepeatForever : public Action {
 public:
  static Ptr<RepeatForever> create(const Ptr<Action>& inner);
  void start(Node* t) override;
  void update(float) override {}
  double step(double dt) override;
  void stop() override;
  bool isDone() const override { return false; }
  bool isEndless() const override { return true; }
  explicit RepeatForever(Ptr<Action> inner) : Action(0), inner_(std::move(inner)) {}

 private:
  Ptr<Action> inner_;
};

// Easing wrappers: same duration as the inner action, time remapped.
class EaseExponentialOut : public Action {
 public:
  static Ptr<EaseExponentialOut> create(const Ptr<Action>& inner);
  void start(Node* t) override;
  void update(float t) override;
  void stop() override;
  explicit EaseExponentialOut(Ptr<Action> inner);

 private:
  Ptr<Action> inner_;
};

class EaseInOut : public Action {
 public:
  static Ptr<EaseInOut> create(const Ptr<Action>& inner, float rate);
  void start(Node* t) override;
  void update(float t) override;
  void stop() override;
  EaseInOut(Ptr<Action> inner, float rate);

 private:
  Ptr<Action> inner_;
  float rate_;
};

// A list of sprite frames shown one after another.
struct Animation {
  std::vector<Ptr<SpriteFrame>> frames;
  float delayPerUnit = 0.1f;
  unsigned loops = 1;
  bool restoreOriginalFrame = false;
  static Ptr<Animation> create() { return std::make_shared<Animation>(); }
  void addSpriteFrame(const Ptr<SpriteFrame>& f) { frames.push_back(f); }
  // Picture file as a frame; a missing file gives a placeholder frame.
  void addSpriteFrameWithFile(const std::string& file);
};

// Shows an Animation's frames on a Sprite target.
class Animate : public Action {
 public:
  static Ptr<Animate> create(const Ptr<Animation>& anim);
  void start(Node* t) override;
  void update(float t) override;
  void stop() override;
  explicit Animate(Ptr<Animation> anim);

 private:
  Ptr<Animation> anim_;
  Ptr<SpriteFrame> original_;
  int shown_ = -1;
};

}  // namespace eng
