// Stand-in TZ crossword play layer until the real one lands (then this file goes): shows the record
// it got, a button that finishes the crossword and a back button to the start scene.
#pragma once
#include "engine/core/Layer.h"
#include "shell/PassPara.h"

namespace placeholder {

class TZ_GameLayer : public eng::Layer {
 public:
  explicit TZ_GameLayer(TZ_PassPara& para) : m_para(para) {}
  bool init() override;
  const TZ_PassPara& para() const { return m_para; }

 private:
  TZ_PassPara m_para;
};

}  // namespace placeholder
