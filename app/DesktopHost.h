// The desktop stand-in for the phone host class: language from the process locale (or the
// player's choice), adverts reported on stderr, the store page in the software centre.
#pragma once
#include <functional>
#include <ostream>
#include <string>

namespace eng {
class HostBridge;
class SettingsStore;
}  // namespace eng

namespace app {

inline constexpr const char* kHostClass = "com.mirevo.pelnor/pelnor";

// The two answers the game tells apart: "CN" (Simplified characters) and "TW" (Traditional).
inline constexpr const char* kLanguageSimplified = "CN";
inline constexpr const char* kLanguageTraditional = "TW";

// The first non-empty of LC_ALL, LC_MESSAGES, LANG decides. "TW" for the places that read
// Traditional characters (zh_TW, zh_HK, zh_MO) and for a zh_Hant (or zh-Hant) script form, "CN"
// for everything else: Simplified is the game's own edition and the one any other reader gets.
std::string languageFromLocale(const char* lcAll, const char* lcMessages, const char* lang);

// The answer the host gives: `option` (--language) when given, else `stored` (the player's choice
// in the settings, empty for "follow the system"), else `locale`. A stored value that is neither
// answer is ignored with one line on `log`.
std::string chooseLanguage(const std::string& option, const std::string& stored,
                           const std::string& locale, std::ostream& log);

// This process's answer: chooseLanguage of `option`, the settings' stored choice ("LANGUAGE") and
// the locale variables of the environment. Read before any asset, since it picks the edition.
std::string languageOfThisProcess(const std::string& option, const eng::SettingsStore& settings,
                                  std::ostream& log);

// Registers SendMsg "(I)V", languageStr "()Ljava/lang/String;" and storeOpened "()Z" of
// kHostClass; languageStr answers `language`. SendMsg 2 (the store page) calls `openStore`, and
// storeOpened answers 1 when that opened the page, 0 when the game should thank the player
// itself. Requests the desktop cannot serve are written to `log`, one line each.
void registerDesktopHost(eng::HostBridge& bridge, std::ostream& log,
                         std::string language = kLanguageSimplified,
                         std::function<bool()> openStore = nullptr);

}  // namespace app
