#include "zt/services/random.h"

#include <utility>

namespace zt {
namespace {

// The classic linear congruential generator behind C's rand(): 15-bit
// results, starting from seed 1.
int NextDraw() {
  thread_local uint32_t state = 1;
  state = state * 214013u + 2531011u;
  return static_cast<int>((state >> 16) & 0x7FFF);
}

}  // namespace

int32_t RandomNumber(std::optional<int32_t> minimum, std::optional<int32_t> maximum) {
  int32_t low = minimum && *minimum > 0 ? *minimum : 0;
  int32_t high = maximum ? (*maximum > 0 ? *maximum : 0) : INT32_MAX;
  if (low > high) std::swap(low, high);
  if (low == high) return low;
  // 64 bits: the widest span, 2^31, does not fit in 32.
  const int64_t span = static_cast<int64_t>(high) - low + 1;
  return static_cast<int32_t>(low + NextDraw() % span);
}

}  // namespace zt
