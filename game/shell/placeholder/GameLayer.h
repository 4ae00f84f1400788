// Stand-in PPL verse puzzle play layer until the real one lands (then this file goes): shows the
// record it got, a button that wins the pass and a back button to the start scene.
#pragma once
#include "engine/core/Layer.h"
#include "shell/PassPara.h"

namespace placeholder {

class GameLayer : public eng::Layer {
 public:
  explicit GameLayer(PassPara& para) : m_para(para) {}
  bool init() override;
  const PassPara& para() const { return m_para; }

 private:
  PassPara m_para;
};

}  // namespace placeholder
