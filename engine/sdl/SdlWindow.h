// The desktop frame loop: a resizable window that keeps the portrait design area (show-all), the
// mouse as the single touch, Escape as the back key, minimise and restore reported.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Types.h"
#include "engine/sdl/FrameChanges.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SdlWindowPlacement.h"

namespace eng {

class Director;

class SdlWindow {
 public:
  struct Options {
    std::string title = "My Game";
    Size design{720, 1280};
    // Window height in screen units, centred; 0: the first window rule (SdlWindowPlacement.h).
    int height = 0;
    bool vsync = true;    // off: frames are paced by SDL_Delay alone
    bool hidden = false;  // shown by place(), once the caller knows where
    // Every frame is stepped, drawn and shown whole, changed or not, as before only changes were
    // drawn (benchmarks compare the two).
    bool redrawAlways = false;
  };

  explicit SdlWindow(const Options& o);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // False when no window could be made (one stderr line said why).
  bool valid() const { return renderer_ != nullptr; }
  // What scenes draw through: the window's renderer, or the composed frame's without a GPU.
  SdlRenderer& renderer() { return *renderer_; }
  // Whether frames are composed in memory and shown with one copy.
  bool composes() const { return composer_ != nullptr; }
  SDL_Window* sdlWindow() const { return window_; }
  // The name SDL gives the renderer that shows the frames ("software", "opengl", ...).
  std::string rendererName() const;
  // The GL_RENDERER of the accelerated renderer SDL offered first (empty when it was not GL).
  const std::string& offeredGlRenderer() const { return offeredGl_; }

  // Minimise and restore; the app maps them to entering the background and coming back.
  void setLifecycleCallbacks(std::function<void()> background, std::function<void()> foreground);
  // Runs after every frame's tick, before it is drawn.
  std::function<void()> afterTick;

  // Frames at the director's animation interval until the window is closed or a quit is asked
  // for: events, one fixed-step tick per interval of real time, one drawing. While nothing steps
  // every frame it sleeps until an event or the next timer, then steps the whole gap at once.
  void run(Director& d);

  // The pieces of run(), for a caller that steps the director itself (a script shown in a
  // window). Handles pending events; false once the window was closed or a quit requested.
  bool pollEvents(Director& d, bool forwardInput = true);
  // Shows the running scene: nothing when it looks as the frame shown last, and where the window
  // is drawn in memory only the parts that changed. False when nothing needed showing.
  bool present(Director& d);
  // The next present draws and shows the whole frame.
  void redrawAll() { redrawAll_ = true; }
  // Output pixels the last present drew (all of them for a whole frame).
  const std::vector<SDL_Rect>& lastDrawn() const { return drawn_; }
  // Presents that showed something, since the window was made.
  unsigned long framesShown() const { return framesShown_; }
  // Sleeps until one interval after the previous call.
  void pace(double interval);

  void requestQuit() { quit_ = true; }
  bool quitRequested() const { return quit_; }
  bool minimized() const { return minimized_; }

  // Window pixels to design points, with the current show-all fit.
  Vec2 toDesign(int windowX, int windowY) const;

  // The usable area of each connected display (the primary first), in screen units.
  std::vector<ScreenRect> usableDisplays() const;
  // Puts the window at `wanted` kept on a connected display (the first window rule when it was
  // never placed), fullscreen or not, and shows it.
  void place(const ScreenRect& wanted, bool fullscreen);
  // Fullscreen on the whole display, the design area letterboxed as in a window.
  void setFullscreen(bool on);
  bool fullscreen() const { return fullscreen_; }
  // Where the window is, or was when it last left the windowed state: what a restart restores.
  // Its place is that of the frame the window manager draws around it.
  ScreenRect windowedRect() const;
  // The window's icon from the bytes of a picture file; false (one stderr line) when it does not
  // decode.
  bool setIcon(const std::string& pictureBytes);

 private:
  void handle(const SDL_Event& e, Director& d, bool forwardInput);
  // Puts the frame's top-left corner (title bar included) at (x, y), as windowedRect() reports.
  void moveFrameTo(int x, int y);
  // The changed design boxes as a few output pixel rectangles of a w x h frame; empty when they
  // cover so much that the whole frame is cheaper.
  std::vector<SDL_Rect> pixelRects(const std::vector<Rect>& boxes, int w, int h) const;
  bool makeComposedFrame();
  void makeFrameTexture();  // frame_ for showing composed_ with the window's renderer
  void showComposedFrame();
  // The frame's parts (its pixels) scaled straight onto the window's surface; false when the
  // surface can't take them.
  bool showComposedParts(const std::vector<SDL_Rect>& parts);
  // Where the whole frame lands on an output of ow x oh pixels.
  SDL_Rect shownFrameRect(int ow, int oh) const;
  // The window's surface when it has the composed frame's size and pixel layout, else null.
  SDL_Surface* surfaceLikeTheFrame() const;

  SDL_Window* window_ = nullptr;
  SDL_Renderer* sdl_ = nullptr;  // the window's own
  // Without a GPU a frame is drawn at the design size into memory, as shots are, and shown with
  // one scaled copy: SDL's software renderer fills quads several times slower than it blits.
  SDL_Surface* composed_ = nullptr;
  SDL_Renderer* composer_ = nullptr;
  SDL_Texture* frame_ = nullptr;
  std::unique_ptr<SdlRenderer> renderer_;
  Size design_;
  std::function<void()> onBackground_, onForeground_;
  bool quit_ = false;
  bool minimized_ = false;
  bool touching_ = false;  // the left button went down inside the design area
  bool videoInit_ = false;
  std::string offeredGl_;
  bool fullscreen_ = false;
  ScreenRect windowed_;     // the last windowed place and size
  uint64_t nextFrame_ = 0;  // performance-counter time the next paced frame is due
  bool redrawAlways_ = false;
  bool redrawAll_ = true;  // the window's pixels are not the last frame's (first, resized, exposed)
  bool eventsSeen_ = false;  // pollEvents handled input or a window event since the last present
  FrameRecorder recorder_;
  std::vector<FrameRecorder::Drawing> shown_;  // the drawings on screen
  const void* shownPixels_ = nullptr;          // where they were drawn
  std::vector<SDL_Rect> drawn_;
  unsigned long framesShown_ = 0;
};

}  // namespace eng
