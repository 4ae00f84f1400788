// Desktop host methods over the engine's host bridge.
#include "app/DesktopHost.h"

#include <cctype>
#include <cstdlib>
#include <memory>
#include <utility>

#include "app/StorePage.h"
#include "engine/services/HostBridge.h"
#include "engine/services/SettingsStore.h"
#include "shell/ProgressKeys.h"

namespace app {

namespace {

// The cast to unsigned char matters: a UTF-8 byte above 0x7f in a signed char would reach toupper
// as a negative value, which is undefined.
std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

std::string languageFromLocale(const char* lcAll, const char* lcMessages, const char* lang) {
  const char* chosen = nullptr;
  // An empty variable counts as unset, so LC_ALL="" with LANG="zh_TW.UTF-8" still decides by LANG.
  for (const char* v : {lcAll, lcMessages, lang}) {
    if (v && v[0]) {
      chosen = v;
      break;
    }
  }
  if (!chosen) return kLanguageSimplified;
  // language[_territory][.codeset][@modifier], where some systems write the script as a part of
  // its own: zh_Hant, zh_Hant_TW, zh-Hant-HK.
  std::string name = upper(std::string(chosen));
  // The codeset and modifier go before the split: "zh_TW.UTF-8" becomes "ZH_TW". Left on, the part
  // compared below would be "TW.UTF-8" and match nothing.
  name = name.substr(0, name.find_first_of(".@"));
  for (char& c : name)
    if (c == '-') c = '_';
  const size_t cut = name.find('_');
  // A bare "zh" ends here too, so the cut + 1 below starts from a real position.
  if (name.substr(0, cut) != "ZH" || cut == std::string::npos) return kLanguageSimplified;
  std::string rest = name.substr(cut + 1);
  std::string first = rest.substr(0, rest.find('_'));
  // Just the part after the language is looked at, so a script wins over the territory behind it:
  // zh_Hans_HK gives "HANS" and stays Simplified.
  if (first == "HANT") return kLanguageTraditional;
  if (first == "HANS") return kLanguageSimplified;
  if (first == "TW" || first == "HK" || first == "MO") return kLanguageTraditional;
  return kLanguageSimplified;
}

std::string chooseLanguage(const std::string& option, const std::string& stored,
                           const std::string& locale, std::ostream& log) {
  // Returned as it is: parseOptions has already refused values other than the two answers.
  if (!option.empty()) return option;
  if (stored == kLanguageSimplified || stored == kLanguageTraditional) return stored;
  if (!stored.empty())
    log << "pelnor: the stored language \"" << stored << "\" is neither " << kLanguageSimplified
        << " nor " << kLanguageTraditional << "; following the system (" << locale << ")"
        << std::endl;
  return locale;
}

std::string languageOfThisProcess(const std::string& option, const eng::SettingsStore& settings,
                                  std::ostream& log) {
  return chooseLanguage(
      option, settings.getString(keys::Language.format),
      languageFromLocale(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG")),
      log);
}

void registerDesktopHost(eng::HostBridge& bridge, std::ostream& log, std::string language,
                         std::function<bool()> openStore) {
  // The default reads PATH at each request, not at registration.
  if (!openStore) openStore = [] { return openStorePage(std::getenv("PATH")); };
  // Shared by the SendMsg and storeOpened handlers, which outlive this call. It starts false, so
  // storeOpened answers 0 before a store request.
  auto opened = std::make_shared<bool>(false);
  // The handler keeps a reference to `log`, so the stream must live as long as the handler can be
  // called.
  bridge.registerStatic(
      kHostClass, "SendMsg", "(I)V",
      [&log, opened, openStore](const std::vector<eng::HostValue>& args) -> eng::HostValue {
        // An empty list or a first argument that is not an int gives null, and the message is
        // ignored.
        const int* code = args.empty() ? nullptr : std::get_if<int>(&args[0]);
        if (!code) return {};
        if (*code == 0) log << "advert requested" << std::endl;
        if (*code == 2) {
          *opened = openStore();
          log << (*opened ? "store page opened in the software centre"
                          : "store page requested; no software centre (xdg-open) to open it")
              << std::endl;
        }
        return {};
      });
  bridge.registerStatic(
      kHostClass, "storeOpened", "()Z",
      [opened](const std::vector<eng::HostValue>&) -> eng::HostValue { return *opened ? 1 : 0; });
  bridge.registerStatic(
      kHostClass, "languageStr", "()Ljava/lang/String;",
      [language = std::move(language)](const std::vector<eng::HostValue>&) -> eng::HostValue {
        return language;
      });
}

}  // namespace app
