// The start menu: animated title, the three game buttons, rating, music switch, agreement and
// settings buttons.
#pragma once
#include "engine/core/Layer.h"
#include "engine/core/Menu.h"

class StartLayer : public eng::Layer {
 public:
  static eng::Ptr<StartLayer> create();
  bool init() override;
  void onEnter() override;

  void StartXXLGame(eng::Node* sender);
  void StartPPLGame(eng::Node* sender);
  void StartTZGame(eng::Node* sender);
  void marketClick(eng::Node* sender);
  void ChangeBgMusicState(eng::Node* sender);
  void agreementClick(eng::Node* sender);
  void bookClick(eng::Node* sender);  // opens the book (藏书)
  // The gear button: the settings panel (sound, the edition's writing).
  void settingsClick(eng::Node* sender);
  void updateBgMusicState();
  void repeatQiuMv();
  void addBombParticle();

  static constexpr int kTitleTag = 129;
  static constexpr int kDialogTag = 123456;
  static constexpr int kSettingsTag = 123458;

 private:
  // What every game button does: the click, then that game's chapter select.
  static void openGame(int type);
  void burstAt(eng::Vec2 p);
  eng::Ptr<eng::MenuItemImage> m_musicItem;
};
