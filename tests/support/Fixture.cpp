// HeadlessTest: builds a headless director over the built assets for every test and tears it down.
#include "tests/support/Fixture.h"

#include <cstdlib>
#include <system_error>

#include "engine/sdl/SdlGraphics.h"
#if __has_include("game/shell/AppDelegate.h")
#include "game/shell/AppDelegate.h"
// Builds a complete headless game environment for one test: a temporary data directory, services
// that record or simulate, a director over them and a runner that drives it. SetUp creates them in
// dependency order, and TearDown ends the director first and then releases them roughly in
// reverse. Starting the game is a separate step, so a test can also work with the bare director.
// Node lookup goes through a fresh dump of the running scene, and centreOf turns the node found
// into a point to touch.
#define PELNOR_HAS_APP_DELEGATE 1
#endif

namespace testsupport {

namespace {
constexpr const char* kHostClass = "com.mirevo.pelnor/pelnor";

std::filesystem::path makeTempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "pelnor-test-XXXXXX").string();
  // mkdtemp overwrites the X characters in place, which is why it gets the string's own buffer. On
  // failure the test is marked as failed but goes on in the system's temporary directory.
  if (!mkdtemp(tmpl.data())) {
    ADD_FAILURE() << "cannot create a temporary data directory";
    return std::filesystem::temp_directory_path();
  }
  return tmpl;
}
}  // namespace

void HeadlessTest::SetUp() {
  dataDir_ = makeTempDir();
  files_ = std::make_unique<eng::DiskFileSystem>(dataDir_.string() + "/");
  files_->addSearchPath(PELNOR_ASSET_DIR);
  graphics_ = makeGraphics(*files_);
  clock_ = std::make_unique<eng::headless::VirtualClock>(seed_);
  installRecordingHost();
  // Services holds plain pointers. The fixture keeps ownership, so these objects must outlive the
  // director.
  eng::Services s;
  s.graphics = graphics_.get();
  s.audio = &audio_;
  s.files = files_.get();
  s.settings = settings_.get();
  s.host = &host_;
  s.clock = clock_.get();
  director_ = std::make_unique<eng::Director>(s);
  // The director needs the clock's address first, so the clock learns of its director only
  // afterwards.
  clock_->attach(director_.get());
  runner_ = std::make_unique<eng::headless::Runner>(*director_);
}

std::unique_ptr<eng::Graphics> HeadlessTest::makeGraphics(eng::FileSystem& files) {
  return std::make_unique<eng::SdlGraphics>(files);
}

void HeadlessTest::TearDown() {
  // Exit hooks of the scene run first, then the game's own shutdown, while every service is alive.
  if (director_) director_->end();
  app_.reset();
  runner_.reset();
  director_.reset();
  graphics_.reset();
  files_.reset();
  std::error_code ec;
  // Only a directory with the prefix given by makeTempDir is deleted; the fallback, for example
  // /tmp, must survive.
  if (!dataDir_.empty() && dataDir_.filename().string().rfind("pelnor-test-", 0) == 0)
    std::filesystem::remove_all(dataDir_, ec);
}

void HeadlessTest::installRecordingHost() {
  host_.registerStatic(kHostClass, "SendMsg", "(I)V", [this](const std::vector<eng::HostValue>& a) {
    // A missing or non-integer argument is logged as -1, so the call still counts.
    const int* v = a.empty() ? nullptr : std::get_if<int>(&a[0]);
    hostLog_.sendMsg.push_back(v ? *v : -1);
    return eng::HostValue{};
  });
  host_.registerStatic(kHostClass, "languageStr", "()Ljava/lang/String;",
                       [this](const std::vector<eng::HostValue>&) {
                         ++hostLog_.languageCalls;
                         return eng::HostValue{hostLog_.language};
                       });
}

void HeadlessTest::launchGame() {
#ifdef PELNOR_HAS_APP_DELEGATE
  auto app = std::make_shared<AppDelegate>();
  // The shared_ptr<void> remembers how to destroy an AppDelegate, so app_.reset() runs the real
  // destructor.
  app_ = app;
  ASSERT_TRUE(app->applicationDidFinishLaunching());
#else
  GTEST_SKIP() << "the game's start-up is not built yet";
#endif
}

void HeadlessTest::enterBackground() {
#ifdef PELNOR_HAS_APP_DELEGATE
  if (app_) std::static_pointer_cast<AppDelegate>(app_)->applicationDidEnterBackground();
#endif
}

std::vector<eng::headless::DumpEntry> HeadlessTest::scene() const {
  return eng::headless::collectScene(*director_);
}

eng::Node* HeadlessTest::find(const std::string& cls, int tag) const {
  for (const auto& e : scene())
    if (e.cls == cls && (tag < 0 || e.tag == tag)) return e.node;
  return nullptr;
}

eng::Vec2 HeadlessTest::centreOf(const eng::Node* n) {
  if (!n) return {};
  eng::Size s = n->getContentSize();
  // The local centre of a 100 x 40 node is (50, 20); the transform then applies its own and its
  // ancestors' placement.
  return n->nodeToWorldTransform().apply({s.width / 2, s.height / 2});
}

}  // namespace testsupport
