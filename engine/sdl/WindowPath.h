// Which way a window draws: through the GPU renderer SDL offers, or composed in memory by our own
// software renderer and shown through the window's plain framebuffer (X shared memory on X11).
#pragma once
#include <string_view>

namespace eng {

enum class WindowPath { Accelerated, Software };

// What SDL reported about the accelerated renderer it made for a window.
struct OfferedRenderer {
  std::string_view name;        // SDL_RendererInfo::name: "opengl", "opengles2", "direct3d", ...
  std::string_view glRenderer;  // GL_RENDERER of its context; empty when it is not GL
  bool software = false;        // SDL itself flagged it SDL_RENDERER_SOFTWARE
  bool driverForced = false;    // the user named a render driver (SDL_RENDER_DRIVER)
};

// A GL that rasterises on the CPU (Mesa's llvmpipe, softpipe, swrast) spreads one frame over
// every core and still costs several times our own software path, so such a machine is better
// served without it. A renderer the user asked for by name is kept.
WindowPath chooseWindowPath(const OfferedRenderer& offered);

}  // namespace eng
