// The counters the memory checks rely on must see memory that is held: a
// block taken by new (the DLL's allocations go the same way) shows in the
// walked heap bytes, and a larger one in the committed bytes too.
#include <gtest/gtest.h>

#include <memory>

#include "heap_usage.h"

namespace {

TEST(HeapUsage, BlocksHeldByNewShowInBothCounters) {
  constexpr std::size_t kSmall = 48 * 1024, kLarge = 8 * 1024 * 1024;
  const long long heap0 = static_cast<long long>(loadtest::BusyHeapBytes());
  const long long committed0 = static_cast<long long>(loadtest::CommittedBytes());
  auto small = std::make_unique<char[]>(kSmall);
  const long long heap1 = static_cast<long long>(loadtest::BusyHeapBytes());
  auto large = std::make_unique<char[]>(kLarge);
  for (std::size_t i = 0; i < kLarge; i += 4096) large[i] = 1;  // commit every page
  const long long committed2 = static_cast<long long>(loadtest::CommittedBytes());

  EXPECT_GE(heap1 - heap0, static_cast<long long>(kSmall));
  EXPECT_LT(heap1 - heap0, static_cast<long long>(kSmall) + 4096);
  EXPECT_GE(committed2 - committed0, static_cast<long long>(kLarge));
  small.reset();
  EXPECT_LT(static_cast<long long>(loadtest::BusyHeapBytes()) - heap0,
            static_cast<long long>(kLarge) + 4096);
}

}  // namespace
