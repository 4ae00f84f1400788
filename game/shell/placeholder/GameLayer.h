// Stand-in PPL verse puzzle play layer until the real one lands (then this file goes): shows the
// record it got and a back button to the start scene.
#pragma once
#include "engine/core/Layer.h"
#include "shell/PassPara.h"

class GameLayer : public eng::Layer {
 public:
  explicit GameLayer(PassPara& para) : m_para(para) {}
  ~GameLayer() override;
  bool init() override;
  const PassPara& para() const { return m_para; }

 private:
  PassPara m_para;
};
