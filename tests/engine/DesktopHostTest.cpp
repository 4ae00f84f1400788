// The desktop host: language from the locale variables, what SendMsg reports, and the store
// page opened through xdg-open.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/DesktopHost.h"
#include "app/StorePage.h"
#include "engine/services/HostBridge.h"

namespace {

struct LocaleCase {
  const char* lcAll;
  const char* lcMessages;
  const char* lang;
  const char* expected;
};

TEST(DesktopHost, LanguageFromLocale) {
  // A null stands for an unset variable. A script part outranks the region, so zh_Hant_CN gives TW
  // and zh_Hans_HK gives CN; the last row shows that a non-Chinese LC_ALL still ends the search
  // before LANG.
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
    // Building a string from a null pointer is undefined, and the quotes tell an empty variable
    // from an unset one.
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
  // An empty option or stored value means no choice was made. In the last row the junk goes
  // unreported because the option has already decided.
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

TEST(DesktopHost, RegistersItsMethodsAndReportsRequests) {
  eng::HostBridge bridge;
  std::ostringstream log;
  // Captured by reference, so the test can change the callback's answer after registration.
  bool storeAnswers = false;
  int storeCalls = 0;
  app::registerDesktopHost(bridge, log, "TW", [&] {
    ++storeCalls;
    return storeAnswers;
  });

  // Signatures are in JNI form: (I)V takes an int and returns nothing, ()Z returns a boolean,
  // which arrives here as an int.
  const auto* send = bridge.findStatic(app::kHostClass, "SendMsg", "(I)V");
  const auto* opened = bridge.findStatic(app::kHostClass, "storeOpened", "()Z");
  ASSERT_NE(send, nullptr);
  ASSERT_NE(opened, nullptr);
  // Two of these five codes leave a log line, and the callback runs once, for the store request.
  for (int code : {0, 1, 2, 3, -1}) (*send)({code});
  (*send)({});  // a malformed call is ignored, not a crash
  EXPECT_EQ(log.str(),
            "advert requested\nstore page requested; no software centre (xdg-open) to open it\n");
  EXPECT_EQ(storeCalls, 1);
  EXPECT_EQ(std::get<int>((*opened)({})), 0);
  // With the callback now succeeding, a second store request turns storeOpened from 0 to 1.
  storeAnswers = true;
  (*send)({2});
  EXPECT_EQ(std::get<int>((*opened)({})), 1);

  const auto* language = bridge.findStatic(app::kHostClass, "languageStr", "()Ljava/lang/String;");
  ASSERT_NE(language, nullptr);
  EXPECT_EQ(std::get<std::string>((*language)({})), "TW");
  // The signature is part of the lookup: the right name with another parameter type finds nothing.
  EXPECT_EQ(bridge.findStatic(app::kHostClass, "SendMsg", "(Ljava/lang/String;)V"), nullptr);
}

// xdg-open is looked up on PATH and started without a shell, with the page as one argument.
TEST(DesktopHost, StorePageIsOpenedByTheXdgOpenOnThePath) {
  namespace fs = std::filesystem;
  // The process id keeps test processes running at the same time out of each other's folder.
  const fs::path dir = fs::temp_directory_path() / ("pelnor-store-" + std::to_string(getpid()));
  fs::create_directories(dir / "empty");
  fs::create_directories(dir / "bin");
  const fs::path said = dir / "said.txt";
  {
    std::ofstream fake(dir / "bin" / "xdg-open");
    // Prints the argument count and then the arguments, each followed by a bar, so one argument X
    // gives 1|X|. The text goes to a .part file that is then renamed, so the wait below cannot see
    // a half-written result.
    fake << "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > '" << said.string() << ".part'\nmv '"
         << said.string() << ".part' '" << said.string() << "'\n";
  }
  // Includes the execute bit, without which the script could not be started.
  fs::permissions(dir / "bin" / "xdg-open", fs::perms::owner_all);

  // A folder without the program, an empty entry and a folder that does not exist: the search has
  // to get past all three.
  const std::string none = (dir / "empty").string() + "::/nonexistent";
  EXPECT_EQ(app::findOnPath("xdg-open", none.c_str()), "");
  EXPECT_FALSE(app::openStorePage(none.c_str()));
  EXPECT_FALSE(app::openStorePage(nullptr));

  // The same useless entries come first, so finding the script proves that the search goes on
  // after them.
  const std::string path = none + ":" + (dir / "bin").string();
  EXPECT_EQ(app::findOnPath("xdg-open", path.c_str()), (dir / "bin" / "xdg-open").string());
  ASSERT_TRUE(app::openStorePage(path.c_str()));
  // The script runs as its own process, so its file may appear after the call returns. 300 waits
  // of 10 ms allow about 3 s; after that the file reads as empty and the comparison fails.
  for (int i = 0; i < 300 && !fs::exists(said); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::ifstream in(said);
  // The extra parentheses keep this from being parsed as a function declaration.
  std::string args((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(args, std::string("1|appstream:") + app::kMetainfoId + "|");

  // The id is the one the package's AppStream file declares.
  std::ifstream meta(fs::path(PELNOR_SOURCE_DIR) / "assets/desktop/org.pelnor.Pelnor.metainfo.xml");
  // If the file cannot be opened the text stays empty, so the search below fails the test.
  std::string xml((std::istreambuf_iterator<char>(meta)), std::istreambuf_iterator<char>());
  EXPECT_NE(xml.find(std::string("<id>") + app::kMetainfoId + "</id>"), std::string::npos);
  fs::remove_all(dir);
}

}  // namespace
