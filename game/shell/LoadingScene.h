// The scene between a level choice and its play layer: shows the logo, and on its first frame
// builds the play layer of the chosen game in a new scene and replaces itself with it.
// The layer comes from the factory in the game's row of the games table (shell/Games.h).
#pragma once
#include <string>
#include <vector>

#include "engine/core/Layer.h"
#include "shell/PassPara.h"

class LoadingScene : public eng::Scene {
 public:
  // Never null; the set-up result is not examined.
  static eng::Ptr<LoadingScene> sceneWithTargetPara(PassPara& para);
  bool initWithTargetScenePara(PassPara& para);
  // What it shows.
  static std::vector<std::string> pictures() { return {"myLogo.png"}; }
  void update(float dt) override;
  const PassPara& targetPara() const { return m_para; }

 private:
  PassPara m_para;
};
