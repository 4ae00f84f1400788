// Timed actions: interval actions, instant actions, sequences, spawns, repeats and easings.
#include "engine/core/Action.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"

namespace eng {

namespace {

// An action counts as finished this close to its end, so float steps never cost an extra frame.
constexpr double kDoneEps = 1e-6;

// Tolerance when a composite compares a child's end with a time rebuilt from a float fraction.
double slack(double duration) { return std::max(kDoneEps, duration * 1e-5); }

// Interpolates one channel, rounding halves away from zero: 255 to 0 at t = 0.5 gives 127.5, so
// 128. The clamp matters because a composite may start a child within its slack, which makes the
// fraction slightly negative.
uint8_t lerpByte(uint8_t from, uint8_t to, float t) {
  float v = from + (static_cast<float>(to) - from) * t;
  return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

}  // namespace

// --- base --------------------------------------------------------------------

void Action::start(Node* target) {
  // Resets every piece of run state, so Repeat and RepeatForever can run the same instance again.
  target_ = target;
  elapsed_ = 0;
  done_ = false;
}

// Works from total elapsed time rather than adding up per-frame changes. A 0.5 s action at 0.48 s
// stepped by 0.05 s ends and returns 0.03 s. A zero-length action ends on its first step and
// returns all of dt; one that is already done returns dt untouched.
double Action::step(double dt) {
  if (done_) return dt;
  elapsed_ += dt;
  if (duration_ <= 0 || elapsed_ >= duration_ - kDoneEps) {
    // Set before update(1), so code run by that update already sees the action as finished.
    done_ = true;
    update(1);
    return std::max(0.0, elapsed_ - std::max(duration_, 0.0));
  }
  update(static_cast<float>(elapsed_ / duration_));
  return 0;
}

// --- interval actions --------------------------------------------------------

Ptr<MoveTo> MoveTo::create(float duration, Vec2 to) {
  return std::make_shared<MoveTo>(duration, to);
}
// The starting point is read when the action starts, not when it is created, so a move inside a
// Sequence sets out from wherever the earlier children left the node.
void MoveTo::start(Node* t) {
  Action::start(t);
  from_ = t->getPosition();
}
// At the end it assigns to_ itself, so float rounding in the interpolation can't leave the node
// slightly off.
void MoveTo::update(float t) {
  if (target_) target_->setPosition(t >= 1 ? to_ : from_ + (to_ - from_) * t);
}

Ptr<MoveBy> MoveBy::create(float duration, Vec2 delta) {
  return std::make_shared<MoveBy>(duration, delta);
}
void MoveBy::start(Node* t) {
  Action::start(t);
  from_ = t->getPosition();
}
// Writes an absolute position from the captured start. Position changes made by other code during
// the move are overwritten, and two moves on one node don't add up.
void MoveBy::update(float t) {
  if (target_) target_->setPosition(from_ + delta_ * t);
}

Ptr<ScaleTo> ScaleTo::create(float duration, float s) {
  return std::make_shared<ScaleTo>(duration, s, s);
}
Ptr<ScaleTo> ScaleTo::create(float duration, float sx, float sy) {
  return std::make_shared<ScaleTo>(duration, sx, sy);
}
void ScaleTo::start(Node* t) {
  Action::start(t);
  fromX_ = t->getScaleX();
  fromY_ = t->getScaleY();
}
void ScaleTo::update(float t) {
  if (!target_) return;
  if (t >= 1)
    target_->setScale(toX_, toY_);
  else
    target_->setScale(fromX_ + (toX_ - fromX_) * t, fromY_ + (toY_ - fromY_) * t);
}

Ptr<RotateTo> RotateTo::create(float duration, float deg) {
  return std::make_shared<RotateTo>(duration, deg);
}
void RotateTo::start(Node* t) {
  Action::start(t);
  from_ = t->getRotation();
}
void RotateTo::update(float t) {
  if (!target_) return;
  // Turn the short way round.
  float diff = std::fmod(to_ - from_, 360.0f);
  // From 350 to 10 the remainder is -340, which becomes +20. The node ends at 370, equal to the
  // requested angle only modulo 360.
  if (diff > 180) diff -= 360;
  if (diff < -180) diff += 360;
  target_->setRotation(t >= 1 ? from_ + diff : from_ + diff * t);
}

Ptr<RotateBy> RotateBy::create(float duration, float deg) {
  return std::make_shared<RotateBy>(duration, deg);
}
void RotateBy::start(Node* t) {
  Action::start(t);
  from_ = t->getRotation();
}
void RotateBy::update(float t) {
  if (target_) target_->setRotation(from_ + delta_ * t);
}

Ptr<TintTo> TintTo::create(float duration, uint8_t r, uint8_t g, uint8_t b) {
  return std::make_shared<TintTo>(duration, Color3B{r, g, b});
}
void TintTo::start(Node* t) {
  Action::start(t);
  from_ = t->getColor();
}
void TintTo::update(float t) {
  if (!target_) return;
  target_->setColor(
      {lerpByte(from_.r, to_.r, t), lerpByte(from_.g, to_.g, t), lerpByte(from_.b, to_.b, t)});
}

Ptr<FadeTo> FadeTo::create(float duration, uint8_t opacity) {
  return std::make_shared<FadeTo>(duration, opacity);
}
void FadeTo::start(Node* t) {
  Action::start(t);
  from_ = t->getOpacity();
}
void FadeTo::update(float t) {
  if (target_) target_->setOpacity(lerpByte(from_, to_, t));
}

Ptr<DelayTime> DelayTime::create(float duration) { return std::make_shared<DelayTime>(duration); }

// --- instant actions ---------------------------------------------------------

Ptr<CallFunc> CallFunc::create(std::function<void()> fn) {
  return std::make_shared<CallFunc>(std::move(fn));
}
void CallFunc::start(Node* t) {
  Action::start(t);
  called_ = false;
}
void CallFunc::update(float) {
  // Once per run; a repeat restarts the action and so calls it again.
  if (called_ || !target_) return;
  // Marked before the call, so a nested update from inside fn_ can't call it a second time.
  called_ = true;
  if (fn_) fn_();
}

Ptr<Show> Show::create() { return std::make_shared<Show>(); }
void Show::update(float) {
  if (target_) target_->setVisible(true);
}

Ptr<Hide> Hide::create() { return std::make_shared<Hide>(); }
void Hide::update(float) {
  if (target_) target_->setVisible(false);
}

Ptr<Place> Place::create(Vec2 p) { return std::make_shared<Place>(p); }
void Place::update(float) {
  if (target_) target_->setPosition(p_);
}

Ptr<RemoveSelf> RemoveSelf::create() { return std::make_shared<RemoveSelf>(); }
void RemoveSelf::update(float) {
  if (Node* t = target_) t->removeFromParent(true);
}

// --- sequence ----------------------------------------------------------------

Ptr<Sequence> Sequence::create(std::vector<Ptr<Action>> actions) {
  return std::make_shared<Sequence>(std::move(actions));
}

// Drops null entries, then records when each child begins: durations 0.5 and 1 give starts 0 and
// 0.5 and a total of 1.5. Durations are read here once, so a child's length must not change
// afterwards.
Sequence::Sequence(std::vector<Ptr<Action>> a) : Action(0) {
  for (auto& x : a)
    if (x) actions_.push_back(std::move(x));
  double at = 0;
  for (auto& x : actions_) {
    starts_.push_back(at);
    at += std::max(0.0, x->getDuration());
  }
  duration_ = at;
}

void Sequence::start(Node* t) {
  Action::start(t);
  next_ = 0;
  childStarted_ = false;
}

// Children are driven through update, not step, so their own elapsed_ and done_ don't advance;
// next_ and childStarted_ hold the progress. One long frame can finish several children in order,
// each still receiving its update(1).
void Sequence::update(float t) {
  double now = t >= 1 ? duration_ : t * duration_;
  double eps = slack(duration_);
  while (target_ && next_ < actions_.size()) {
    Action* child = actions_[next_].get();
    double begin = starts_[next_];
    double d = std::max(0.0, child->getDuration());
    if (now + eps < begin) return;  // not reached yet
    if (!childStarted_) {
      childStarted_ = true;
      child->start(target_);
    }
    // A zero-length child is finished as soon as it is reached, which keeps it away from the
    // division by d below.
    if (t >= 1 || now >= begin + d - eps) {
      // Finished within this update; later children see the rest of the time.
      child->update(1);
      // Must come before stop and the index change: if the child's update led to our own stop, the
      // run is over and later children must not start.
      if (!target_) return;  // the child removed our node or stopped us
      child->stop();
      ++next_;
      childStarted_ = false;
      continue;
    }
    child->update(static_cast<float>((now - begin) / d));
    return;
  }
}

// Only the current child can still be bound to the node; earlier ones were stopped as they
// finished and later ones haven't started.
void Sequence::stop() {
  if (childStarted_ && next_ < actions_.size()) actions_[next_]->stop();
  childStarted_ = false;
  Action::stop();
}

// --- spawn -------------------------------------------------------------------

Ptr<Spawn> Spawn::create(std::vector<Ptr<Action>> actions) {
  return std::make_shared<Spawn>(std::move(actions));
}

// Lasts as long as its longest child.
Spawn::Spawn(std::vector<Ptr<Action>> a) : Action(0) {
  for (auto& x : a)
    if (x) actions_.push_back(std::move(x));
  for (auto& x : actions_) duration_ = std::max(duration_, x->getDuration());
}

void Spawn::start(Node* t) {
  Action::start(t);
  finished_.assign(actions_.size(), false);
  for (auto& a : actions_) a->start(t);
}

// With children of 0.5 s and 2 s, t = 0.25 means 0.5 s: the first gets update(1) and the second
// 0.25. The finished flag keeps the short child from reapplying its end state on later frames.
void Spawn::update(float t) {
  double now = t >= 1 ? duration_ : t * duration_;
  double eps = slack(duration_);
  // target_ is tested before each child, because a child's update may stop the whole spawn.
  for (size_t i = 0; i < actions_.size() && target_; ++i) {
    if (finished_[i]) continue;
    double d = std::max(0.0, actions_[i]->getDuration());
    if (t >= 1 || now >= d - eps) {
      finished_[i] = true;
      actions_[i]->update(1);
    } else {
      actions_[i]->update(static_cast<float>(now / d));
    }
  }
}

void Spawn::stop() {
  for (auto& a : actions_) a->stop();
  Action::stop();
}

// --- repeat ------------------------------------------------------------------

Ptr<Repeat> Repeat::create(const Ptr<Action>& inner, unsigned times) {
  return std::make_shared<Repeat>(inner, times);
}

// The base class is initialised first, so it reads inner before the move; times_ then tests
// inner_, which is declared ahead of it. A null inner gives zero length and zero rounds.
Repeat::Repeat(Ptr<Action> inner, unsigned times)
    : Action(inner ? std::max(0.0, inner->getDuration()) * times : 0),
      inner_(std::move(inner)),
      times_(inner_ ? times : 0) {}

void Repeat::start(Node* t) {
  Action::start(t);
  completed_ = 0;
  if (inner_ && times_ > 0) inner_->start(t);
}

// For three rounds of 0.5 s at 1.2 s, two rounds are completed and the third gets (1.2 - 1.0) /
// 0.5 = 0.4. A zero-length inner action runs all its rounds in one update.
void Repeat::update(float t) {
  if (!inner_) return;
  double d = std::max(0.0, inner_->getDuration());
  double now = t >= 1 ? duration_ : t * duration_;
  double eps = slack(duration_);
  while (target_ && completed_ < times_ &&
         (t >= 1 || d <= 0 || now >= (completed_ + 1) * d - eps)) {
    inner_->update(1);
    if (!target_) return;
    inner_->stop();
    ++completed_;
    if (completed_ < times_) inner_->start(target_);  // relative actions go on from here
  }
  if (target_ && completed_ < times_)
    inner_->update(static_cast<float>((now - completed_ * d) / d));
}

// After the last round the inner action has already been stopped.
void Repeat::stop() {
  if (inner_ && completed_ < times_) inner_->stop();
  Action::stop();
}

// --- repeat forever ----------------------------------------------------------

Ptr<RepeatForever> RepeatForever::create(const Ptr<Action>& inner) {
  return std::make_shared<RepeatForever>(inner);
}

void RepeatForever::start(Node* t) {
  Action::start(t);
  if (inner_) inner_->start(t);
}

// All progress happens here and update is empty, so a composite, which calls only update on its
// children, doesn't advance a RepeatForever. With a 0.5 s inner action and dt = 1.2, two rounds
// finish and the third begins with 0.2 s.
double RepeatForever::step(double dt) {
  if (!inner_ || !target_) return 0;
  double left = inner_->step(dt);
  // An instant inner action runs once a frame; a timed one carries its leftover into the next
  // round so the rhythm never drifts. The cap only guards against absurd frame times.
  for (int rounds = 0; target_ && inner_->isDone() && rounds < 1000; ++rounds) {
    inner_->stop();
    inner_->start(target_);
    if (inner_->getDuration() <= 0 || left <= 0) break;
    left = inner_->step(left);
  }
  return 0;
}

void RepeatForever::stop() {
  if (inner_) inner_->stop();
  Action::stop();
}

// --- easing ------------------------------------------------------------------

EaseExponentialOut::EaseExponentialOut(Ptr<Action> inner)
    : Action(inner ? inner->getDuration() : 0), inner_(std::move(inner)) {}

Ptr<EaseExponentialOut> EaseExponentialOut::create(const Ptr<Action>& inner) {
  return std::make_shared<EaseExponentialOut>(inner);
}
void EaseExponentialOut::start(Node* t) {
  Action::start(t);
  if (inner_) inner_->start(t);
}
// The curve is fast at first: t = 0.1 already gives 0.5. It reaches only about 0.999 at t = 1, so
// the end is passed as exactly 1, which inner composites need to finish.
void EaseExponentialOut::update(float t) {
  if (inner_) inner_->update(t >= 1 ? 1.0f : static_cast<float>(1 - std::pow(2.0, -10.0 * t)));
}
void EaseExponentialOut::stop() {
  if (inner_) inner_->stop();
  Action::stop();
}

EaseInOut::EaseInOut(Ptr<Action> inner, float rate)
    : Action(inner ? inner->getDuration() : 0), inner_(std::move(inner)), rate_(rate) {}

Ptr<EaseInOut> EaseInOut::create(const Ptr<Action>& inner, float rate) {
  return std::make_shared<EaseInOut>(inner, rate);
}
void EaseInOut::start(Node* t) {
  Action::start(t);
  if (inner_) inner_->start(t);
}
// Two mirrored power curves that meet at 0.5. With rate 2, t = 0.25 gives 0.125 and t = 0.75 gives
// 0.875; rate 1 is linear.
void EaseInOut::update(float t) {
  if (!inner_) return;
  double tt = t;
  double v = tt * 2 < 1 ? 0.5 * std::pow(2 * tt, rate_) : 1 - 0.5 * std::pow(2 - 2 * tt, rate_);
  inner_->update(t >= 1 ? 1.0f : static_cast<float>(v));
}
void EaseInOut::stop() {
  if (inner_) inner_->stop();
  Action::stop();
}

}  // namespace eng
