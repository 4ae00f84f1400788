// Sound effects and background music, both silent while the sound switch is off.
#include "engine/core/Director.h"
#include "engine/services/Audio.h"
#include "shell/Helpers.h"

void g_playSound(const std::string& file) {
  if (!g_bBGMusic || !eng::hasDirector()) return;
  eng::director().audio().playEffect(file, 1.0f, 0.0f, 1.0f);
}

void g_playBgMusic(const std::string& file, bool loop) {
  if (!g_bBGMusic || !eng::hasDirector()) return;
  eng::director().audio().playMusic(file, loop);
}
