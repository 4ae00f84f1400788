// Desktop host methods over the engine's host bridge.
#include "app/DesktopHost.h"

#include <cctype>
#include <cstdlib>

#include "engine/services/HostBridge.h"

namespace app {

namespace {

// Answers two static calls of the host class: one logs a request chosen by an integer code, the
// other returns a language code worked out from the environment. The environment is read at each
// call, not at registration. The log stream is captured by reference, so it must live as long as
// the bridge can call the handler.
std::string upper(std::string s) {
  // std::toupper is undefined for negative values, which a plain char above 127 can be, hence the
  // cast.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

std::string languageFromLocale(const char* lcAll, const char* lcMessages, const char* lang) {
  const char* chosen = nullptr;
  for (const char* v : {lcAll, lcMessages, lang}) {
    // A variable that is set but empty is passed over like an unset one.
    if (v && v[0]) {
      chosen = v;
      break;
    }
  }
  if (!chosen) return "EN";
  // language[_territory][.codeset][@modifier]
  std::string name(chosen);
  // "zh_CN.UTF-8" becomes "zh_CN"; with neither mark present the whole name is kept.
  name = name.substr(0, name.find_first_of(".@"));
  std::string language = name.substr(0, name.find('_'));
  std::string territory =
      name.find('_') == std::string::npos ? "" : upper(name.substr(name.find('_') + 1));
  language = upper(language);
  if (language.empty() || language == "C" || language == "POSIX") return "EN";
  // zh_SG gives "CN" and zh_HK gives "TW", but a bare zh or another territory falls through to
  // "ZH".
  if (language == "ZH") {
    if (territory == "CN" || territory == "SG") return "CN";
    if (territory == "TW" || territory == "HK") return "TW";
  }
  return language;
}

void registerDesktopHost(eng::HostBridge& bridge, std::ostream& log) {
  bridge.registerStatic(kHostClass, "SendMsg", "(I)V",
                        [&log](const std::vector<eng::HostValue>& args) -> eng::HostValue {
                          // A call with no argument, or with a first one that is not an int, is
                          // ignored.
                          const int* code = args.empty() ? nullptr : std::get_if<int>(&args[0]);
                          if (!code) return {};
                          if (*code == 0) log << "advert requested" << std::endl;
                          if (*code == 2) log << "store page requested" << std::endl;
                          return {};
                        });
  bridge.registerStatic(kHostClass, "languageStr", "()Ljava/lang/String;",
                        [](const std::vector<eng::HostValue>&) -> eng::HostValue {
                          return languageFromLocale(std::getenv("LC_ALL"),
                                                    std::getenv("LC_MESSAGES"),
                                                    std::getenv("LANG"));
                        });
}

}  // namespace app
