// The button widget: background pictures by state, a centred title, its own touch listener.
#include "engine/core/Button.h"

#include "engine/core/Director.h"

namespace eng {

Button::Button() { anchor_ = Vec2(0.5f, 0.5f); }

Ptr<Button> Button::create(const std::string& normal, const std::string& pressed,
                           const std::string& disabled) {
  auto b = makeNode<Button>();
  if (!b || !b->initWithImages(normal, pressed, disabled)) return nullptr;
  return b;
}

bool Button::init() {
  title_ = Label::create("", "Arial", 24);
  if (!title_) return false;
  addChild(title_, 1);
  listener_ = TouchListener::create();
  listener_->setSwallowTouches(true);
  // Returning false leaves the touch to listeners beneath. Returning true claims it, so the later
  // move, end or cancel comes to this listener.
  listener_->onBegan = [this](Touch& t) {
    if (!enabled_ || !isShownWithAncestors() || !hit(t.getLocation())) return false;
    pressed_ = true;
    updateShown();
    return true;
  };
  // Sliding off the button shows it released and sliding back presses it again. The claim is kept
  // throughout, and pictures change only when the edge is crossed.
  listener_->onMoved = [this](Touch& t) {
    bool inside = hit(t.getLocation());
    if (inside != pressed_) {
      pressed_ = inside;
      updateShown();
    }
  };
  listener_->onEnded = [this](Touch& t) {
    // The press is cleared before the click runs, so the handler sees an unhighlighted button. The
    // lift point is tested afresh, since it may differ from the last move.
    pressed_ = false;
    updateShown();
    if (!enabled_ || !hit(t.getLocation()) || !click_) return;
    // The handler may remove this button or replace the scene: keep both alive through it.
    Ptr<Node> keep = self();
    // Run a copy, because the handler may call addClickEventListener and so replace click_ while
    // it is executing.
    Callback cb = click_;
    cb(this);
  };
  listener_->onCancelled = [this](Touch&) {
    pressed_ = false;
    updateShown();
  };
  addTouchListener(listener_);
  return true;
}

// Can be called again to change the pictures: the old sprites leave the tree first, while the
// title stays. An empty name or a failed load leaves that pointer null and still returns true.
bool Button::initWithImages(const std::string& normal, const std::string& pressed,
                            const std::string& disabled) {
  for (Ptr<Sprite>* s : {&normal_, &pressedImg_, &disabledImg_}) {
    if (*s) removeChild(s->get());
    s->reset();
  }
  auto make = [this](const std::string& file) -> Ptr<Sprite> {
    if (file.empty()) return nullptr;
    auto s = Sprite::create(file);
    if (s) {
      s->setColor(color_);
      addChild(s, 0);
    }
    return s;
  };
  normal_ = make(normal);
  pressedImg_ = make(pressed);
  disabledImg_ = make(disabled);
  // The normal picture alone sets the size, and with it the touch area. With a 200 x 80 picture,
  // the other pictures and the title are all centred at (100, 40).
  Size size = normal_ ? normal_->getContentSize() : Size();
  setContentSize(size);
  for (Node* n : {static_cast<Node*>(normal_.get()), static_cast<Node*>(pressedImg_.get()),
                  static_cast<Node*>(disabledImg_.get()), static_cast<Node*>(title_.get())})
    if (n) n->setPosition(Vec2(size.width / 2, size.height / 2));
  updateShown();
  return true;
}

void Button::setTitleText(const std::string& t) { title_->setString(t); }

std::string Button::getTitleText() const { return title_->getString(); }

void Button::setTitleFontSize(float s) { title_->setFontSize(s); }

void Button::setTitleFontName(const std::string& n) { title_->setFontName(n); }

void Button::setTitleColor(Color3B c) { title_->setTextColor(Color4B{c.r, c.g, c.b, 255}); }

void Button::setColor(Color3B c) {
  Node::setColor(c);
  for (Sprite* s : {normal_.get(), pressedImg_.get(), disabledImg_.get()})
    if (s) s->setColor(c);
}

// A fading button fades as a whole: pictures and title.
void Button::setOpacity(uint8_t o) {
  Node::setOpacity(o);
  for (Sprite* s : {normal_.get(), pressedImg_.get(), disabledImg_.get()})
    if (s) s->setOpacity(o);
  if (title_) title_->setOpacity(o);
}

void Button::setEnabled(bool e) {
  enabled_ = e;
  // Drops a press in progress. If the finger lifts while the button is still disabled, onEnded
  // fires no click.
  if (!e) pressed_ = false;
  updateShown();
}

void Button::setSwallowTouches(bool s) { listener_->setSwallowTouches(s); }

std::string Button::describe() const { return title_ ? title_->getString() : std::string(); }

// Shows at most one picture. A state without its own picture falls back to the normal one, so the
// pressed and disabled images can be left out.
void Button::updateShown() {
  Sprite* shown = normal_.get();
  if (!enabled_ && disabledImg_)
    shown = disabledImg_.get();
  else if (enabled_ && pressed_ && pressedImg_)
    shown = pressedImg_.get();
  for (Sprite* s : {normal_.get(), pressedImg_.get(), disabledImg_.get()})
    if (s) s->setVisible(s == shown);
}

// Tests the content rectangle in the button's own space, so transparent parts of the picture count
// as hits too.
bool Button::hit(Vec2 world) const {
  Vec2 p = convertToNodeSpace(world);
  return Rect(0, 0, contentSize_.width, contentSize_.height).contains(p);
}

}  // namespace eng
