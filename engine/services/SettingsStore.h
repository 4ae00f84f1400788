// Key-value store of typed settings. Writes reach storage only when flushed.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <variant>

namespace eng {

// The type a key's value was stored with; None when the key holds nothing.
enum class SettingType { None, Bool, Int, String };

// The stores keep a value as one of these; the index order is SettingType's after None.
using SettingValue = std::variant<bool, int, std::string>;
inline SettingType settingTypeOf(const SettingValue& v) {
  return static_cast<SettingType>(v.index() + 1);
}

class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  virtual SettingType typeOf(const std::string& key) const = 0;
  bool has(const std::string& key) const { return typeOf(key) != SettingType::None; }
  virtual bool getBool(const std::string& key, bool def = false) const = 0;
  virtual int getInt(const std::string& key, int def = 0) const = 0;
  virtual std::string getString(const std::string& key, const std::string& def = {}) const = 0;
  virtual void setBool(const std::string& key, bool v) = 0;
  virtual void setInt(const std::string& key, int v) = 0;
  virtual void setString(const std::string& key, const std::string& v) = 0;
  // Makes every write so far durable, all or nothing. A store that writes aside returns at once
  // and reaches storage on a thread of its own; waitUntilDurable() waits for that.
  virtual void flush() = 0;
  // Until every flush so far has reached storage (or failed, said once on stderr).
  virtual void waitUntilDurable() {}
};

// In-memory store for tests; `flushed()` shows what a flush made durable.
class MemorySettingsStore : public SettingsStore {
 public:
  using Value = SettingValue;
  SettingType typeOf(const std::string& key) const override;
  bool getBool(const std::string& key, bool def = false) const override;
  int getInt(const std::string& key, int def = 0) const override;
  std::string getString(const std::string& key, const std::string& def = {}) const override;
  void setBool(const std::string& key, bool v) override { live_[key] = v; }
  void setInt(const std::string& key, int v) override { live_[key] = v; }
  void setString(const std::string& key, const std::string& v) override { live_[key] = v; }
  void flush() override {
    durable_ = live_;
    ++flushCount_;
  }
  const std::map<std::string, Value>& flushed() const { return durable_; }
  int flushCount() const { return flushCount_; }

 private:
  std::map<std::string, Value> live_, durable_;
  int flushCount_ = 0;
};

// SQLite-backed store in a file. A corrupt file is moved aside (one stderr line) and defaults
// apply. `writeAside`: flushes sync the file on a thread of their own, so a frame that saves does
// not wait for the disk; the store's end still writes what is queued.
std::unique_ptr<SettingsStore> openSqliteSettingsStore(const std::string& path,
                                                       bool writeAside = false);

}  // namespace eng
