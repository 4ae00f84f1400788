// Registry of host static methods, looked up by class path, method name and signature.
// A failed lookup lets the caller skip the call, as on a device without that host class.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

namespace eng {

using HostValue = std::variant<std::monostate, int, std::string>;
using HostMethod = std::function<HostValue(const std::vector<HostValue>& args)>;

class HostBridge {
 public:
  void registerStatic(const std::string& classPath, const std::string& method,
                      const std::string& signature, HostMethod fn);
  // Null when the class or method is unknown.
  const HostMethod* findStatic(const std::string& classPath, const std::string& method,
                               const std::string& signature) const;
  void clear() { methods_.clear(); }

 private:
  std::map<std::tuple<std::string, std::string, std::string>, HostMethod> methods_;
};

}  // namespace eng
