// DialogKeys: a swallowing key listener on the dialog and a focus frame drawn above its buttons.
#include "shell/DialogKeys.h"

#include <algorithm>

#include "shell/KeyFocus.h"

using namespace eng;

namespace {
constexpr int kFrameZ = 10000;  // above every picture of a dialog

std::weak_ptr<Node> weakOf(MenuItem* item) {
  if (!item) return {};
  return item->self();
}

bool usable(const MenuItem* item) {
  return item && item->isEnabled() && item->isShownWithAncestors();
}
}  // namespace

void DialogKeys::attach(ModalLayer* dialog, MenuItem* main, MenuItem* back,
                        std::vector<MenuItem*> buttons) {
  if (!dialog) return;
  auto keys = std::shared_ptr<DialogKeys>(new DialogKeys(dialog, main, back, std::move(buttons)));
  auto listener = KeyListener::create();
  listener->swallowKeys = true;
  std::weak_ptr<KeyListener> weak = listener;
  // Asked again at every key: a key the dialog leaves goes on to the screen beneath.
  listener->onKeyReleased = [keys, weak](KeyCode k) {
    const bool took = keys->keyReleased(k);
    if (auto l = weak.lock()) l->swallowKeys = took;
  };
  dialog->addKeyListener(listener);
}

DialogKeys::DialogKeys(ModalLayer* dialog, MenuItem* main, MenuItem* back,
                       std::vector<MenuItem*> buttons)
    : dialog_(dialog), main_(weakOf(main)), back_(weakOf(back)), focus_(weakOf(main)) {
  for (MenuItem* b : buttons) buttons_.push_back(weakOf(b));
  auto frame = KeyFocus::create();
  frame_ = frame.get();
  dialog->addChild(frame, kFrameZ);
}

std::vector<MenuItem*> DialogKeys::candidates() const {
  std::vector<MenuItem*> out;
  if (!buttons_.empty()) {
    for (const auto& b : buttons_)
      if (auto n = b.lock(); n && usable(static_cast<MenuItem*>(n.get())))
        out.push_back(static_cast<MenuItem*>(n.get()));
    return out;
  }
  if (Menu* menu = dialog_->modalMenu())
    for (const auto& child : menu->getChildren())
      if (auto* item = dynamic_cast<MenuItem*>(child.get()); usable(item)) out.push_back(item);
  return out;
}

MenuItem* DialogKeys::focused() const {
  auto n = focus_.lock();
  auto* item = static_cast<MenuItem*>(n.get());
  return usable(item) ? item : nullptr;
}

bool DialogKeys::keyReleased(KeyCode k) {
  // Whatever a button does may close the dialog, and this with it.
  Ptr<Node> keepDialog = dialog_->self();
  // Keys obey the touch rule: nothing is pressed while the dialog arrives or leaves. The back
  // key is then the screen's own, as it was before the dialog came.
  if (!dialog_->acceptsInput()) return k != KeyCode::Back;
  switch (k) {
    case KeyCode::Back:
      if (auto b = back_.lock()) {
        static_cast<MenuItem*>(b.get())->activate();
        return true;
      }
      return false;
    case KeyCode::Enter:
    case KeyCode::Space:
      if (MenuItem* item = focused()) {
        Ptr<Node> keep = item->self();
        item->activate();
      }
      return true;
    case KeyCode::Tab: {
      std::vector<MenuItem*> all = candidates();
      if (all.empty()) return true;
      MenuItem* now = focused();
      auto at = std::find(all.begin(), all.end(), now);
      MenuItem* next = all.front();
      // The first Tab shows where the focus is; each one after moves it on.
      if (at != all.end()) next = !frame_->shown() ? now : at + 1 != all.end() ? *(at + 1) : next;
      focus_ = next->self();
      frame_->frame(next);
      return true;
    }
    default:
      return true;
  }
}
