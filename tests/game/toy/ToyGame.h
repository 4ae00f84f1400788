// A fourth game made only of a row and a play layer, as docs/GAMES.md says a game is added: the
// table, the menus, the loading scene and the progress must take it without knowing it.
#pragma once
#include "engine/core/Layer.h"
#include "shell/Games.h"
#include "shell/PassPara.h"

namespace toy {

constexpr int kType = 4;

// Shows nothing but a word; remembers the level it was built for.
class PlayLayer : public eng::Layer {
 public:
  explicit PlayLayer(PassPara& para) : m_para(para) {}
  bool init() override;
  const PassPara& para() const { return m_para; }

 private:
  PassPara m_para;
};

// Its progress lives here, not in g_userData: levels 1 .. openLevels of chapter 1 are open.
struct State {
  int openLevels = 2;
  int saves = 0;  // calls of its save-in-progress hook
};
State& state();

const GameInfo& game();

}  // namespace toy
