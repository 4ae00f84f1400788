// SettingsLayer: a modal panel; every change is stored at once and heard (or seen) at once.
#include "menus/SettingsLayer.h"

#include "engine/core/Sprite.h"
#include "shell/DialogKeys.h"
#include "shell/Helpers.h"
#include "shell/Progress.h"

using namespace eng;

namespace {
// Builds the sound and language panel and keeps it in step with the stored settings. makeRow()
// lays out one switch and volume bar for music and one for effects, and refresh() is the single
// place that paints the controls from the current values. A sound change copies g_soundSettings,
// alters the copy and hands it to store(), which saves, applies and repaints in that order. The
// language choice is saved through Progress and repainted the same way.
constexpr float kPanelW = 640;
constexpr Color4B kInk{74, 47, 26, 255};
constexpr Color4B kLit{210, 155, 47, 255};
constexpr Color4B kUnlit{200, 190, 170, 255};
// The bar's segments between the two volume buttons.
constexpr float kBarX = 372, kSegmentW = 14, kSegmentGap = 2, kSegmentH = 30;

// Takes a dictionary key, not the visible words, so every label made here follows the dictionary.
Ptr<Label> text(const std::string& key, float size, Color4B colour) {
  auto l = Label::create(g_getDicString(key), "Arial", size, {}, HAlign::Center);
  l->setTextColor(colour);
  return l;
}
}  // namespace

bool SettingsLayer::init() {
  if (!initModal({0, 0, 0, 140})) return false;

  auto panel = Sprite::create("settings_bg.png");
  panel->setPosition(360, 640);
  addChild(panel);
  m_menu = Menu::create();
  // At the panel's origin the menu shares its coordinates, so buttons and labels in a row can use
  // the same y.
  m_menu->setPosition(0, 0);

  auto title = text("settings_title", 44, {200, 65, 44, 255});
  title->setPosition(kPanelW / 2, 690);
  panel->addChild(title);

  m_music = makeRow(panel.get(), m_menu.get(), "settings_music", 580, true);
  m_effects = makeRow(panel.get(), m_menu.get(), "settings_effects", 460, false);

  auto writing = text("settings_language", 34, kInk);
  writing->setPosition(90, 340);
  panel->addChild(writing);
  auto choice = MenuItemImage::create("settings_choice.png", "settings_choice2.png",
                                      [this](Node* s) { cycleLanguage(s); });
  choice->setPosition(400, 340);
  m_menu->addChild(choice, 0, kLanguageTag);
  // Only a starting text: refresh() at the end of init() puts in the stored choice.
  m_language = text("settings_lang_auto", 28, kInk);
  m_language->setPosition(400, 340);
  // Drawn at order 2, over the menu at order 1, because the choice button in that menu lies at the
  // same position.
  panel->addChild(m_language, 2);
  auto note = text("settings_lang_note", 22, {120, 100, 80, 255});
  note->setPosition(kPanelW / 2, 285);
  panel->addChild(note);

  m_masterNote = text("settings_master_off", 22, {178, 53, 34, 255});
  m_masterNote->setPosition(kPanelW / 2, 215);
  panel->addChild(m_masterNote);

  auto done = MenuItemImage::create("settings_close.png", "settings_close2.png",
                                    [this](Node* s) { close(s); });
  done->setPosition(kPanelW / 2, 110);
  m_menu->addChild(done, 0, kCloseTag);

  panel->addChild(m_menu, 1);
  setModalMenu(m_menu);
  DialogKeys::attach(this, done.get(), done.get());
  // Needs both rows, the language label and the master note to exist, so it comes after all of
  // them are made.
  refresh();
  return true;
}

SettingsLayer::Row SettingsLayer::makeRow(Node* panel, Menu* menu, const char* textKey, float y,
                                          bool music) {
  Row row;
  auto name = text(textKey, 34, kInk);
  name->setPosition(90, y);
  panel->addChild(name);
  // The callbacks capture music by value, as they run long after makeRow() has returned.
  row.toggle = MenuItemImage::create("switch_on.png", "switch_on2.png", [this, music](Node* s) {
    music ? toggleMusic(s) : toggleEffects(s);
  });
  row.toggle->setPosition(210, y);
  menu->addChild(row.toggle, 0, music ? kMusicSwitchTag : kEffectsSwitchTag);
  auto down = MenuItemImage::create("vol_down.png", "vol_down2.png",
                                    [this, music](Node*) { changeVolume(music, -kVolumeStep); });
  down->setPosition(320, y);
  menu->addChild(down, 0, music ? kMusicDownTag : kEffectsDownTag);
  for (int i = 0; i < kVolumeSegments; ++i) {
    // Each a little taller than the last, as volume bars go.
    const float h = kSegmentH * (0.45f + 0.55f * static_cast<float>(i + 1) / kVolumeSegments);
    auto seg = LayerColor::create(kUnlit, kSegmentW, h);
    seg->setPosition(kBarX + i * (kSegmentW + kSegmentGap), y - kSegmentH / 2);
    panel->addChild(seg);
    row.segments[static_cast<size_t>(i)] = seg;
  }
  auto up = MenuItemImage::create("vol_up.png", "vol_up2.png",
                                  [this, music](Node*) { changeVolume(music, kVolumeStep); });
  // Placed from the end of the bar, so it moves along when the number of segments changes. Each
  // segment takes 16 units, its width plus the gap.
  up->setPosition(kBarX + kVolumeSegments * (kSegmentW + kSegmentGap) + 36, y);
  menu->addChild(up, 0, music ? kMusicUpTag : kEffectsUpTag);
  return row;
}

MenuItem* SettingsLayer::control(int tag) const {
  // Gives null before init() has made the menu, for an unknown tag, and for a child that is not a
  // menu item.
  return m_menu ? dynamic_cast<MenuItem*>(m_menu->getChildByTag(tag)) : nullptr;
}

int SettingsLayer::litSegments(bool music) const {
  const int volume = music ? g_soundSettings.musicVolume : g_soundSettings.effectsVolume;
  // Adding 50 rounds to the nearest segment instead of down. If there were 10 segments, volume 44
  // would light 4 and 45 would light 5, while 4 would light none.
  return (volume * kVolumeSegments + 50) / 100;
}

void SettingsLayer::refresh() {
  auto show = [this](Row& row, bool on, bool music) {
    row.toggle->setNormalImageFile(on ? "switch_on.png" : "switch_off.png");
    row.toggle->setSelectedImageFile(on ? "switch_on2.png" : "switch_off2.png");
    const int lit = litSegments(music);
    for (int i = 0; i < kVolumeSegments; ++i) {
      const bool l = i < lit;
      // A switched-off row loses the lit colour but keeps the stronger opacity on its lit
      // segments, so the stored volume can still be read.
      const Color4B c = l && on ? kLit : kUnlit;
      row.segments[static_cast<size_t>(i)]->setColor({c.r, c.g, c.b});
      row.segments[static_cast<size_t>(i)]->setOpacity(l ? 255 : 150);
    }
  };
  show(m_music, g_soundSettings.musicOn, true);
  show(m_effects, g_soundSettings.effectsOn, false);
  const std::string lang = Progress::languageChoice();
  // Any stored value other than CN or TW, the empty one included, is shown as automatic.
  m_language->setString(g_getDicString(lang == "CN"   ? "settings_lang_cn"
                                       : lang == "TW" ? "settings_lang_tw"
                                                      : "settings_lang_auto"));
  // The note appears while g_bBGMusic is off, whatever the two switches here say.
  m_masterNote->setVisible(!g_bBGMusic);
}

void SettingsLayer::store(const SoundSettings& s) {
  Progress::setSoundSettings(s);
  g_applySoundSettings();
  // Comes last because it paints from g_soundSettings and not from the argument.
  refresh();
}

void SettingsLayer::toggleMusic(Node*) {
  SoundSettings s = g_soundSettings;
  s.musicOn = !s.musicOn;
  store(s);
  // Played after store(), so the click is heard under the new settings.
  g_playSound("click.mp3");
}

void SettingsLayer::toggleEffects(Node*) {
  SoundSettings s = g_soundSettings;
  s.effectsOn = !s.effectsOn;
  store(s);
  // Heard only when they come on: the click tells the player they did.
  g_playSound("click.mp3");
}

void SettingsLayer::changeVolume(bool music, int delta) {
  SoundSettings s = g_soundSettings;
  // Refers into the local copy, so the shared settings stay untouched until store() runs.
  int& v = music ? s.musicVolume : s.effectsVolume;
  // A step past either end stops there: a volume of 95 raised by 10 becomes 100, not 105.
  v = std::clamp(v + delta, 0, 100);
  store(s);
  // The effects' new loudness, heard at once.
  g_playSound("click.mp3");
}

void SettingsLayer::cycleLanguage(Node*) {
  const std::string now = Progress::languageChoice();
  // Steps from automatic (empty) to CN, then TW, then back to automatic; any other stored value
  // also returns to automatic.
  Progress::setLanguageChoice(now.empty() ? "CN" : now == "CN" ? "TW" : "");
  g_playSound("click.mp3");
  refresh();
}

void SettingsLayer::close(Node*) {
  g_playSound("click.mp3");
  // Stays the last statement, since leaving the parent may release this layer.
  removeFromParent(true);
}
