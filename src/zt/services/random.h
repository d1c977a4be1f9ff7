// Pseudo-random whole numbers. Free of windows.h.
#pragma once

#include <cstdint>
#include <optional>

namespace zt {

// A number from minimum to maximum. A missing or negative minimum counts as 0,
// a missing maximum as 2147483647, a negative one as 0; bounds in the wrong
// order are swapped. The draw is minimum + (r mod span) with r from 0 to
// 32767, so a result never exceeds minimum + 32767. Each thread has its own
// generator, never seeded: every thread starts with the same sequence.
int32_t RandomNumber(std::optional<int32_t> minimum = std::nullopt,
                     std::optional<int32_t> maximum = std::nullopt);

}  // namespace zt
