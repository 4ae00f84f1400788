// The game in a web page: the desktop's services on the page's folders (assets from the
// downloaded package, saves on IndexedDB), a window on the page's canvas and the browser's frame
// loop. A few functions are exported for the page and its tests (the scene dump, frame times).
#include <emscripten.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "app/AssetTree.h"
#include "app/DesktopHost.h"
#include "engine/core/Director.h"
#include "engine/headless/Headless.h"
#include "engine/sdl/SdlAudio.h"
#include "engine/sdl/SdlFonts.h"
#include "engine/sdl/SdlGraphics.h"
#include "engine/sdl/SdlWindow.h"
#include "engine/services/Clock.h"
#include "engine/services/FileSystem.h"
#include "engine/services/HostBridge.h"
#include "engine/services/SettingsStore.h"
#include "engine/web/IdbStorage.h"
#include "engine/web/WebLoop.h"
#include "shell/AppDelegate.h"
#include "shell/ProgressKeys.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kAssetDir = "/assets";  // the site's asset package is mounted here
constexpr const char* kFontDir = "/fonts";    // its font files, tried in name order

// Everything the page runs on; it lives as long as the page.
struct Session {
  std::unique_ptr<eng::DiskFileSystem> files;
  std::unique_ptr<eng::Graphics> graphics;
  std::unique_ptr<eng::Audio> audio;
  std::unique_ptr<eng::SettingsStore> settings;
  eng::HostBridge host;
  eng::SystemClock clock;
  std::unique_ptr<eng::SdlWindow> window;
  std::unique_ptr<eng::Director> director;
  std::unique_ptr<AppDelegate> delegate;
  std::unique_ptr<eng::WebLoop> loop;
  std::string dump;  // the last one asked for; the page reads it from here
};

Session* g_session = nullptr;

std::vector<std::string> fontFiles() {
  std::vector<std::string> files;
  std::error_code ec;
  for (fs::directory_iterator it(kFontDir, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec)) files.push_back(it->path().string());
  std::sort(files.begin(), files.end());
  if (files.empty()) std::cerr << "pelnor: the page has no font files in " << kFontDir << "\n";
  return files;
}

// The browser's language as a locale, read as the desktop host reads one.
std::string browserLanguage() {
  char lang[64] = {};
  EM_ASM(
      {
        var l = (navigator.language || 'en').split('-').join('_') + '.UTF-8';
        stringToUTF8(l, $0, $1);
      },
      lang, sizeof lang);
  return app::languageFromLocale(nullptr, nullptr, lang);
}

// The Traditional edition is a package of its own, downloaded only by the pages that show it
// (index.html asks for it when this flag is set or the browser reads Traditional). False when
// the page must load again to have it.
bool haveEdition(const std::string& language) {
  const bool traditional = language == app::kLanguageTraditional;
  EM_ASM(
      {
        try {
          if ($0)
            localStorage.setItem('pelnor-edition', 'zh-Hant');
          else
            localStorage.removeItem('pelnor-edition');
        } catch (e) {
        }
      },
      traditional);
  std::error_code ec;
  return !traditional || fs::is_directory(fs::path(kAssetDir) / app::kTraditionalFolder, ec);
}

bool softwareAsked() {
  return EM_ASM_INT({ return new URLSearchParams(location.search).has('software') ? 1 : 0; });
}

}  // namespace

extern "C" {

// The running scene as the script driver's "dump" writes it (one JSON object a line).
EMSCRIPTEN_KEEPALIVE const char* pelnor_dump() {
  if (!g_session || !g_session->director) return "";
  std::ostringstream out;
  eng::headless::writeDump(eng::headless::collectScene(*g_session->director), out);
  g_session->dump = out.str();
  return g_session->dump.c_str();
}

// Frame figures: 0 frames, 1 last ms, 2 total ms, 3 worst ms, 4 page time of the first frame,
// 5 completed IndexedDB copies, 6 whether frames are composed in software.
EMSCRIPTEN_KEEPALIVE double pelnor_stat(int which) {
  if (!g_session || !g_session->loop) return which == 5 ? eng::indexedDbSyncsDone() : 0;
  const auto& s = g_session->loop->stats();
  switch (which) {
    case 0:
      return s.frames;
    case 1:
      return s.lastMs;
    case 2:
      return s.totalMs;
    case 3:
      return s.worstMs;
    case 4:
      return s.firstFrameAt;
    case 5:
      return eng::indexedDbSyncsDone();
    case 6:
      return g_session->window->composes() ? 1 : 0;
    default:
      return 0;
  }
}

EMSCRIPTEN_KEEPALIVE void pelnor_reset_stats() {
  if (g_session && g_session->loop) g_session->loop->resetStats();
}

}  // extern "C"

int main() {
  auto* s = new Session;  // never freed: the page ends, not the program
  g_session = s;
  if (softwareAsked()) SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  eng::SdlWindow::Options wo;
  wo.title = "pelnor";
  s->window = std::make_unique<eng::SdlWindow>(wo);
  if (!s->window->valid()) {
    std::cerr << "pelnor: this browser gives the page no canvas to draw on\n";
    return 1;
  }
  const fs::path data = eng::kWebDataDir;
  std::error_code ec;
  fs::create_directories(data / "files", ec);
  eng::setFontFiles(fontFiles());
  s->settings =
      eng::syncedToIndexedDb(eng::openSqliteSettingsStore((data / "settings.db").string()));
  // The language picks the edition, so it is settled before any asset is looked up.
  const std::string language = app::chooseLanguage(
      "", s->settings->getString(keys::Language.format), browserLanguage(), std::cerr);
  if (!haveEdition(language)) {
    EM_ASM({ location.reload(); });
    return 0;
  }
  const app::EditionSearch edition = app::editionSearchPaths(kAssetDir, language);
  if (edition.line) std::cerr << *edition.line << "\n";
  s->files = std::make_unique<eng::DiskFileSystem>((data / "files").string() + "/");
  for (const std::string& dir : edition.dirs) s->files->addSearchPath(dir);
  s->graphics = std::make_unique<eng::SdlGraphics>(*s->files);
  s->audio = std::make_unique<eng::SdlAudio>(*s->files);
  app::registerDesktopHost(s->host, std::cerr, language);

  eng::Services services;
  services.graphics = s->graphics.get();
  services.audio = s->audio.get();
  services.files = s->files.get();
  services.settings = s->settings.get();
  services.host = &s->host;
  services.clock = &s->clock;
  s->director = std::make_unique<eng::Director>(services);
  s->delegate = std::make_unique<AppDelegate>();
  s->delegate->applicationDidFinishLaunching();

  s->loop = std::make_unique<eng::WebLoop>(*s->window, *s->director);
  AppDelegate* delegate = s->delegate.get();
  s->loop->setLifecycleCallbacks([delegate] { delegate->applicationDidEnterBackground(); },
                                 [delegate] { delegate->applicationWillEnterForeground(); });
  s->loop->start();
  return 0;
}
