// 初始化 repeated thousands of times: every call replaces the client's key
// and table copies, the plug-in's name and the record it returns, so nothing
// may pile up. Measured with the process's own counters after a warm-up.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "heap_usage.h"
#include "plugin_under_load.h"

namespace {

constexpr int kWarmUp = 200;
constexpr int kRegistrations = 5000;
// Walked heap bytes are exact; the slack only covers what the runtime keeps
// for itself now and then. A leak of one small text per call is 5000 times
// its size and overruns it.
constexpr long long kHeapSlack = 16 * 1024;
constexpr long long kCommittedSlack = 1024 * 1024;

// A table of a host's size (its copy is kept on every call), with the one
// real entry last.
std::string LargeTable(const std::string& realTable) {
  std::string table = "{";
  for (int i = 0; i < 400; ++i) {
    table += "\"接口" + std::to_string(i) + "\":" + std::to_string(268435456 + i) + ",";
  }
  return table + realTable.substr(1);
}

TEST(RegistrationMemory, ThousandsOfRegistrationsLeaveTheHeapAsItWas) {
  loadtest::PluginUnderLoad p;
  const std::string table = LargeTable(p.TableText());
  const std::string first = p.Plugin().Initialize(table.c_str(), "key-0");
  ASSERT_GT(first.size(), 19284u);

  auto registerTimes = [&](int from, int count) {
    for (int i = from; i < from + count; ++i) {
      // Keys of changing length, so a freed copy cannot simply be reused.
      const std::string key = "key-" + std::string(static_cast<std::size_t>(i % 7), 'k');
      const char* json = p.Plugin().Initialize(i % 2 ? table.c_str() : nullptr, key.c_str());
      if (!json || first != json) {
        ADD_FAILURE() << "registration " << i << " returned another record";
        return;
      }
    }
  };
  registerTimes(1, kWarmUp);
  const long long heapBefore = static_cast<long long>(loadtest::BusyHeapBytes());
  const long long committedBefore = static_cast<long long>(loadtest::CommittedBytes());
  registerTimes(kWarmUp + 1, kRegistrations);
  const long long heapGrowth = static_cast<long long>(loadtest::BusyHeapBytes()) - heapBefore;
  const long long committedGrowth =
      static_cast<long long>(loadtest::CommittedBytes()) - committedBefore;

  std::printf(
      "[load] %d registrations (table %zu bytes, record %zu bytes): heap %+lld bytes, "
      "committed %+lld bytes\n",
      kRegistrations, table.size(), first.size(), heapGrowth, committedGrowth);
  EXPECT_LT(heapGrowth, kHeapSlack);
  EXPECT_LT(committedGrowth, kCommittedSlack);
  // Registered once more with the table, the client still finds its entry.
  ASSERT_NE(p.Plugin().Initialize(table.c_str(), "key"), nullptr);
  EXPECT_EQ(p.Plugin().AppStart(), 0);
  p.StoreTail("尾");
  EXPECT_EQ(p.Send("m"), loadtest::Result("m\r\n尾"));
}

}  // namespace
