// The desktop host: language from the locale variables, and what SendMsg reports.
#include <gtest/gtest.h>

#include <sstream>

#include "app/DesktopHost.h"
#include "engine/services/HostBridge.h"

namespace {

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
      {nullptr, nullptr, "zh_MO.UTF-8", "TW"},
      {nullptr, nullptr, "zh_tw", "TW"},
      // The script named as a part of its own, with an underscore or a hyphen.
      {nullptr, nullptr, "zh_Hant", "TW"},
      {nullptr, nullptr, "zh_Hant_CN.UTF-8", "TW"},
      {nullptr, nullptr, "zh-Hant-HK", "TW"},
      {nullptr, nullptr, "zh_Hans_HK", "CN"},
      {nullptr, nullptr, "zh_TW@Hant", "TW"},
      {nullptr, nullptr, "zh", "CN"},
      // Any other reader gets the game's own edition.
      {nullptr, nullptr, "en_US.UTF-8", "CN"},
      {nullptr, nullptr, "de_DE@euro", "CN"},
      {nullptr, nullptr, "C", "CN"},
      {nullptr, nullptr, "POSIX", "CN"},
      {nullptr, nullptr, nullptr, "CN"},
      {"", "", "", "CN"},
      {nullptr, nullptr, "_TW", "CN"},
      // The first non-empty variable wins, in the order LC_ALL, LC_MESSAGES, LANG.
      {"fr_FR.UTF-8", "zh_CN.UTF-8", "zh_TW.UTF-8", "CN"},
      {"", "zh_TW.UTF-8", "en_US.UTF-8", "TW"},
      {nullptr, "", "zh_HK.UTF-8", "TW"},
      {"C", nullptr, "zh_TW.UTF-8", "CN"},
  };
  for (const auto& c : cases) {
    auto show = [](const char* s) {
      return s ? "\"" + std::string(s) + "\"" : std::string("null");
    };
    EXPECT_EQ(app::languageFromLocale(c.lcAll, c.lcMessages, c.lang), c.expected)
        << "LC_ALL=" << show(c.lcAll) << " LC_MESSAGES=" << show(c.lcMessages)
        << " LANG=" << show(c.lang);
  }
}

TEST(DesktopHost, CommandLineBeatsTheStoredChoiceWhichBeatsTheLocale) {
  struct Case {
    const char *option, *stored, *locale, *expected;
    bool complains;
  };
  const Case cases[] = {
      {"", "", "TW", "TW", false},
      {"", "", "CN", "CN", false},
      {"", "TW", "CN", "TW", false},
      {"", "CN", "TW", "CN", false},
      {"CN", "TW", "TW", "CN", false},
      {"TW", "CN", "CN", "TW", false},
      // A stored value the settings could not have written is passed over, and said so.
      {"", "tw", "CN", "CN", true},
      {"", "EN", "TW", "TW", true},
      {"TW", "junk", "CN", "TW", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "option=" << c.option << " stored=" << c.stored << " locale=" << c.locale);
    std::ostringstream log;
    EXPECT_EQ(app::chooseLanguage(c.option, c.stored, c.locale, log), c.expected);
    EXPECT_EQ(!log.str().empty(), c.complains) << log.str();
  }
}

TEST(DesktopHost, RegistersBothMethodsAndReportsRequests) {
  eng::HostBridge bridge;
  std::ostringstream log;
  app::registerDesktopHost(bridge, log, "TW");

  const auto* send = bridge.findStatic(app::kHostClass, "SendMsg", "(I)V");
  ASSERT_NE(send, nullptr);
  for (int code : {0, 1, 2, 3, -1}) (*send)({code});
  (*send)({});  // a malformed call is ignored, not a crash
  EXPECT_EQ(log.str(), "advert requested\nstore page requested\n");

  const auto* language = bridge.findStatic(app::kHostClass, "languageStr", "()Ljava/lang/String;");
  ASSERT_NE(language, nullptr);
  EXPECT_EQ(std::get<std::string>((*language)({})), "TW");
  EXPECT_EQ(bridge.findStatic(app::kHostClass, "SendMsg", "(Ljava/lang/String;)V"), nullptr);
}

}  // namespace
