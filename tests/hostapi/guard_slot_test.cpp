// The guard keeps its chain in TLS slots of its own, allocated on the first
// guarded call of the process. Here the first 64 slots are taken before it,
// so it gets slots the system keeps in an array of each thread, made on the
// thread's first use: the guarded call must work there too, on this thread
// and on a new one, and so must a call made within a call, which the guard
// records in its second slot. A process of its own, so that no guarded call
// came before.
#include <windows.h>
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "stack_probe.h"
#include "zt/hostapi/host_call.h"
#include "zt/hostapi/result_kinds.h"
#include "zt/testhost/fake_host.h"

extern "C" volatile uint32_t ZtGuardSlotBase;
extern "C" volatile uint32_t ZtGuardChainBase;

namespace zttest {
namespace {

constexpr uint32_t kExpansionSlots = 0xF94;  // the TEB's field the slot is then reached by

struct Outcome {
  int32_t balancedValue = 0;
  zt::HostCallCheck faulty;
  zt::HostCallCheck faultyWithin;
  int32_t callingBackValue = 0;
  int32_t drift = -1;
};

Outcome CallBoth(uint32_t balanced, uint32_t tooMany, uint32_t callingBack) {
  Outcome outcome;
  auto run = [&] {
    zt::HostCallCheck check;
    outcome.balancedValue =
        zt::CallHostFunctionChecked<zt::result::Int32>(balanced, "钥匙", check, int64_t{1}, 2);
    zt::CallHostFunctionChecked<zt::result::Int32>(tooMany, "钥匙", outcome.faulty, int64_t{1}, 2);
    outcome.callingBackValue = zt::CallHostFunctionChecked<zt::result::Int32>(
        callingBack, "钥匙", check, reinterpret_cast<uintptr_t>(&outcome.faultyWithin));
  };
  outcome.drift = StackDriftOf(run);
  return outcome;
}

TEST(GuardSlot, ASlotBeyondTheFirst64WorksOnEveryThread) {
  std::vector<DWORD> taken;
  for (DWORD index = TlsAlloc(); index != TLS_OUT_OF_INDEXES && index < 64; index = TlsAlloc()) {
    taken.push_back(index);
  }
  zt::testkit::FakeHost host;
  uint32_t balanced = host.Add("相符", 4, [](const zt::testkit::Call&) { return 42; });
  uint32_t tooMany = host.Add("多取", 6);
  // Calls back into the plug-in, which calls 多取 within this call.
  uint32_t callingBack = host.Add("回调", 2, [tooMany](const zt::testkit::Call& c) {
    auto* faulty = reinterpret_cast<zt::HostCallCheck*>(c.words[1]);
    zt::CallHostFunctionChecked<zt::result::Int32>(tooMany, "钥匙", *faulty, int64_t{1}, 2);
    return 9;
  });

  for (int thread = 0; thread < 2; ++thread) {
    SCOPED_TRACE(thread == 0 ? "this thread" : "a new thread");
    Outcome outcome;
    if (thread == 0) {
      outcome = CallBoth(balanced, tooMany, callingBack);
    } else {
      std::thread([&] { outcome = CallBoth(balanced, tooMany, callingBack); }).join();
    }
    EXPECT_EQ(ZtGuardSlotBase, kExpansionSlots);
    EXPECT_EQ(ZtGuardChainBase, kExpansionSlots);
    EXPECT_EQ(outcome.drift, 0);
    EXPECT_EQ(outcome.balancedValue, 42);
    EXPECT_EQ(outcome.faulty.faulty, 1u);
    EXPECT_EQ(outcome.faulty.removedBytes, 24);
    EXPECT_EQ(outcome.callingBackValue, 9);
    EXPECT_EQ(outcome.faultyWithin.faulty, 1u);
    EXPECT_EQ(outcome.faultyWithin.removedBytes, 24);
  }
  for (DWORD index : taken) TlsFree(index);
}

}  // namespace
}  // namespace zttest
