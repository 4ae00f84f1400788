// WebLoop: fixed-step ticks on the page's animation frames, and the page's visibility.
#include "engine/web/WebLoop.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>

#include "engine/core/Director.h"

namespace eng {

namespace {
constexpr int kMaxCatchUpTicks = 4;  // after a stall, skip time rather than race to catch up
WebLoop* g_running = nullptr;        // the page has one loop
}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void pelnor_web_pagehide() {
  if (g_running) g_running->pageHidden();
}

void WebLoop::setLifecycleCallbacks(std::function<void()> background,
                                    std::function<void()> foreground) {
  onBackground_ = std::move(background);
  onForeground_ = std::move(foreground);
}

void WebLoop::start() {
  g_running = this;
  emscripten_set_visibilitychange_callback(
      this, false, [](int, const EmscriptenVisibilityChangeEvent* e, void* self) -> EM_BOOL {
        static_cast<WebLoop*>(self)->setHidden(e->hidden);
        return false;
      });
  // pagehide comes when the tab closes or the page is left, sometimes without a visibility
  // change before it: save then too.
  EM_ASM({
    window.addEventListener(
        'pagehide', function() { Module['_pelnor_web_pagehide'](); });
  });
  // 0: the browser's animation frames pace the loop (the display's rate, paused when hidden).
  emscripten_set_main_loop_arg(&WebLoop::frame, this, 0, false);
}

void WebLoop::pageHidden() { setHidden(true); }

void WebLoop::setHidden(bool hidden) {
  if (hidden == hidden_) return;
  hidden_ = hidden;
  if (hidden) {
    if (onBackground_) onBackground_();
  } else {
    last_ = 0;  // no burst of catch-up ticks for the time spent hidden
    owed_ = 0;
    if (onForeground_) onForeground_();
  }
}

void WebLoop::frame(void* self) { static_cast<WebLoop*>(self)->step(); }

void WebLoop::step() {
  const double begin = emscripten_get_now();
  window_.pollEvents(director_);
  const double interval =
      director_.getAnimationInterval() > 0 ? director_.getAnimationInterval() : 1.0 / 60;
  if (last_ > 0) owed_ += (begin - last_) / 1000;
  last_ = begin;
  // A display at 60 Hz gives frames a hair apart from the interval either way; a frame that
  // comes a little early still ticks once, so no frame is skipped nor two ticks crowd one.
  owed_ = std::min(owed_, interval * kMaxCatchUpTicks);
  bool ticked = false;
  if (stats_.frames == 0) owed_ = std::max(owed_, interval);
  while (owed_ >= interval * 0.75) {
    director_.tick(interval);
    owed_ -= interval;
    ticked = true;
  }
  if (!ticked) return;
  window_.present(director_);
  const double end = emscripten_get_now();
  if (stats_.frames == 0) stats_.firstFrameAt = end;
  ++stats_.frames;
  stats_.lastMs = end - begin;
  stats_.totalMs += stats_.lastMs;
  stats_.worstMs = std::max(stats_.worstMs, stats_.lastMs);
}

}  // namespace eng
