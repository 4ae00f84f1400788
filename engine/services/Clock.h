// The wall clock the game reads (for reseeding its random generator).
#pragma once
#include <cstdint>
#include <ctime>

namespace eng {

class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds since the epoch.
  virtual int64_t nowSeconds() const = 0;
};

// The machine's own clock, for a real run (tests and scripts hand in a virtual one).
class SystemClock : public Clock {
 public:
  int64_t nowSeconds() const override { return static_cast<int64_t>(std::time(nullptr)); }
};

}  // namespace eng
