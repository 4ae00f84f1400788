// The desktop stand-in for the phone host class: language from the process locale, adverts and
// the store page reported on stderr.
#pragma once
#include <ostream>
#include <string>

namespace eng {
class HostBridge;
}

namespace app {

inline constexpr const char* kHostClass = "com.mirevo.pelnor/pelnor";

// The first non-empty of LC_ALL, LC_MESSAGES, LANG decides. "CN" for zh_CN and zh_SG, "TW" for
// zh_TW and zh_HK, else the upper-case language code; "C", "POSIX" and nothing give "EN".
std::string languageFromLocale(const char* lcAll, const char* lcMessages, const char* lang);

// Registers SendMsg "(I)V" and languageStr "()Ljava/lang/String;" of kHostClass. Requests the
// desktop cannot serve are written to `log`, one line each.
void registerDesktopHost(eng::HostBridge& bridge, std::ostream& log);

}  // namespace app
