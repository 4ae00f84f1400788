// Kills at the moment of a finish: the test's in-memory store mirrors each of its flushes into an
// SQLite file, one flush for one, and the finish is played again with the file cut right before
// each of its file operations in turn. After every cut the file must hold all of what the finish
// stores or none of it.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <variant>

#include "engine/services/SettingsStore.h"
#include "tests/support/KillShim.h"

namespace testsupport {

class MirroredStore : public eng::MemorySettingsStore {
 public:
  void attach(eng::SettingsStore* file) { file_ = file; }
  void flush() override {
    MemorySettingsStore::flush();
    if (!file_) return;
    for (const auto& [key, v] : flushed()) {
      if (const bool* b = std::get_if<bool>(&v)) file_->setBool(key, *b);
      if (const int* i = std::get_if<int>(&v)) file_->setInt(key, *i);
      if (const auto* s = std::get_if<std::string>(&v)) file_->setString(key, *s);
    }
    file_->flush();
  }

 private:
  eng::SettingsStore* file_ = nullptr;
};

namespace killatfinish {

using Values = std::map<std::string, eng::SettingValue>;

// Whether the file holds exactly `want` for every key either state names.
inline bool holds(const eng::SettingsStore& file, const Values& want, const Values& other) {
  auto same = [&](const std::string& key) {
    auto it = want.find(key);
    if (it == want.end()) return !file.has(key);
    switch (eng::settingTypeOf(it->second)) {
      case eng::SettingType::Bool:
        return file.typeOf(key) == eng::SettingType::Bool &&
               file.getBool(key) == std::get<bool>(it->second);
      case eng::SettingType::Int:
        return file.typeOf(key) == eng::SettingType::Int &&
               file.getInt(key) == std::get<int>(it->second);
      default:
        return file.typeOf(key) == eng::SettingType::String &&
               file.getString(key) == std::get<std::string>(it->second);
    }
  };
  for (const auto& [key, v] : want)
    if (!same(key)) return false;
  for (const auto& [key, v] : other)
    if (!same(key)) return false;
  return true;
}

}  // namespace killatfinish

// `prepare` plays up to the moment before the finish (the same state each time); `finish` is the
// move that finishes and the time its saving takes.
inline void expectWholeFinishOrNone(MirroredStore& store, const std::filesystem::path& dir,
                                    const std::function<void()>& prepare,
                                    const std::function<void()>& finish) {
  const std::string path = (dir / "kill-at-finish.db").string();
  int cuts = 0;
  for (int cut = 1;; ++cut) {
    ASSERT_LT(cut, 1000) << "the finish never got through";
    SCOPED_TRACE("file cut before operation " + std::to_string(cut));
    std::error_code ec;
    std::filesystem::remove(path, ec);
    prepare();
    {
      auto file = eng::openSqliteSettingsStore(path);
      store.attach(file.get());
      store.flush();
      store.attach(nullptr);
    }
    const killatfinish::Values before = store.flushed();
    killshim::cutAt(cut);
    ::testing::internal::CaptureStderr();
    {
      auto file = eng::openSqliteSettingsStore(path);
      store.attach(file.get());
      finish();
      store.attach(nullptr);
    }
    ::testing::internal::GetCapturedStderr();  // the refused save's line
    const bool cutReached = killshim::reachedCut();
    killshim::uninstall();
    const killatfinish::Values after = store.flushed();
    ASSERT_NE(before, after) << "the finish stored nothing";
    ::testing::internal::CaptureStderr();
    auto file = eng::openSqliteSettingsStore(path);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "the file did not open cleanly";
    const bool none = killatfinish::holds(*file, before, after);
    const bool whole = killatfinish::holds(*file, after, before);
    EXPECT_TRUE(none || whole) << "the file holds part of the finish";
    if (!cutReached) {
      EXPECT_TRUE(whole);
      break;
    }
    ++cuts;
  }
  // A flush is a handful of writes and syncs: several cuts show they were met.
  EXPECT_GT(cuts, 3);
}

}  // namespace testsupport
