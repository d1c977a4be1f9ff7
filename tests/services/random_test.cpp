// Random numbers: bounds, their normalisation and the per-thread generator.
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <thread>
#include <vector>

#include "zt/services/random.h"

namespace {

struct Range {
  std::optional<int32_t> minimum;
  std::optional<int32_t> maximum;
  int32_t low;   // smallest value allowed
  int32_t high;  // largest value allowed
};

// The generator yields 0 to 32767, so no result exceeds the low bound + 32767.
const Range kRanges[] = {
    {1000, 999999, 1000, 33767},
    {999999, 1000, 1000, 33767},
    {std::nullopt, std::nullopt, 0, 32767},
    {0, INT32_MAX, 0, 32767},
    {-50, 10, 0, 10},
    {10, -50, 0, 10},
    {-5, -7, 0, 0},
    {3, 5, 3, 5},
    {5, 3, 3, 5},
    {INT32_MAX - 2, std::nullopt, INT32_MAX - 2, INT32_MAX},
};

TEST(RandomNumber, StaysWithinTheNormalisedBounds) {
  for (const Range& r : kRanges) {
    int32_t seenLow = INT32_MAX, seenHigh = INT32_MIN;
    for (int i = 0; i < 5000; ++i) {
      const int32_t v = zt::RandomNumber(r.minimum, r.maximum);
      ASSERT_GE(v, r.low) << "range " << r.low << ".." << r.high;
      ASSERT_LE(v, r.high) << "range " << r.low << ".." << r.high;
      seenLow = std::min(seenLow, v);
      seenHigh = std::max(seenHigh, v);
    }
    // Small ranges are covered end to end; wide ones reach far into the
    // generator's 15 bits.
    if (r.high - r.low < 100) {
      EXPECT_EQ(seenLow, r.low);
      EXPECT_EQ(seenHigh, r.high);
    } else {
      EXPECT_GT(seenHigh - r.low, 30000);
    }
  }
}

TEST(RandomNumber, EqualBoundsGiveThatValue) {
  for (int32_t v : {0, 7, 999999, INT32_MAX}) EXPECT_EQ(zt::RandomNumber(v, v), v);
}

TEST(RandomNumber, EveryThreadStartsTheSameUnseededSequence) {
  auto firstDraws = [] {
    std::vector<int32_t> draws;
    std::thread t([&] {
      for (int i = 0; i < 50; ++i) draws.push_back(zt::RandomNumber(0, 32767));
    });
    t.join();
    return draws;
  };
  const std::vector<int32_t> first = firstDraws();
  for (int i = 0; i < 100; ++i) zt::RandomNumber();  // this thread's draws leave others alone
  EXPECT_EQ(firstDraws(), first);
  EXPECT_NE(first[0], first[1]);
}

}  // namespace
