// The settings panel behind the start menu's gear button: music and effects each switched on or
// off with a volume, and the edition's writing (Simplified, Traditional or the system's). The
// start menu's 音乐 button stays the master over both sounds.
#pragma once
#include <array>

#include "engine/core/Label.h"
#include "engine/core/Layer.h"
#include "engine/core/Menu.h"
#include "engine/core/ModalLayer.h"
#include "shell/SoundSettings.h"

class SettingsLayer : public eng::ModalLayer {
 public:
  static constexpr int kVolumeSegments = 10;
  // Tags of the controls inside the panel, for tests and the gallery.
  static constexpr int kMusicSwitchTag = 1, kMusicDownTag = 2, kMusicUpTag = 3;
  static constexpr int kEffectsSwitchTag = 4, kEffectsDownTag = 5, kEffectsUpTag = 6;
  static constexpr int kLanguageTag = 7, kCloseTag = 8;

  bool init() override;

  void toggleMusic(eng::Node* sender);
  void toggleEffects(eng::Node* sender);
  void changeVolume(bool music, int delta);
  void cycleLanguage(eng::Node* sender);
  void close(eng::Node* sender);

  eng::MenuItem* control(int tag) const;
  // Lit segments of a volume bar.
  int litSegments(bool music) const;

 private:
  struct Row {
    eng::Ptr<eng::MenuItemImage> toggle;
    std::array<eng::Ptr<eng::LayerColor>, kVolumeSegments> segments;
  };
  Row makeRow(eng::Node* panel, eng::Menu* menu, const char* textKey, float y, bool music);
  void refresh();
  void store(const SoundSettings& s);

  eng::Ptr<eng::Menu> m_menu;
  Row m_music, m_effects;
  eng::Ptr<eng::Label> m_language;
  eng::Ptr<eng::Label> m_masterNote;
};
