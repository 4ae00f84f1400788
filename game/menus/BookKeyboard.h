// The book's search keyboard: 26 letter keys in the crossword keyboard's rows, a delete key and a
// done key, on a tray across the bottom of the screen. It only reports which key was pressed.
#pragma once
#include <functional>

#include "engine/core/Menu.h"
#include "engine/core/Node.h"

class BookKeyboard : public eng::Node {
 public:
  static constexpr float kHeight = 300;  // the tray, from the bottom of the screen
  static constexpr int kDeleteTag = 100;
  static constexpr int kDoneTag = 101;
  // A letter key's tag is its letter ('A' .. 'Z').

  // `onKey` gets 'A'..'Z', '\b' for delete and '\n' for done.
  explicit BookKeyboard(std::function<void(char)> onKey) : m_onKey(std::move(onKey)) {}
  bool init() override;
  eng::Menu* keys() const { return m_menu.get(); }

 private:
  std::function<void(char)> m_onKey;
  eng::Ptr<eng::Menu> m_menu;
};
