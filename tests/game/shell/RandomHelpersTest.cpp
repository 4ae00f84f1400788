// Shuffles and distinct draws: always permutations or distinct in-range numbers, and repeatable
// from the engine's clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <set>
#include <vector>

#include "shell/Helpers.h"
#include "tests/game/shell/BareDirector.h"

namespace {

// The draws and shuffles use the process-wide drand48 generator, so each test seeds it first and a
// failure can be repeated. Results are checked by collecting them in a set or sorting them, which
// shows duplicates and gaps whatever the order. The last test seeds from the virtual clock
// instead.
TEST(UnRepeatRandNum, AlwaysDistinctAndInRange) {
  const int seed = 12345;  // logged by the failure message
  srand48(seed);
  for (int range = 1; range <= 40; ++range) {
    // max keeps the step at 1 for ranges below 5, where range / 5 is 0 and the loop would never
    // end.
    for (int count = 0; count <= range; count += std::max(1, range / 5)) {
      // A slot left unwritten keeps -1 and fails the range check.
      std::vector<int> a(count, -1);
      g_getUnReaptRandNum(range, count, a.data());
      std::set<int> seen(a.begin(), a.end());
      ASSERT_EQ(seen.size(), static_cast<size_t>(count)) << "seed " << seed << " range " << range;
      for (int v : a) ASSERT_TRUE(v >= 0 && v < range) << "seed " << seed << " value " << v;
    }
  }
}

TEST(UnRepeatRandNum, AllOfTheRangeIsAPermutation) {
  srand48(7);
  for (int round = 0; round < 50; ++round) {
    int a[4];
    g_getUnReaptRandNum(4, 4, a);
    std::sort(a, a + 4);
    EXPECT_EQ(std::vector<int>(a, a + 4), (std::vector<int>{0, 1, 2, 3}));
  }
}

TEST(UnRepeatRandNum, EveryValueCanBeDrawn) {
  srand48(99);
  std::set<int> firsts;
  for (int round = 0; round < 500; ++round) {
    int a[3];
    g_getUnReaptRandNum(10, 3, a);
    firsts.insert(a[0]);
    firsts.insert(a[2]);
  }
  EXPECT_EQ(firsts.size(), 10u);
}

TEST(RandomArr, ShufflesIntoAPermutation) {
  srand48(3);
  std::vector<int> v(25);
  std::iota(v.begin(), v.end(), 0);
  std::vector<int> shuffled = v;
  g_randomArr(shuffled.data(), static_cast<int>(shuffled.size()));
  EXPECT_NE(shuffled, v);
  std::sort(shuffled.begin(), shuffled.end());
  EXPECT_EQ(shuffled, v);
  g_randomArr(nullptr, 0);  // an empty array is fine
}

TEST(RandomSeed, ReseedingFromTheClockRepeatsTheDraws) {
  testsupport::TempDir dir;
  testsupport::BareDirector bare(dir);  // virtual clock at 1000 s
  g_srandByClock();
  const long first = lrand48();
  // An extra draw moves the generator on, so only reseeding can bring the first value back.
  lrand48();
  g_srandByClock();
  EXPECT_EQ(lrand48(), first);
  srand48(1000);
  EXPECT_EQ(lrand48(), first);
}

}  // namespace
