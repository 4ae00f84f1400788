// The desktop host: language from the locale variables, and what SendMsg reports.
#include <gtest/gtest.h>

#include <sstream>

#include "app/DesktopHost.h"
#include "engine/services/HostBridge.h"

namespace {

// Checks how the desktop host picks a language code from three locale variables, and what its two
// registered methods do when called through the bridge. The first test runs a table of plain
// values, so it does not touch the process environment. The second looks methods up by class, name
// and signature, then reads the log stream given at registration.
struct LocaleCase {
  const char* lcAll;
  const char* lcMessages;
  const char* lang;
  const char* expected;
};

TEST(DesktopHost, LanguageFromLocale) {
  const LocaleCase cases[] = {
      {nullptr, nullptr, "zh_CN.UTF-8", "CN"},
      {nullptr, nullptr, "zh_SG.UTF-8", "CN"},
      {nullptr, nullptr, "zh_TW.UTF-8", "TW"},
      {nullptr, nullptr, "zh_HK.Big5-HKSCS", "TW"},
      {nullptr, nullptr, "zh_tw", "TW"},
      {nullptr, nullptr, "zh", "ZH"},
      {nullptr, nullptr, "en_US.UTF-8", "EN"},
      {nullptr, nullptr, "de_DE@euro", "DE"},
      {nullptr, nullptr, "sr_RS@latin", "SR"},
      {nullptr, nullptr, "C", "EN"},
      {nullptr, nullptr, "C.UTF-8", "EN"},
      {nullptr, nullptr, "POSIX", "EN"},
      {nullptr, nullptr, nullptr, "EN"},
      {"", "", "", "EN"},
      // The first non-empty variable wins, in the order LC_ALL, LC_MESSAGES, LANG.
      {"fr_FR.UTF-8", "zh_CN.UTF-8", "zh_TW.UTF-8", "FR"},
      {"", "zh_TW.UTF-8", "en_US.UTF-8", "TW"},
      {nullptr, "", "zh_CN.UTF-8", "CN"},
      {"C", nullptr, "zh_CN.UTF-8", "EN"},
  };
  for (const auto& c : cases) {
    // A std::string must not be built from a null pointer, so an unset variable is shown as null
    // and stays distinct from an empty one in quotes.
    auto show = [](const char* s) {
      return s ? "\"" + std::string(s) + "\"" : std::string("null");
    };
    EXPECT_EQ(app::languageFromLocale(c.lcAll, c.lcMessages, c.lang), c.expected)
        << "LC_ALL=" << show(c.lcAll) << " LC_MESSAGES=" << show(c.lcMessages)
        << " LANG=" << show(c.lang);
  }
}

TEST(DesktopHost, RegistersBothMethodsAndReportsRequests) {
  eng::HostBridge bridge;
  std::ostringstream log;
  app::registerDesktopHost(bridge, log);

  const auto* send = bridge.findStatic(app::kHostClass, "SendMsg", "(I)V");
  ASSERT_NE(send, nullptr);
  // Five codes and an empty call leave just two lines in the log, so the others must be silent.
  for (int code : {0, 1, 2, 3, -1}) (*send)({code});
  (*send)({});  // a malformed call is ignored, not a crash
  EXPECT_EQ(log.str(), "advert requested\nstore page requested\n");

  const auto* language = bridge.findStatic(app::kHostClass, "languageStr", "()Ljava/lang/String;");
  ASSERT_NE(language, nullptr);
  EXPECT_TRUE(std::holds_alternative<std::string>((*language)({})));
  // The signature is part of the key: the right name with another signature finds nothing.
  EXPECT_EQ(bridge.findStatic(app::kHostClass, "SendMsg", "(Ljava/lang/String;)V"), nullptr);
}

}  // namespace
