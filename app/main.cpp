// The desktop executable: parses options, builds the services and the director, launches the game
// (or the demo scene) and runs it in a window or headless under a script.
#include <SDL.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <system_error>

#include "app/AssetTree.h"
#include "app/DemoScene.h"
#include "app/DesktopHost.h"
#include "app/DesktopWindow.h"
#include "app/Options.h"
#include "app/ScriptDriver.h"
#include "engine/core/Director.h"
#include "engine/core/MissingAssets.h"
#include "engine/headless/Headless.h"
#include "engine/sdl/OffscreenTarget.h"
#include "engine/sdl/PngWriter.h"
#include "engine/sdl/SdlAudio.h"
#include "engine/sdl/SdlGraphics.h"
#include "engine/sdl/SdlWindow.h"
#include "engine/services/Clock.h"
#include "engine/services/FileSystem.h"
#include "engine/services/HostBridge.h"
#include "engine/services/SettingsStore.h"
#include "shell/AppDelegate.h"

namespace {

namespace fs = std::filesystem;

// Set by SIGTERM, SIGINT or SIGHUP (the terminal closed): the run ends at the next command or
// frame, through the normal exit, so the game saves what is in progress.
volatile std::sig_atomic_t g_stopSignal = 0;

void onStopSignal(int) { g_stopSignal = 1; }

// Without SA_RESTART a read of the script blocked on standard input returns at once.
void catchStopSignals() {
  struct sigaction sa = {};
  sa.sa_handler = onStopSignal;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGTERM, &sa, nullptr);
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGHUP, &sa, nullptr);
}

// Everything one run owns, declared so that members die in a safe order: the delegate first,
// then the director's scene graph, then the backends it used.
struct Session {
  std::unique_ptr<eng::DiskFileSystem> files;
  std::unique_ptr<eng::Graphics> graphics;
  std::unique_ptr<eng::Audio> audio;
  std::unique_ptr<eng::SettingsStore> settings;
  eng::HostBridge host;
  std::unique_ptr<eng::Clock> clock;
  std::unique_ptr<eng::OffscreenTarget> shots;
  eng::PngWriter* pngs = nullptr;  // outlives the session
  std::unique_ptr<eng::SdlWindow> window;
  std::unique_ptr<eng::Director> director;
  std::unique_ptr<app::DesktopWindow> desktop;
  std::unique_ptr<AppDelegate> delegate;
  fs::path scratch;  // a temporary writable directory of this run, when the data one has none

  ~Session() {
    delegate.reset();
    if (director) director->end();
    director.reset();
    std::error_code ec;
    if (!scratch.empty()) fs::remove_all(scratch, ec);
  }
};

// The writable directory for the content's working copies: DIR/files, or, when that cannot be
// made (a read-only data directory, a file in the way), a temporary one of this run, so the game
// still starts and plays on the progress it can read.
fs::path workingDir(const fs::path& dir, Session& s) {
  std::error_code ec;
  fs::create_directories(dir / "files", ec);
  if (!ec) return dir / "files";
  std::string tmpl = (fs::temp_directory_path() / "pelnor-files-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) {
    std::cerr << "pelnor: cannot create " << (dir / "files").string() << " (" << ec.message()
              << ") nor a temporary directory; the idiom match and verse games have no content\n";
    return dir / "files";
  }
  s.scratch = tmpl;
  // A data directory that cannot be written at all is the settings store's to report, once, as
  // progress that cannot be saved; the working copies need no line of their own then.
  if (::access(dir.c_str(), W_OK) == 0)
    std::cerr << "pelnor: cannot create " << (dir / "files").string() << " (" << ec.message()
              << "); the content's working copies go to " << tmpl << " for this run\n";
  return s.scratch;
}

bool startServices(const app::Options& opt, Session& s) {
  fs::path data = opt.dataDir;
  const fs::path writable = workingDir(data, s);
  if (auto line = app::missingAssetTreeLine(opt.assetDir, opt.assetRemedy)) {
    // Said once here; a line for each picture after it would bury it.
    std::cerr << *line << "\n";
    eng::muteMissingAssetReports(true);
  }

  // The language answer picks the edition, so it is settled before any asset is looked up.
  // Saves sync on a thread of their own: a frame that saves (a win) does not wait for the disk.
  s.settings = eng::openSqliteSettingsStore((data / "settings.db").string(), true);
  const std::string language = app::languageOfThisProcess(opt.language, *s.settings, std::cerr);
  const app::EditionSearch edition = app::editionSearchPaths(opt.assetDir, language);
  if (edition.line) std::cerr << *edition.line << "\n";
  if (s.window && language == app::kLanguageTraditional)
    SDL_SetWindowTitle(s.window->sdlWindow(), app::kWindowTitleTraditional);

  s.files = std::make_unique<eng::DiskFileSystem>(writable.string() + "/");
  for (const std::string& dir : edition.dirs) s.files->addSearchPath(dir);
  s.graphics = std::make_unique<eng::SdlGraphics>(*s.files);
  // Headless runs must stay silent and must not depend on a sound device.
  if (opt.headless)
    s.audio = std::make_unique<eng::headless::RecordingAudio>();
  else
    s.audio = std::make_unique<eng::SdlAudio>(*s.files);
  // Headless runs (tests, bots, the gallery) open nothing on the desktop: they thank the player.
  std::function<bool()> openStore;
  if (opt.headless) openStore = [] { return false; };
  app::registerDesktopHost(s.host, std::cerr, language, openStore);

  eng::headless::VirtualClock* virtualClock = nullptr;
  if (opt.seed) {
    auto vc = std::make_unique<eng::headless::VirtualClock>(*opt.seed);
    virtualClock = vc.get();
    s.clock = std::move(vc);
  } else {
    s.clock = std::make_unique<eng::SystemClock>();
  }

  eng::Services services;
  services.graphics = s.graphics.get();
  services.audio = s.audio.get();
  services.files = s.files.get();
  services.settings = s.settings.get();
  services.host = &s.host;
  services.clock = s.clock.get();
  s.director = std::make_unique<eng::Director>(services);
  if (virtualClock) virtualClock->attach(s.director.get());
  return true;
}

void launch(const app::Options& opt, Session& s) {
  if (opt.demo) {
    s.director->runWithScene(app::DemoScene::createScene());
    return;
  }
  s.delegate = std::make_unique<AppDelegate>();
  s.delegate->applicationDidFinishLaunching();
}

app::ScriptDriver::Hooks scriptHooks(Session& s) {
  app::ScriptDriver::Hooks hooks;
  hooks.shot = [&s](const std::string& file, std::string& error) {
    if (!s.shots) s.shots = std::make_unique<eng::OffscreenTarget>(720, 1280);
    if (!s.shots->valid()) {
      error = "no software renderer for screenshots";
      return false;
    }
    s.shots->render(*s.director);
    return s.pngs->write(s.shots->surface(), file, error);
  };
  hooks.dump = [&s](std::ostream& out) {
    eng::headless::writeDump(eng::headless::collectScene(*s.director), out);
  };
  return hooks;
}

// Runs the script with `runner`; a window (when given) shows every frame at its real pace.
int runScript(const app::Options& opt, Session& s, eng::headless::Runner& runner) {
  auto hooks = scriptHooks(s);
  hooks.stopRequested = [&s] {
    return g_stopSignal != 0 || (s.window && s.window->quitRequested());
  };
  app::ScriptDriver driver(runner, std::move(hooks), std::cout, std::cerr);
  if (opt.script == "-") return driver.run(std::cin);
  std::ifstream in(opt.script);
  // A directory opens as a stream on Linux and reads as empty: say so rather than run nothing.
  std::error_code ec;
  if (!in || fs::is_directory(opt.script, ec)) {
    std::cerr << "pelnor: cannot read the script " << opt.script << "\n";
    return app::ScriptDriver::kBadLine;
  }
  return driver.run(in);
}

void wireLifecycle(Session& s) {
  eng::Director* d = s.director.get();
  if (AppDelegate* delegate = s.delegate.get()) {
    s.window->setLifecycleCallbacks([delegate] { delegate->applicationDidEnterBackground(); },
                                    [delegate] { delegate->applicationWillEnterForeground(); });
  } else {
    s.window->setLifecycleCallbacks([d] { d->stopAnimation(); }, [d] { d->startAnimation(); });
  }
}

int runWindow(const app::Options& opt, Session& s) {
  wireLifecycle(s);
  if (opt.script.empty()) {
    s.window->run(*s.director);
    return 0;
  }
  // The script owns the input; the window only shows the frames and can be closed.
  eng::headless::Runner runner(*s.director);
  runner.afterFrame = [&s] {
    s.window->pollEvents(*s.director, false);
    s.window->present(*s.director);
    s.window->pace(s.director->getAnimationInterval());
  };
  return runScript(opt, s, runner);
}

// Everything after the options; the shots' writer outlives it.
int play(const app::Options& opt, eng::PngWriter& pngs) {
  Session s;
  s.pngs = &pngs;
  if (!opt.headless) {
    eng::SdlWindow::Options wo;
    wo.title = app::kWindowTitle;
    wo.hidden = true;  // until its remembered place is known
    s.window = std::make_unique<eng::SdlWindow>(wo);
    if (!s.window->valid()) {
      std::cerr << "pelnor: no window; to play without one use --headless --script FILE\n";
      return 1;
    }
  }
  if (!startServices(opt, s)) return 1;
  s.desktop = std::make_unique<app::DesktopWindow>(s.window.get(), *s.files);
  s.desktop->restore();
  s.desktop->takeKeys(*s.director);
  launch(opt, s);
  int rc = 0;
  if (!s.window) {
    // A window gets these as its own quit event.
    catchStopSignals();
    eng::headless::Runner runner(*s.director);
    rc = runScript(opt, s, runner);
  } else {
    rc = runWindow(opt, s);
    s.desktop->remember();
  }
  return rc;
}

}  // namespace

int main(int argc, char** argv) {
  app::Options opt;
  if (auto rc = app::parseOptions(argc, argv, opt)) return *rc;
  // Shots are compressed on workers while the run goes on and while the session is torn down; a
  // file that could not be written wholly still fails the run.
  eng::PngWriter pngs;
  int rc = play(opt, pngs);
  if (!pngs.finish() && rc == app::ScriptDriver::kOk) rc = app::ScriptDriver::kFailed;
  return rc;
}
