// The window's drawing path: chosen from the names the offered renderer reports, and in a real X11
// window (Xvfb with Mesa) the software path with the window's plain framebuffer.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/sdl/SdlWindow.h"
#include "engine/sdl/WindowPath.h"

namespace {

using eng::OfferedRenderer;
using eng::WindowPath;

TEST(WindowPathTest, CpuRasterisingGlGoesToTheSoftwarePath) {
  struct Case {
    OfferedRenderer offered;
    WindowPath want;
  };
  const Case cases[] = {
      {{"opengl", "llvmpipe (LLVM 15.0.6, 256 bits)"}, WindowPath::Software},
      {{"opengles2", "softpipe"}, WindowPath::Software},
      {{"opengl", "Mesa X11 SWRast"}, WindowPath::Software},
      {{"opengl", "Software Rasterizer"}, WindowPath::Software},
      {{"opengl", "Mesa Intel(R) UHD Graphics 620 (KBL GT2)"}, WindowPath::Accelerated},
      {{"opengl", "AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49)"}, WindowPath::Accelerated},
      {{"direct3d11", ""}, WindowPath::Accelerated},
      {{"metal", ""}, WindowPath::Accelerated},
      // Already software: the composed frame, whatever was asked.
      {{"software", ""}, WindowPath::Software},
      {{"opengl", "", true}, WindowPath::Software},
      // A driver the user named is kept, even on a CPU rasteriser.
      {{"opengl", "llvmpipe (LLVM 15.0.6, 256 bits)", false, true}, WindowPath::Accelerated},
  };
  for (const Case& c : cases)
    EXPECT_EQ(eng::chooseWindowPath(c.offered), c.want)
        << c.offered.name << " / " << c.offered.glRenderer;
}

// Starts Xvfb on a free display; empty when it can't.
std::string startXvfb(pid_t& pid) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  pid = fork();
  if (pid == 0) {
    close(fds[0]);
    const std::string fd = std::to_string(fds[1]);
    freopen("/dev/null", "w", stderr);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "800x1400x24", "-nolisten",
           "tcp", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  std::string display;
  char c;
  while (read(fds[0], &c, 1) == 1 && c != '\n') display += c;
  close(fds[0]);
  return display.empty() ? display : ":" + display;
}

TEST(WindowPathTest, RealWindowOnMesaDrawsOnTheSoftwarePath) {
  pid_t xvfb = -1;
  const std::string display = startXvfb(xvfb);
  if (display.empty()) {
    if (xvfb > 0) waitpid(xvfb, nullptr, 0);
    GTEST_SKIP() << "no Xvfb";
  }
  // SDL's video state is the process's own: the window lives in a child.
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    setenv("DISPLAY", display.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    unsetenv("SDL_RENDER_DRIVER");
    unsetenv("SDL_FRAMEBUFFER_ACCELERATION");
    std::string out;
    {
      eng::SdlWindow w(eng::SdlWindow::Options{});
      out = w.rendererName() + "|" + (w.composes() ? "composes" : "direct") + "|" +
            w.offeredGlRenderer() + "\n";
    }
    (void)!write(fds[1], out.data(), out.size());
    _exit(0);
  }
  close(fds[1]);
  std::string got;
  char buf[256];
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) got.append(buf, size_t(n));
  close(fds[0]);
  waitpid(child, nullptr, 0);
  kill(xvfb, SIGTERM);
  waitpid(xvfb, nullptr, 0);

  const std::string gl = got.substr(got.rfind('|') + 1);
  if (gl.find("llvmpipe") == std::string::npos && gl.find("softpipe") == std::string::npos)
    GTEST_SKIP() << "no Mesa software GL under Xvfb: " << got;
  EXPECT_EQ(got.substr(0, got.find('|')), "software") << got;
  EXPECT_NE(got.find("|composes|"), std::string::npos) << got;
}

}  // namespace
