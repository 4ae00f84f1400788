// Stand-in XXL idiom match play layer until the real one lands (then this file goes): shows the
// record it got and a back button to the start scene.
#pragma once
#include "engine/core/Layer.h"
#include "shell/PassPara.h"

class XXL_GameLayer : public eng::Layer {
 public:
  explicit XXL_GameLayer(PassPara& para) : m_para(para) {}
  ~XXL_GameLayer() override;
  bool init() override;
  const PassPara& para() const { return m_para; }

 private:
  PassPara m_para;
};
