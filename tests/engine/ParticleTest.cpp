// Particle systems: emission for the duration, ageing, the particle cap, repeatable draws,
// removal once finished, and a missing file that still removes itself.
#include <gtest/gtest.h>

#include "engine/core/Particle.h"
#include "tests/engine/WidgetRig.h"

namespace widgettest {
namespace {

using namespace eng;

// 60 particles a second living 0.5 s, from the texture beside the file.
constexpr const char* kBurst = R"(<plist version="1.0"><dict>
  <key>maxParticles</key><integer>100</integer>
  <key>duration</key><real>-1</real>
  <key>emissionRate</key><real>60</real>
  <key>particleLifespan</key><real>0.5</real>
  <key>angle</key><real>90</real><key>angleVariance</key><real>30</real>
  <key>speed</key><real>100</real><key>speedVariance</key><real>20</real>
  <key>gravityy</key><real>-50</real>
  <key>startParticleSize</key><real>20</real>
  <key>finishParticleSize</key><real>0</real>
  <key>startColorRed</key><real>1</real><key>startColorGreen</key><real>0.5</real>
  <key>startColorBlue</key><real>0</real><key>startColorAlpha</key><real>1</real>
  <key>textureFileName</key><string>s1.png</string>
</dict></plist>)";

// Supplies a fake texture and particle file to each test. The rig's frames(n) moves time on, and
// the counts below take 60 frames as one second.
class ParticleTest : public WidgetTest {
 protected:
  ParticleTest() {
    gfx().declare("fx/s1.png", 32, 32);
    files().put("fx/mylizi.plist", kBurst);
  }
  // A system in a batch, as the menus add them.
  Ptr<ParticleSystem> staged(float duration, bool autoRemove) {
    auto ps = ParticleSystem::create("fx/mylizi.plist");
    ps->setDuration(duration);
    ps->setAutoRemoveOnFinish(autoRemove);
    ps->setPosition(300, 400);
    batch = ParticleBatchNode::create("fx/s1.png", 500);
    batch->addChild(ps);
    scene().addChild(batch, 100000);
    return ps;
  }
  Ptr<ParticleBatchNode> batch;
};

TEST_F(ParticleTest, EmitsForItsDurationThenRemovesItselfAfterTheLastDies) {
  auto ps = staged(0.2f, true);
  frames(12);  // 0.2 s at 60 a second
  // 12 births, and none has died yet since each lives 0.5 s. The margin of one allows for rounding
  // at the frame edges.
  EXPECT_NEAR(double(ps->particleCount()), 12, 1);
  // Inactive means only that emission is over: the living particles still age, and the system
  // stays in its batch until they are gone.
  EXPECT_FALSE(ps->isActive());
  size_t peak = ps->particleCount();
  frames(10);
  EXPECT_LE(ps->particleCount(), peak);  // nothing new once emission ended
  EXPECT_EQ(ps->getParent(), batch.get());
  // 52 frames in all, about 0.87 s, which is past the last death at 0.7 s.
  frames(30);  // the last one was born at 0.2 s and lives 0.5 s
  EXPECT_EQ(ps->particleCount(), 0u);
  EXPECT_EQ(ps->getParent(), nullptr);
  EXPECT_EQ(batch->getChildrenCount(), 0u);
}

TEST_F(ParticleTest, EndlessSystemsSettleAtBirthRateTimesLifeAndStayPut) {
  auto ps = staged(-1, true);
  frames(120);
  // 60 a second times 0.5 s is 30 alive, well under the file's cap of 100, so it is the balance of
  // births and deaths that holds the number.
  EXPECT_NEAR(double(ps->particleCount()), 30, 2);
  EXPECT_TRUE(ps->isActive());
  // Auto-removal is on but waits for emission to end, which an endless system does only when
  // stopped. The 40 frames after it, about 0.67 s, outlast the 0.5 s life of the final particles.
  ps->stopSystem();
  frames(40);
  EXPECT_EQ(ps->getParent(), nullptr);
}

TEST_F(ParticleTest, TheSameFileDrawsTheSameParticles) {
  auto a = staged(-1, false);
  frames(20);
  auto first = render().draws;
  // The first system must leave the scene, or its draws would be mixed into the second recording.
  scene().removeAllChildren();
  auto b = staged(-1, false);
  frames(20);
  auto second = render().draws;
  ASSERT_FALSE(first.empty());
  ASSERT_EQ(first.size(), second.size());
  // Compared index by index, so the order of drawing must repeat as well as the places and sizes.
  for (size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(first[i].texture, "fx/s1.png");
    EXPECT_EQ(first[i].origin(), second[i].origin());
    EXPECT_EQ(first[i].size, second[i].size);
  }
  // Colour comes from the file; particles shrink towards the finish size as they age.
  EXPECT_EQ(first[0].modulate.r, 255);
  // Strictly below the start size of 20: even the newest particle has aged a little by the time it
  // is drawn.
  for (const auto& d : first) EXPECT_LT(d.size.width, 20.f);
}

TEST_F(ParticleTest, MissingFileEmitsNothingAndStillRemovesItself) {
  testing::internal::CaptureStderr();
  auto ps = ParticleSystem::create("fx/none.plist");
  // Every burst of a run asks again; the player hears of it once.
  for (int i = 0; i < 5; ++i) ParticleSystem::create("fx/none.plist");
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  // A missing file still gives a usable object, so callers can set it up and add it as usual.
  ASSERT_TRUE(ps);
  ps->setDuration(0.2f);
  ps->setAutoRemoveOnFinish(true);
  scene().addChild(ps);
  // Three frames are 0.05 s, less than the 0.2 s duration: an empty system goes without waiting
  // its time out.
  frames(3);
  EXPECT_EQ(ps->particleCount(), 0u);
  EXPECT_EQ(ps->getParent(), nullptr);
}

TEST_F(ParticleTest, BadNumbersNeverHangOrExhaustMemory) {
  // Puts a case's keys into an otherwise valid file with a short duration, so that each system
  // comes to an end and its removal can be checked.
  auto file = [](const std::string& keys) {
    return "<plist><dict>" + keys +
           "<key>duration</key><real>0.2</real>"
           "<key>textureFileName</key><string>s1.png</string></dict></plist>";
  };
  struct Case {
    const char* name;
    std::string keys;
    size_t maxAlive;  // most particles alive at any frame
    bool reported;    // one stderr line at creation
  };
  // Zero or negative life leaves nothing alive whatever the rate, and is not reported. An infinite
  // rate is reported and emits nothing. In the last row 1e12 a second means over 16 billion births
  // in one frame, so the count is held at 10000 instead of the two billion asked for.
  const Case cases[] = {
      {"huge rate, dead at birth",
       "<key>emissionRate</key><real>1e30</real><key>particleLifespan</key><real>0</real>", 0,
       false},
      {"infinite rate", "<key>emissionRate</key><real>inf</real>", 0, true},
      {"negative life",
       "<key>emissionRate</key><real>1e9</real><key>particleLifespan</key>"
       "<real>-3</real>",
       0, false},
      {"two billion particles",
       "<key>maxParticles</key><integer>2000000000</integer><key>emissionRate</key>"
       "<real>1e12</real><key>particleLifespan</key><real>0.1</real>",
       10000, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A file of its own each: a broken asset is reported once a run.
    const std::string name = std::string("fx/bad ") + c.name + ".plist";
    files().put(name, file(c.keys));
    testing::internal::CaptureStderr();
    auto ps = ParticleSystem::create(name);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), c.reported ? 1 : 0) << err;
    ps->setAutoRemoveOnFinish(true);
    scene().addChild(ps);
    size_t most = 0;
    // Stepping one frame at a time catches the peak. 30 frames, 0.5 s, cover the longest case: 0.2
    // s of emission plus 0.1 s of life.
    for (int i = 0; i < 30; ++i) {
      frames(1);
      most = std::max(most, ps->particleCount());
    }
    // Equality, not an upper bound: the capped case must also reach its 10000.
    EXPECT_EQ(most, c.maxAlive);
    EXPECT_EQ(ps->getParent(), nullptr) << "the finished system was not removed";
  }
}

TEST_F(ParticleTest, TextureNamesOutsideTheAssetFolderAreRefused) {
  // An absolute path, a name that climbs at once, and one that enters a folder first but then goes
  // up twice, which a check of the first characters alone would miss.
  for (const char* tex : {"/etc/passwd", "../../secret.png", "sub/../../x.png"}) {
    SCOPED_TRACE(tex);
    const std::string name = std::string("fx/out ") + tex + ".plist";
    files().put(name, std::string("<plist><dict><key>textureFileName</key><string>") + tex +
                          "</string></dict></plist>");
    testing::internal::CaptureStderr();
    auto ps = ParticleSystem::create(name);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("outside the asset folder"), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  }
}

TEST_F(ParticleTest, ResetStartsEmissionAgain) {
  // Without auto-removal the finished system stays in the scene, so it can be started again.
  auto ps = staged(0.1f, false);
  // 40 frames, about 0.67 s, outlast 0.1 s of emission plus 0.5 s of life.
  frames(40);
  EXPECT_EQ(ps->particleCount(), 0u);
  EXPECT_FALSE(ps->isActive());
  ps->resetSystem();
  EXPECT_TRUE(ps->isActive());
  frames(3);
  EXPECT_GT(ps->particleCount(), 0u);
  EXPECT_EQ(ps->describe(), "fx/mylizi.plist");
}

}  // namespace
}  // namespace widgettest
