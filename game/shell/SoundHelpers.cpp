// Sound effects and background music under the master switch and the sound settings.
#include <string>

#include "engine/core/Director.h"
#include "engine/services/Audio.h"
#include "shell/Helpers.h"
#include "shell/SoundSettings.h"

SoundSettings g_soundSettings;

namespace {
// The music the current screen asked for while it could not be heard: started once it can.
struct SilencedMusic {
  bool wanted = false;
  std::string file;
  bool loop = false;
} s_silenced;
}  // namespace

bool g_musicAudible() { return g_bBGMusic && g_soundSettings.musicOn; }
bool g_effectsAudible() { return g_bBGMusic && g_soundSettings.effectsOn; }

void g_playSound(const std::string& file) {
  if (!g_effectsAudible() || !eng::hasDirector()) return;
  eng::director().audio().playEffect(file, 1.0f, 0.0f, 1.0f);
}

void g_playBgMusic(const std::string& file, bool loop) {
  if (!eng::hasDirector()) return;
  s_silenced = {!g_musicAudible(), file, loop};
  if (!g_musicAudible()) return;
  eng::director().audio().playMusic(file, loop);
}

void g_applySoundSettings() {
  if (!eng::hasDirector()) return;
  eng::Audio& audio = eng::director().audio();
  audio.setMusicVolume(static_cast<float>(g_soundSettings.musicVolume) / 100);
  audio.setEffectsVolume(static_cast<float>(g_soundSettings.effectsVolume) / 100);
  if (!g_musicAudible()) {
    audio.pauseMusic();
    return;
  }
  audio.resumeMusic();
  if (s_silenced.wanted && !audio.isMusicPlaying()) {
    s_silenced.wanted = false;
    audio.playMusic(s_silenced.file, s_silenced.loop);
  }
}
