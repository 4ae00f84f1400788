// DesktopWindow: the window's state through the progress store.
#include "app/DesktopWindow.h"

#include <iostream>

#include "engine/core/Director.h"
#include "engine/sdl/SdlWindow.h"
#include "engine/services/FileSystem.h"
#include "shell/Progress.h"

namespace app {

void DesktopWindow::restore() {
  const Progress::WindowPlace p = Progress::windowPlace();
  // Without a window this stored flag is the whole state, for the toggle to flip and remember() to
  // write back.
  fullscreen_ = p.fullscreen;
  if (!window_) return;
  if (auto icon = files_.readAsset(kWindowIcon))
    window_->setIcon(*icon);
  else
    std::cerr << "window: no icon " << kWindowIcon << " in the asset tree\n";
  window_->place({p.x, p.y, p.w, p.h}, p.fullscreen);
  // Read back from the window, so the flag follows what it reports rather than what was asked.
  fullscreen_ = window_->fullscreen();
}

void DesktopWindow::takeKeys(eng::Director& d) {
  // The hook holds this object's address, so the object must outlive the last key the director
  // passes to it.
  d.keyHook = [this](eng::KeyCode k) {
    if (k != eng::KeyCode::F11) return false;
    toggleFullscreen();
    return true;
  };
}

void DesktopWindow::toggleFullscreen() {
  if (window_) {
    window_->setFullscreen(!window_->fullscreen());
    fullscreen_ = window_->fullscreen();
  } else {
    fullscreen_ = !fullscreen_;
  }
  remember();
}

void DesktopWindow::remember() {
  Progress::WindowPlace p;
  if (window_) {
    // The windowed rectangle is stored even in fullscreen, beside the flag, so both can be
    // restored.
    const eng::ScreenRect r = window_->windowedRect();
    p = {r.x, r.y, r.w, r.h, window_->fullscreen()};
  } else {
    // Headless: the place stays as the last window left it.
    p = Progress::windowPlace();
    p.fullscreen = fullscreen_;
  }
  Progress::saveWindowPlace(p);
}

}  // namespace app
