// The browser's frame loop: the page's animation frames drive the director through an SdlWindow
// (WebGL by default, the composed software frame as the fallback), and the page being hidden or
// shown is the app going to the background and coming back.
#pragma once
#include <functional>

#include "engine/sdl/SdlWindow.h"

namespace eng {

class Director;

class WebLoop {
 public:
  struct Stats {
    int frames = 0;           // frames drawn
    double lastMs = 0;        // main-thread time of the last frame: events, ticks and drawing
    double totalMs = 0;       // summed over all frames
    double worstMs = 0;       // the longest frame
    double firstFrameAt = 0;  // page time (ms since navigation) the first frame was drawn
  };

  WebLoop(SdlWindow& window, Director& director) : window_(window), director_(director) {}

  // Hidden: the app goes to the background (it saves what is in progress); shown again: back.
  void setLifecycleCallbacks(std::function<void()> background, std::function<void()> foreground);

  // Hands the loop to the browser and returns; the program's state must outlive the page.
  void start();

  // The page is being left or closed: the same as hidden.
  void pageHidden();

  const Stats& stats() const { return stats_; }
  void resetStats() { stats_ = {}; }

 private:
  static void frame(void* self);
  void step();
  void setHidden(bool hidden);

  SdlWindow& window_;
  Director& director_;
  std::function<void()> onBackground_, onForeground_;
  bool hidden_ = false;
  double last_ = 0;  // page time of the previous step, ms; 0 before the first
  double owed_ = 0;  // real time not yet stepped, seconds
  Stats stats_;
};

}  // namespace eng
