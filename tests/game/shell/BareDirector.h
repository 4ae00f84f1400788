// A director over chosen services only, for tests that need a real settings store or a file
// system without the built assets (the shared fixture has neither).
#pragma once
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Director.h"
#include "engine/headless/Headless.h"
#include "engine/services/FileSystem.h"
#include "engine/services/HostBridge.h"
#include "engine/services/SettingsStore.h"

namespace testsupport {

// A fresh directory under the system's temporary directory, removed with the object.
struct TempDir {
  std::filesystem::path path;
  TempDir() {
    std::string t = (std::filesystem::temp_directory_path() / "pelnor-shell-XXXXXX").string();
    if (mkdtemp(t.data())) path = t;
  }
  ~TempDir() {
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
  }
  std::string file(const std::string& name) const { return (path / name).string(); }
};

struct BareDirector {
  // `store` null: an in-memory store. `withAssets`: the built asset tree is on the search path.
  explicit BareDirector(const TempDir& dir, std::unique_ptr<eng::SettingsStore> store = nullptr,
                        bool withAssets = true)
      : files(dir.path.string() + "/"), clock(1000) {
    if (withAssets) files.addSearchPath(PELNOR_ASSET_DIR);
    settings = store ? std::move(store) : std::make_unique<eng::MemorySettingsStore>();
    eng::Services s;
    s.files = &files;
    s.settings = settings.get();
    s.host = &host;
    s.clock = &clock;
    s.audio = &audio;
    director = std::make_unique<eng::Director>(s);
    clock.attach(director.get());
  }
  eng::DiskFileSystem files;
  std::unique_ptr<eng::SettingsStore> settings;
  eng::HostBridge host;
  eng::headless::VirtualClock clock;
  eng::headless::RecordingAudio audio;
  std::unique_ptr<eng::Director> director;
};

}  // namespace testsupport
