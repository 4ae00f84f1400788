// The wall clock the game reads (for reseeding its random generator).
#pragma once
#include <cstdint>

namespace eng {

class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds since the epoch.
  virtual int64_t nowSeconds() const = 0;
};

}  // namespace eng
