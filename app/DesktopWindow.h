// The desktop window of the game: its title and icon, where it opens, and the fullscreen toggle
// (F11, Alt+Enter). Place, size and fullscreen are kept in the settings store: read when the game
// starts, written when it ends and at each toggle.
#pragma once

namespace eng {
class Director;
class FileSystem;
class SdlWindow;
}  // namespace eng

namespace app {

inline constexpr const char* kWindowTitle = "字里行间";
// The same name in the Traditional edition.
inline constexpr const char* kWindowTitleTraditional = "字裡行間";
// The package's icon, drawn into the asset tree (assets/art.cmake).
inline constexpr const char* kWindowIcon = "window_icon.png";

class DesktopWindow {
 public:
  // `window` null: a headless run, where the toggle only changes what the next window does.
  DesktopWindow(eng::SdlWindow* window, eng::FileSystem& files) : window_(window), files_(files) {}

  // Gives the window its icon and its remembered place and shows it; the director whose store
  // holds the place must be current.
  void restore();
  // F11 and Alt+Enter (KeyCode::F11) toggle fullscreen, before any screen hears them.
  void takeKeys(eng::Director& d);
  void toggleFullscreen();
  bool fullscreen() const { return fullscreen_; }
  // Stores where the window is now.
  void remember();

 private:
  eng::SdlWindow* window_;
  eng::FileSystem& files_;
  bool fullscreen_ = false;
};

}  // namespace app
