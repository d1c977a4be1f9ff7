// A host that leaves an inner call by a jump: the plug-in calls the host
// (outer), the host calls back into the plug-in, which calls the host again
// (inner), and the host jumps from the inner call back into its outer
// function and reuses the stack the inner frames lay on before the outer
// function returns. The outer call keeps its answer and leaves the stack
// and registers as they were, on several threads at once, and later calls
// still work.
#include <gtest/gtest.h>

#include <atomic>
#include <csetjmp>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "stack_probe.h"
#include "zt/hostapi/host_call.h"
#include "zt/hostapi/result_kinds.h"

namespace zttest {
namespace {

constexpr char kKey[] = "钥匙";

// How the host leaves the inner call: the C library's longjmp, or a jump
// of its own that restores the registers and nothing else.
enum class Jump { kLibrary, kOwn };

struct Case {
  const char* what;
  Jump jump;
  int innerWords;    // of the call that is left
  int innerDepth;    // 2: the inner call is itself made within an inner call
  bool callDeeper;   // after the jump, a whole inner call from further down the stack
  bool outerFaulty;  // the outer host function then takes a word less than passed
};

const Case kCases[] = {
    {"longjmp out of an inner call", Jump::kLibrary, 2, 1, false, false},
    {"a jump of the host's own", Jump::kOwn, 2, 1, false, false},
    {"an inner call of no words", Jump::kOwn, 0, 1, false, false},
    {"an inner call of 16 words", Jump::kLibrary, 16, 1, false, false},
    {"out of two calls within each other", Jump::kOwn, 3, 2, false, false},
    {"then a whole call further down", Jump::kLibrary, 2, 1, true, false},
    {"then a whole call below two left", Jump::kOwn, 2, 2, true, false},
    {"an outer function taking a word less", Jump::kLibrary, 2, 1, false, true},
    {"both, below two left", Jump::kOwn, 16, 2, true, true},
};

// What the host function that is running on this thread is to do.
struct HostThread {
  const Case* current = nullptr;
  std::jmp_buf library;
  void* own[5];
};
thread_local HostThread hostThread;

uint32_t AddressOf(const void* f) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(f)); }

int32_t __stdcall Balanced(const char*, uint32_t word) { return static_cast<int32_t>(word + 1); }

[[noreturn]] void JumpBack() {
  if (hostThread.current->jump == Jump::kLibrary) std::longjmp(hostThread.library, 1);
  __builtin_longjmp(hostThread.own, 1);
}

// Never returns, so whatever words it is called with.
int32_t __stdcall LeavesByAJump(const char*) { JumpBack(); }

int32_t CallLeft(int words) {
  const uint32_t at = AddressOf(reinterpret_cast<const void*>(&LeavesByAJump));
  using zt::CallHostFunction;
  using zt::result::Int32;
  switch (words) {
    case 0:
      return CallHostFunction<Int32>(at, kKey);
    case 2:
      return CallHostFunction<Int32>(at, kKey, 1u, 2u);
    case 3:
      return CallHostFunction<Int32>(at, kKey, 1u, 2u, 3u);
    default:
      return CallHostFunction<Int32>(at, kKey, int64_t{1}, int64_t{2}, int64_t{3}, int64_t{4},
                                     int64_t{5}, int64_t{6}, int64_t{7}, int64_t{8});
  }
}

// The host calls back into the plug-in, which calls the host again.
int32_t __stdcall CallsBack(const char*, uint32_t depth);

int32_t PluginCallback(uint32_t depth) {
  if (depth > 1) {
    return zt::CallHostFunction<zt::result::Int32>(
        AddressOf(reinterpret_cast<const void*>(&CallsBack)), kKey, depth - 1);
  }
  return CallLeft(hostThread.current->innerWords);
}

int32_t __stdcall CallsBack(const char*, uint32_t depth) { return PluginCallback(depth); }

// Calls back into the plug-in, whose call of `Balanced` passes a word more
// than it takes when `faulty`.
int32_t __stdcall CallsBackBalanced(const char*, uint32_t faulty) {
  const uint32_t at = AddressOf(reinterpret_cast<const void*>(&Balanced));
  zt::HostCallCheck check;
  int32_t answer = faulty ? zt::CallHostFunctionChecked<zt::result::Int32>(at, kKey, check, 10u, 0u)
                          : zt::CallHostFunctionChecked<zt::result::Int32>(at, kKey, check, 10u);
  return check.faulty ? -check.removedBytes : answer + 1;
}

// The host's own calls over the stack the inner frames lay on.
__attribute__((noinline)) void OverwriteStack() {
  volatile uint32_t junk[1024];
  for (volatile uint32_t& word : junk) word = 0x5A5A5A5A;
}

// A whole inner call made from further down the stack than the one left.
__attribute__((noinline)) int32_t CallFromFurtherDown() {
  volatile uint32_t below[256];
  below[0] = 0;
  return zt::CallHostFunction<zt::result::Int32>(
             AddressOf(reinterpret_cast<const void*>(&Balanced)), kKey, 6u) +
         static_cast<int32_t>(below[0]);
}

// What the outer function returns after the jump, and how the jump ended
// up: -1 for a later call that did not answer.
int32_t AfterTheJump(uint32_t round) {
  OverwriteStack();
  if (hostThread.current->callDeeper && CallFromFurtherDown() != 7) return -1;
  return static_cast<int32_t>(round * 3 + 1);
}

template <Jump kJump>
int32_t __stdcall Outer(const char*, uint32_t round) {
  volatile uint32_t kept = round;
  if constexpr (kJump == Jump::kLibrary) {
    if (setjmp(hostThread.library) == 0) PluginCallback(hostThread.current->innerDepth);
  } else {
    if (__builtin_setjmp(hostThread.own) == 0) PluginCallback(hostThread.current->innerDepth);
  }
  return AfterTheJump(kept);
}

// One outer call of the case; "" when it kept its answer, the stack and
// the registers, else what went wrong.
std::string OuterCall(const Case& c, uint32_t round) {
  hostThread.current = &c;
  const uint32_t outer = AddressOf(reinterpret_cast<const void*>(
      c.jump == Jump::kLibrary ? &Outer<Jump::kLibrary> : &Outer<Jump::kOwn>));
  zt::HostCallCheck check;
  int32_t answer = 0;
  auto run = [&] {
    answer = c.outerFaulty
                 ? zt::CallHostFunctionChecked<zt::result::Int32>(outer, kKey, check, round, 0u)
                 : zt::CallHostFunctionChecked<zt::result::Int32>(outer, kKey, check, round);
  };
  const int32_t drift = StackDriftOf(run);
  std::string failure;
  if (drift != 0) failure += " stack or registers changed (" + std::to_string(drift) + ")";
  const int32_t expected = c.outerFaulty ? 0 : static_cast<int32_t>(round * 3 + 1);
  if (answer != expected) failure += " answer " + std::to_string(answer);
  if (check.faulty != (c.outerFaulty ? 1u : 0u))
    failure += " faulty " + std::to_string(check.faulty);
  if (c.outerFaulty && check.faulty && check.removedBytes != 8) {
    failure += " removed " + std::to_string(check.removedBytes);
  }
  return failure;
}

// Later calls: plain and within another, balanced and faulty.
std::string LaterCallsWork() {
  const uint32_t balanced = AddressOf(reinterpret_cast<const void*>(&Balanced));
  const uint32_t callsBack = AddressOf(reinterpret_cast<const void*>(&CallsBackBalanced));
  int32_t plain = 0, within = 0, withinFaulty = 0;
  zt::HostCallCheck faulty;
  auto run = [&] {
    plain = zt::CallHostFunction<zt::result::Int32>(balanced, kKey, 41u);
    zt::CallHostFunctionChecked<zt::result::Int32>(balanced, kKey, faulty, 41u, 0u);
    within = zt::CallHostFunction<zt::result::Int32>(callsBack, kKey, 0u);
    withinFaulty = zt::CallHostFunction<zt::result::Int32>(callsBack, kKey, 1u);
  };
  if (StackDriftOf(run) != 0) return "later calls: stack or registers changed";
  if (plain != 42 || !faulty.faulty || faulty.removedBytes != 8 || within != 12 ||
      withinFaulty != -8) {
    return "later calls answered " + std::to_string(plain) + ", " +
           std::to_string(faulty.removedBytes) + ", " + std::to_string(within) + ", " +
           std::to_string(withinFaulty);
  }
  return "";
}

TEST(AbandonedCall, AnInnerCallLeftByAJumpLeavesTheOuterCallIntactOnEveryThread) {
  constexpr int kThreads = 8;
  constexpr uint32_t kRounds = 300;
  std::vector<std::string> failures(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&failures, t] {
      for (uint32_t round = 0; round < kRounds && failures[t].empty(); ++round) {
        for (const Case& c : kCases) {
          std::string failure = OuterCall(c, round);
          if (failure.empty()) failure = LaterCallsWork();
          if (!failure.empty()) {
            failures[t] = "round " + std::to_string(round) + ", " + c.what + ": " + failure;
            break;
          }
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(failures[t], "") << "thread " << t;
}

}  // namespace
}  // namespace zttest
