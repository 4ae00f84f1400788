// SdlWindow: window and renderer set-up, event translation and frame pacing.
#include "engine/sdl/SdlWindow.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/core/Director.h"
#include "engine/sdl/Stretch.h"
#include "engine/sdl/WindowPath.h"

namespace eng {

namespace {
constexpr int kMaxCatchUpTicks = 4;  // after a stall, skip time rather than race to catch up
// Motion that never ends, with nothing else moving, is shown this often: a title bobbing or a
// star spinning reads as smooth, and an idle screen costs half the frames.
constexpr double kEndlessFrame = 1.0 / 30;

Uint32 rendererFlags(SDL_Renderer* r) {
  SDL_RendererInfo info;
  return SDL_GetRendererInfo(r, &info) == 0 ? info.flags : 0;
}

// The renderer's context is current right after it is made, so its GL can be asked its name.
std::string glRendererOf(SDL_Renderer* r) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(r, &info) != 0 || !info.name || std::strncmp(info.name, "opengl", 6) != 0)
    return {};
  using GetString = const unsigned char* (*)(unsigned);
  constexpr unsigned kGlRenderer = 0x1F01;
  auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* name = get ? get(kGlRenderer) : nullptr;
  return name ? reinterpret_cast<const char*>(name) : "";
}

OfferedRenderer offered(SDL_Renderer* r, std::string_view gl) {
  SDL_RendererInfo info;
  const bool known = SDL_GetRendererInfo(r, &info) == 0;
  const char* forced = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  return {known && info.name ? info.name : "", gl, known && (info.flags & SDL_RENDERER_SOFTWARE),
          forced && *forced};
}
}  // namespace

SdlWindow::SdlWindow(const Options& o)
    : design_(o.design), redrawAlways_(o.redrawAlways), recorder_(o.design) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "window: no video device: %s\n", SDL_GetError());
    return;
  }
  videoInit_ = true;
  const std::vector<ScreenRect> displays = usableDisplays();
  ScreenRect r = firstWindowRect(displays.front(), design_);
  if (o.height > 0) {
    r.h = o.height;
    r.w = std::max(1, static_cast<int>(std::lround(r.h * design_.width / design_.height)));
    r.x = displays.front().x + (displays.front().w - r.w) / 2;
    r.y = displays.front().y + (displays.front().h - r.h) / 2;
  }
  windowed_ = r;
  window_ = SDL_CreateWindow(
      o.title.c_str(), r.x, r.y, r.w, r.h,
      SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (o.hidden ? SDL_WINDOW_HIDDEN : 0));
  if (!window_) {
    std::fprintf(stderr, "window: cannot open a window: %s\n", SDL_GetError());
    return;
  }
  SDL_SetWindowMinimumSize(window_, 90, 160);
  Uint32 flags = SDL_RENDERER_ACCELERATED | (o.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
  sdl_ = SDL_CreateRenderer(window_, -1, flags);
  if (sdl_) offeredGl_ = glRendererOf(sdl_);
  if (sdl_ && chooseWindowPath(offered(sdl_, offeredGl_)) == WindowPath::Software &&
      !(rendererFlags(sdl_) & SDL_RENDERER_SOFTWARE)) {
    // The window's plain framebuffer, not a GL texture standing in for it: the surface must be
    // asked for after this hint, and only once (SDL decides it for good at the first request).
    SDL_DestroyRenderer(sdl_);
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    sdl_ = nullptr;
  }
  if (!sdl_) sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!sdl_) {
    std::fprintf(stderr, "window: no renderer: %s\n", SDL_GetError());
    return;
  }
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(sdl_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) &&
      makeComposedFrame())
    return;
  renderer_ = std::make_unique<SdlRenderer>(sdl_, design_);
}

std::string SdlWindow::rendererName() const {
  SDL_RendererInfo info;
  return sdl_ && SDL_GetRendererInfo(sdl_, &info) == 0 && info.name ? info.name : "";
}

bool SdlWindow::makeComposedFrame() {
  const int w = std::max(1, static_cast<int>(std::lround(design_.width)));
  const int h = std::max(1, static_cast<int>(std::lround(design_.height)));
  composed_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (composed_) composer_ = SDL_CreateSoftwareRenderer(composed_);
  if (composer_) makeFrameTexture();
  if (!frame_) {
    // The window's renderer still draws, only slower.
    std::fprintf(stderr, "window: drawing without a composed frame: %s\n", SDL_GetError());
    if (composer_) SDL_DestroyRenderer(composer_);
    if (composed_) SDL_FreeSurface(composed_);
    composer_ = nullptr;
    composed_ = nullptr;
    return false;
  }
  renderer_ = std::make_unique<SdlRenderer>(composer_, design_);
  renderer_->setSoftwareTarget(composed_);
  recorder_.setSnapUpright(true);
  return true;
}

void SdlWindow::makeFrameTexture() {
  // The window's own layout, when it is the frame's with the alpha byte unused, makes the copy
  // onto the window a plain one instead of a conversion (four times faster).
  const Uint32 windowFormat = SDL_GetWindowPixelFormat(window_);
  const Uint32 format =
      windowFormat == SDL_PIXELFORMAT_RGB888 ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888;
  frame_ = SDL_CreateTexture(sdl_, format, SDL_TEXTUREACCESS_STREAMING, composed_->w, composed_->h);
  if (!frame_) return;
  SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
  SDL_SetTextureScaleMode(frame_, SDL_ScaleModeLinear);
}

SDL_Rect SdlWindow::shownFrameRect(int ow, int oh) const {
  const ShowAll fit = ShowAll::fit(design_, ow, oh);
  const Vec2 tl = fit.toPixels({0, design_.height});
  const Vec2 br = fit.toPixels({design_.width, 0});
  SDL_Rect dst{static_cast<int>(std::lround(tl.x)), static_cast<int>(std::lround(tl.y)), 0, 0};
  dst.w = static_cast<int>(std::lround(br.x)) - dst.x;
  dst.h = static_cast<int>(std::lround(br.y)) - dst.y;
  return dst;
}

bool SdlWindow::showComposedParts(const std::vector<SDL_Rect>& parts) {
  SDL_Surface* s = SDL_GetWindowSurface(window_);
  if (!s || !s->pixels || SDL_MUSTLOCK(s) ||
      (s->format->format != SDL_PIXELFORMAT_RGB888 &&
       s->format->format != SDL_PIXELFORMAT_ARGB8888))
    return false;
  const SDL_Rect shown = shownFrameRect(s->w, s->h);
  if (shown.w <= 0 || shown.h <= 0) return false;
  const double kx = double(shown.w) / composed_->w, ky = double(shown.h) / composed_->h;
  std::vector<SDL_Rect> out;
  for (const SDL_Rect& r : parts) {
    // Every window pixel whose sample reaches into the part, one more for the filter's reach.
    SDL_Rect w{static_cast<int>(std::floor(shown.x + r.x * kx)) - 1,
               static_cast<int>(std::floor(shown.y + r.y * ky)) - 1, 0, 0};
    w.w = static_cast<int>(std::ceil(shown.x + (r.x + r.w) * kx)) + 1 - w.x;
    w.h = static_cast<int>(std::ceil(shown.y + (r.y + r.h) * ky)) + 1 - w.y;
    if (!SDL_IntersectRect(&w, &shown, &w)) continue;
    stretchPart(*composed_, *s, shown, w);
    out.push_back(w);
  }
  if (!out.empty()) SDL_UpdateWindowSurfaceRects(window_, out.data(), static_cast<int>(out.size()));
  return true;
}

void SdlWindow::showComposedFrame() {
  if (!frame_) makeFrameTexture();
  if (!frame_) return;
  SDL_UpdateTexture(frame_, nullptr, composed_->pixels, composed_->pitch);
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(sdl_, &ow, &oh);
  const SDL_Rect dst = shownFrameRect(ow, oh);
  // Black borders only where the frame leaves some.
  if (dst.x > 0 || dst.y > 0 || dst.x + dst.w < ow || dst.y + dst.h < oh) {
    SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
    SDL_RenderClear(sdl_);
  }
  SDL_RenderCopy(sdl_, frame_, nullptr, &dst);
  SDL_RenderPresent(sdl_);
}

SdlWindow::~SdlWindow() {
  renderer_.reset();
  if (frame_) SDL_DestroyTexture(frame_);
  if (composer_) SDL_DestroyRenderer(composer_);
  if (composed_) SDL_FreeSurface(composed_);
  if (sdl_) SDL_DestroyRenderer(sdl_);
  if (window_) SDL_DestroyWindow(window_);
  if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

std::vector<ScreenRect> SdlWindow::usableDisplays() const {
  std::vector<ScreenRect> out;
  const int n = SDL_GetNumVideoDisplays();
  for (int i = 0; i < n; ++i) {
    SDL_Rect b{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(i, &b) != 0 || b.w <= 0 || b.h <= 0) continue;
    out.push_back({b.x, b.y, b.w, b.h});
  }
  // A driver that reports no display still gets a window of a common size.
  if (out.empty()) out.push_back({0, 0, 1280, 800});
  return out;
}

void SdlWindow::place(const ScreenRect& wanted, bool fullscreen) {
  if (!window_) return;
  if (fullscreen_) setFullscreen(false);
  const ScreenRect r = keptOnDisplay(wanted, usableDisplays(), design_);
  SDL_SetWindowSize(window_, r.w, r.h);
  moveFrameTo(r.x, r.y);
  windowed_ = r;
  SDL_ShowWindow(window_);
  if (fullscreen) setFullscreen(true);
}

void SdlWindow::setFullscreen(bool on) {
  if (!window_ || on == fullscreen_) return;
  if (on) windowed_ = windowedRect();
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    std::fprintf(stderr, "window: cannot %s fullscreen: %s\n", on ? "enter" : "leave",
                 SDL_GetError());
    return;
  }
  fullscreen_ = on;
  if (!on) {
    // Some window managers forget the windowed size across fullscreen.
    SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
    moveFrameTo(windowed_.x, windowed_.y);
  }
  nextFrame_ = 0;
}

void SdlWindow::moveFrameTo(int x, int y) {
  // A shown window is moved by its client area; a window not yet shown is placed by the window
  // manager, frame and all, where it is asked to be.
  int top = 0, left = 0, bottom = 0, right = 0;
  if ((SDL_GetWindowFlags(window_) & SDL_WINDOW_SHOWN) &&
      SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) == 0) {
    x += left;
    y += top;
  }
  SDL_SetWindowPosition(window_, x, y);
}

ScreenRect SdlWindow::windowedRect() const {
  if (!window_ || fullscreen_) return windowed_;
  ScreenRect r;
  SDL_GetWindowPosition(window_, &r.x, &r.y);
  SDL_GetWindowSize(window_, &r.w, &r.h);
  // SDL reports where the client area is but places the frame: a place kept as reported would
  // creep down by the title bar at every start.
  int top = 0, left = 0, bottom = 0, right = 0;
  if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) == 0) {
    r.x -= left;
    r.y -= top;
  }
  return r;
}

bool SdlWindow::setIcon(const std::string& pictureBytes) {
  if (!window_) return false;
  SDL_RWops* rw = SDL_RWFromConstMem(pictureBytes.data(), static_cast<int>(pictureBytes.size()));
  SDL_Surface* icon = rw ? IMG_Load_RW(rw, 1) : nullptr;
  if (!icon) {
    std::fprintf(stderr, "window: the icon does not decode: %s\n", IMG_GetError());
    return false;
  }
  SDL_SetWindowIcon(window_, icon);
  SDL_FreeSurface(icon);
  return true;
}

void SdlWindow::setLifecycleCallbacks(std::function<void()> background,
                                      std::function<void()> foreground) {
  onBackground_ = std::move(background);
  onForeground_ = std::move(foreground);
}

Vec2 SdlWindow::toDesign(int windowX, int windowY) const {
  int ww = 1, wh = 1, ow = 1, oh = 1;
  SDL_GetWindowSize(window_, &ww, &wh);
  if (sdl_) SDL_GetRendererOutputSize(sdl_, &ow, &oh);
  // On high-density screens the output has more pixels than the window has units.
  float sx = ww > 0 ? static_cast<float>(ow) / static_cast<float>(ww) : 1;
  float sy = wh > 0 ? static_cast<float>(oh) / static_cast<float>(wh) : 1;
  ShowAll fit = ShowAll::fit(design_, ow, oh);
  return fit.toDesign({static_cast<float>(windowX) * sx, static_cast<float>(windowY) * sy});
}

void SdlWindow::handle(const SDL_Event& e, Director& d, bool forwardInput) {
  if (e.type == SDL_WINDOWEVENT &&
      (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
       e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
       e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN))
    redrawAll_ = true;
  eventsSeen_ = true;
  auto clamp = [this](Vec2 p) {
    return Vec2(std::clamp(p.x, 0.f, design_.width), std::clamp(p.y, 0.f, design_.height));
  };
  switch (e.type) {
    case SDL_QUIT:
      quit_ = true;
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
        quit_ = true;
      } else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED && !minimized_) {
        minimized_ = true;
        if (touching_ && forwardInput) d.touchCancelled();
        touching_ = false;
        if (onBackground_) onBackground_();
      } else if ((e.window.event == SDL_WINDOWEVENT_RESTORED ||
                  e.window.event == SDL_WINDOWEVENT_SHOWN) &&
                 minimized_) {
        minimized_ = false;
        nextFrame_ = 0;  // no burst of catch-up frames for the time spent minimised
        if (onForeground_) onForeground_();
      } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && touching_) {
        if (forwardInput) d.touchCancelled();
        touching_ = false;
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.button == SDL_BUTTON_LEFT && !touching_) {
        Vec2 p = toDesign(e.button.x, e.button.y);
        // A press on the black border is not a touch of the game.
        if (p.x < 0 || p.y < 0 || p.x > design_.width || p.y > design_.height) break;
        touching_ = true;
        if (forwardInput) d.touchBegan(p);
      }
      break;
    case SDL_MOUSEMOTION:
      if (touching_ && forwardInput) d.touchMoved(clamp(toDesign(e.motion.x, e.motion.y)));
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.button == SDL_BUTTON_LEFT && touching_) {
        touching_ = false;
        if (forwardInput) d.touchEnded(clamp(toDesign(e.button.x, e.button.y)));
      }
      break;
    case SDL_KEYUP:
      if (!forwardInput) break;
      switch (e.key.keysym.sym) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
          d.keyReleased(KeyCode::Back);
          break;
        case SDLK_BACKSPACE:
          d.keyReleased(KeyCode::Backspace);
          break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
          // Alt+Enter is the other fullscreen toggle, never a press of the focused button.
          d.keyReleased(e.key.keysym.mod & KMOD_ALT ? KeyCode::F11 : KeyCode::Enter);
          break;
        case SDLK_SPACE:
          d.keyReleased(KeyCode::Space);
          break;
        case SDLK_TAB:
          d.keyReleased(KeyCode::Tab);
          break;
        case SDLK_F11:
          d.keyReleased(KeyCode::F11);
          break;
        case SDLK_MENU:
          d.keyReleased(KeyCode::Menu);
          break;
        case SDLK_LEFT:
          d.keyReleased(KeyCode::Left);
          break;
        case SDLK_RIGHT:
          d.keyReleased(KeyCode::Right);
          break;
        case SDLK_UP:
          d.keyReleased(KeyCode::Up);
          break;
        case SDLK_DOWN:
          d.keyReleased(KeyCode::Down);
          break;
        default:
          if (e.key.keysym.sym >= SDLK_a && e.key.keysym.sym <= SDLK_z)
            d.keyReleased(keyOfLetter(static_cast<char>('a' + (e.key.keysym.sym - SDLK_a))));
          break;
      }
      break;
    default:
      break;
  }
}

bool SdlWindow::pollEvents(Director& d, bool forwardInput) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) handle(e, d, forwardInput);
  return !quit_;
}

SDL_Surface* SdlWindow::surfaceLikeTheFrame() const {
  SDL_Surface* s = SDL_GetWindowSurface(window_);
  // The alpha byte is one the window ignores, so the frame's bytes are the window's pixels.
  const bool sameLayout = s && s->format &&
                          (s->format->format == SDL_PIXELFORMAT_RGB888 ||
                           s->format->format == SDL_PIXELFORMAT_ARGB8888) &&
                          s->pixels && !SDL_MUSTLOCK(s);
  return sameLayout && s->w == composed_->w && s->h == composed_->h && s->pitch == composed_->pitch
             ? s
             : nullptr;
}

std::vector<SDL_Rect> SdlWindow::pixelRects(const std::vector<Rect>& boxes, int w, int h) const {
  // Drawings may reach a pixel past their box (filtering, pixel centres), hence the margin.
  constexpr int kMargin = 2;
  const ShowAll fit = ShowAll::fit(design_, w, h);
  std::vector<SDL_Rect> rects;
  for (const Rect& b : boxes) {
    const Vec2 tl = fit.toPixels({b.minX(), b.maxY()});
    const Vec2 br = fit.toPixels({b.maxX(), b.minY()});
    SDL_Rect r{static_cast<int>(std::floor(tl.x)) - kMargin,
               static_cast<int>(std::floor(tl.y)) - kMargin, 0, 0};
    r.w = static_cast<int>(std::ceil(br.x)) + kMargin - r.x;
    r.h = static_cast<int>(std::ceil(br.y)) + kMargin - r.y;
    const SDL_Rect frame{0, 0, w, h};
    if (SDL_IntersectRect(&r, &frame, &r)) rects.push_back(r);
  }
  // Each rectangle costs a walk of the scene, so neighbours merge where little is added.
  auto area = [](const SDL_Rect& r) { return int64_t(r.w) * r.h; };
  for (bool merged = true; merged;) {
    merged = false;
    for (size_t i = 0; i < rects.size() && !merged; ++i) {
      for (size_t j = i + 1; j < rects.size() && !merged; ++j) {
        SDL_Rect u;
        SDL_UnionRect(&rects[i], &rects[j], &u);
        if (area(u) <= (area(rects[i]) + area(rects[j])) * 3 / 2 + 64 * 64) {
          rects[i] = u;
          rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
          merged = true;
        }
      }
    }
  }
  int64_t total = 0;
  for (const SDL_Rect& r : rects) total += area(r);
  if (rects.size() > 8 || total * 2 > int64_t(w) * h) return {};
  return rects;
}

bool SdlWindow::present(Director& d) {
  if (!renderer_ || minimized_) return false;
  eventsSeen_ = false;
  recorder_.beginFrame();
  d.render(recorder_);
  std::vector<FrameRecorder::Drawing> now = recorder_.take();
  // A window exactly the frame's size and layout is drawn into directly: showing the frame then
  // costs no upload and no copy. The composer keeps its own surface (its textures belong to it),
  // which only lends the window's pixels for the frame.
  SDL_Surface* window = composer_ ? surfaceLikeTheFrame() : nullptr;
  const void* pixels = window ? window->pixels : composer_ ? composed_->pixels : nullptr;
  const bool whole = redrawAll_ || redrawAlways_ || pixels != shownPixels_;
  std::vector<Rect> boxes;
  if (!whole) {
    boxes = changedBoxes(shown_, now);
    if (boxes.empty()) {
      drawn_.clear();
      return false;
    }
  }
  ++framesShown_;
  shown_ = std::move(now);
  shownPixels_ = pixels;
  redrawAll_ = false;
  // Only a frame drawn in memory keeps what is not drawn again; a GPU's back buffer does not.
  drawn_ =
      whole || !composer_ ? std::vector<SDL_Rect>{} : pixelRects(boxes, composed_->w, composed_->h);
  void* own = composer_ ? composed_->pixels : nullptr;
  if (window) composed_->pixels = window->pixels;
  // Drawn straight into the window, the frame needs no texture (as big as the window).
  if (window && frame_) {
    SDL_DestroyTexture(frame_);
    frame_ = nullptr;
  }
  if (drawn_.empty()) {
    renderer_->beginFrame();
    recorder_.replay(shown_, *renderer_);
    renderer_->endFrame();
  } else {
    const ShowAll fit = ShowAll::fit(design_, composed_->w, composed_->h);
    for (const SDL_Rect& r : drawn_) {
      renderer_->beginRegion(r);
      const Vec2 a = fit.toDesign({float(r.x), float(r.y + r.h)});
      const Vec2 b = fit.toDesign({float(r.x + r.w), float(r.y)});
      const Rect within(a.x, a.y, b.x - a.x, b.y - a.y);
      recorder_.replay(shown_, *renderer_, &within);
      renderer_->endFrame();
    }
  }
  if (window) {
    composed_->pixels = own;
    if (drawn_.empty())
      SDL_UpdateWindowSurface(window_);
    else
      SDL_UpdateWindowSurfaceRects(window_, drawn_.data(), static_cast<int>(drawn_.size()));
  } else if (composer_) {
    // Shown scaled, only the parts drawn again are scaled onto the window.
    if (drawn_.empty() || !showComposedParts(drawn_)) showComposedFrame();
  }
  if (drawn_.empty()) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(composer_ ? composer_ : sdl_, &w, &h);
    drawn_.push_back({0, 0, w, h});
  }
  return true;
}

void SdlWindow::pace(double interval) {
  const uint64_t freq = SDL_GetPerformanceFrequency();
  const auto step = static_cast<uint64_t>(interval * static_cast<double>(freq));
  uint64_t now = SDL_GetPerformanceCounter();
  if (nextFrame_ == 0 || now > nextFrame_ + step * kMaxCatchUpTicks) nextFrame_ = now;
  nextFrame_ += step;
  if (nextFrame_ > now) {
    auto ms = static_cast<Uint32>((nextFrame_ - now) * 1000 / freq);
    if (ms > 0) SDL_Delay(ms);
  }
}

void SdlWindow::run(Director& d) {
  if (!renderer_) return;
  // Even with nothing scheduled the loop looks again this often.
  constexpr double kLongestSleep = 0.5;
  const uint64_t freq = SDL_GetPerformanceFrequency();
  uint64_t last = SDL_GetPerformanceCounter();
  double owed = 0;  // real time not yet stepped, in seconds
  while (pollEvents(d)) {
    double interval = d.getAnimationInterval() > 0 ? d.getAnimationInterval() : 1.0 / 60;
    if (minimized_) {
      SDL_WaitEventTimeout(nullptr, 100);
      last = SDL_GetPerformanceCounter();
      owed = 0;
      continue;
    }
    uint64_t now = SDL_GetPerformanceCounter();
    owed += static_cast<double>(now - last) / static_cast<double>(freq);
    last = now;
    // Fixed steps keep game time exact whatever the display's refresh rate.
    owed = std::min(owed, interval * kMaxCatchUpTicks);
    bool ticked = false;
    while (owed >= interval) {
      d.tick(interval);
      if (afterTick) afterTick();
      owed -= interval;
      ticked = true;
    }
    if (ticked || eventsSeen_ || redrawAll_) present(d);
    const Node::Wait work = redrawAlways_ ? Node::Wait{0, 0} : d.nextWork();
    const double idle = work.seconds;
    if (idle <= interval) {
      // Only endless motion moving: wait for more than one interval, then step them all in the
      // same fixed steps, so its timing and every timer's stay what they are. Input still wakes
      // the loop at once, and whatever else starts to move gets every frame again.
      double frame = interval;
      if (idle <= 0) frame = std::max(interval, std::min(kEndlessFrame, work.besidesEndless));
      // Sleep away what is left of this frame (with vsync the present has usually done it),
      // rounded up: looping on the events instead would cost more than the frame.
      const double left = frame - owed;
      if (left > 0) SDL_WaitEventTimeout(nullptr, static_cast<int>(std::ceil(left * 1000)));
      continue;
    }
    // Nothing moves until the next timer: sleep until it is due or an event comes, then step
    // the whole gap in one tick, so game time keeps the real clock and the timer fires on time.
    // An event stays queued for the next pollEvents, after time has caught up.
    const double sleep = std::min(idle, kLongestSleep) - owed;
    if (sleep > 0.001) SDL_WaitEventTimeout(nullptr, static_cast<int>(std::ceil(sleep * 1000)));
    now = SDL_GetPerformanceCounter();
    const double gap = owed + static_cast<double>(now - last) / static_cast<double>(freq);
    last = now;
    owed = 0;
    d.tick(gap);
    if (afterTick) afterTick();
    present(d);
  }
}

}  // namespace eng
