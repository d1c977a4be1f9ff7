// A lookup still searching the old table when Initialize maps the API
// elsewhere: whatever that one call finds, the next call goes to the new
// table's function.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

#include "zt/hostapi/host_api_client.h"

namespace zttest {
namespace {

std::atomic<bool> g_initialized{false};
std::atomic<int> g_oldCallsAfterInitialize{0};

int32_t __stdcall OldFunction(const char*, int64_t) {
  if (g_initialized.load()) g_oldCallsAfterInitialize.fetch_add(1);
  return 1;
}

int32_t __stdcall NewFunction(const char*, int64_t) { return 2; }

std::string Entry(const char* name, int32_t(__stdcall* f)(const char*, int64_t)) {
  return "\"" + std::string(name) +
         "\":" + std::to_string(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(f)));
}

// About 16 MB of other APIs before the one called, so that its first
// lookup takes long enough for Initialize to run meanwhile.
std::string SlowTable(const char* name) {
  std::string table = "{";
  table.reserve(17u << 20);
  for (int i = 0; table.size() < (16u << 20); ++i) {
    table += "\"接口" + std::to_string(i) + "\":1,";
  }
  return table + Entry(name, &OldFunction) + "}";
}

TEST(OverlappingLookup, TheNextCallAfterInitializeGoesToTheNewTablesFunction) {
  const char* name = zt::ApiName(zt::Api::请求ssoseq);
  std::string slow = SlowTable(name);
  std::string fast = "{" + Entry(name, &NewFunction) + "}";
  zt::HostApiClient client;
  // Tries again should the first call finish before Initialize; the
  // overlap itself must be seen, or the test proves nothing.
  bool overlapped = false;
  for (int attempt = 0; attempt < 5 && !overlapped; ++attempt) {
    g_initialized = false;
    client.Initialize("钥匙", slow);
    std::thread first([&] { client.请求ssoseq(1); });
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    client.Initialize("钥匙", fast);
    g_initialized = true;
    first.join();
    overlapped = g_oldCallsAfterInitialize.exchange(0) == 1;
  }
  ASSERT_TRUE(overlapped) << "the first call never overlapped Initialize";
  EXPECT_EQ(client.请求ssoseq(1), 2);
  EXPECT_EQ(client.FindApiAddress(name),
            static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&NewFunction)));
}

}  // namespace
}  // namespace zttest
