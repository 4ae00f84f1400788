// Registry of host static methods.
#include "engine/services/HostBridge.h"

namespace eng {

void HostBridge::registerStatic(const std::string& classPath, const std::string& method,
                                const std::string& signature, HostMethod fn) {
  // Registering the same three strings again replaces the earlier method.
  methods_[{classPath, method, signature}] = std::move(fn);
}

const HostMethod* HostBridge::findStatic(const std::string& classPath, const std::string& method,
                                         const std::string& signature) const {
  auto it = methods_.find({classPath, method, signature});
  // An entry holding an empty function counts as unknown, so a non-null result can be called
  // without std::bad_function_call.
  if (it == methods_.end() || !it->second) return nullptr;
  return &it->second;
}

}  // namespace eng
