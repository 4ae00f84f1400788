// IdbStorage: FS.syncfs towards IndexedDB, with the frame loop paused while it runs.
#include "engine/web/IdbStorage.h"

#include <emscripten.h>

namespace eng {

namespace {

bool g_syncing = false;
bool g_again = false;  // a flush came while a copy was under way
int g_done = 0;

class SyncedStore : public SettingsStore {
 public:
  explicit SyncedStore(std::unique_ptr<SettingsStore> inner) : inner_(std::move(inner)) {}
  SettingType typeOf(const std::string& key) const override { return inner_->typeOf(key); }
  bool getBool(const std::string& key, bool def) const override {
    return inner_->getBool(key, def);
  }
  int getInt(const std::string& key, int def) const override { return inner_->getInt(key, def); }
  std::string getString(const std::string& key, const std::string& def) const override {
    return inner_->getString(key, def);
  }
  void setBool(const std::string& key, bool v) override { inner_->setBool(key, v); }
  void setInt(const std::string& key, int v) override { inner_->setInt(key, v); }
  void setString(const std::string& key, const std::string& v) override {
    inner_->setString(key, v);
  }
  void flush() override {
    inner_->flush();
    syncDataDirToIndexedDb();
  }
  void waitUntilDurable() override { inner_->waitUntilDurable(); }

 private:
  std::unique_ptr<SettingsStore> inner_;
};

bool g_paused = false;  // by us, until the copy is stored

void startSync() {
  g_syncing = true;
  g_again = false;
  // A flush during start-up comes before the loop exists; there is nothing to hold then.
  if (!g_paused && EM_ASM_INT({ return Browser.mainLoop.func ? 1 : 0; })) {
    emscripten_pause_main_loop();
    g_paused = true;
  }
  EM_ASM({
    FS.syncfs(
        false, function(err) {
          if (err) console.error('pelnor: cannot store the saves in IndexedDB: ' + err);
          Module['_pelnor_web_sync_done']();
        });
  });
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void pelnor_web_sync_done() {
  ++g_done;
  if (g_again) {
    startSync();
    return;
  }
  g_syncing = false;
  if (g_paused) {
    g_paused = false;
    emscripten_resume_main_loop();
  }
}

void syncDataDirToIndexedDb() {
  if (g_syncing) {
    g_again = true;
    return;
  }
  startSync();
}

int indexedDbSyncsDone() { return g_done; }

std::unique_ptr<SettingsStore> syncedToIndexedDb(std::unique_ptr<SettingsStore> inner) {
  return std::make_unique<SyncedStore>(std::move(inner));
}

}  // namespace eng
