// The sound settings beneath the start menu's 音乐 switch, which stays the master (g_bBGMusic,
// stored under "AUDIO"): music and effects each switched on or off with a volume of their own,
// and the music the current screen asked for, so that music switched back on starts at once.
#pragma once

struct SoundSettings {
  bool musicOn = true;
  bool effectsOn = true;
  int musicVolume = 100;  // 0 to 100
  int effectsVolume = 100;
  bool operator==(const SoundSettings&) const = default;
};

inline constexpr int kVolumeStep = 10;

// Filled from the store at start-up (Progress::soundSettings), changed through
// Progress::setSoundSettings.
extern SoundSettings g_soundSettings;

// The master and the music (or effects) switch are both on.
bool g_musicAudible();
bool g_effectsAudible();

// Hands the volumes to the audio service and makes the music follow the switches: paused while
// it may not be heard; when it may, resumed, or started if the current screen asked for it while
// it was silent.
void g_applySoundSettings();
