// A host that calls the hook from several threads: each thread's answer stays
// its own until that thread calls again, whatever the others do, and the
// answers of threads that end, or of all threads at unload, are released.
#include <gtest/gtest.h>
#include <malloc.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "heap_usage.h"
#include "plugin_under_load.h"

namespace {

using loadtest::PluginUnderLoad;
using loadtest::Result;

constexpr long long kHeapSlack = 64 * 1024;

long long HeapBytes() { return static_cast<long long>(loadtest::BusyHeapBytes()); }

// Copied right after the call returned, with no lock between the threads;
// the answer's block is looked at too (see below).
TEST(ThreadResults, TwoHostThreadsCopyingAtOnceGetOnlyTheirOwnBody) {
  constexpr int kPerThread = 20000;
  PluginUnderLoad p;
  p.StoreTail("尾");
  auto sender = [&](char letter, int& wrong, std::string& firstWrong) {
    const std::string body(300, letter);
    const std::string expected = body + "\r\n尾";
    zt::PluginMessage m;
    m.body = body.c_str();
    for (int i = 0; i < kPerThread; ++i) {
      const char* r = p.Plugin().OnPluginMessage(&m);
      const Result answer = r ? Result(r) : std::nullopt;
      if (answer == expected && _msize(const_cast<char*>(r)) == expected.size() + 1) continue;
      if (wrong++ == 0) firstWrong = answer ? answer->substr(0, 40) : "<null>";
    }
  };
  int wrongA = 0, wrongB = 0;
  std::string firstA, firstB;
  std::thread a(sender, 'A', std::ref(wrongA), std::ref(firstA));
  std::thread b(sender, 'B', std::ref(wrongB), std::ref(firstB));
  a.join();
  b.join();
  EXPECT_EQ(wrongA, 0) << "A's first wrong answer began " << firstA;
  EXPECT_EQ(wrongB, 0) << "B's first wrong answer began " << firstB;
}

TEST(ThreadResults, AnAnswerStaysValidWhileAnotherThreadCalls) {
  PluginUnderLoad p;
  p.StoreTail("尾");
  const std::string body(40, 'x');
  zt::PluginMessage m;
  m.body = body.c_str();
  std::atomic<const char*> mine{nullptr};
  std::atomic<bool> otherDone{false};
  std::thread owner([&] {
    mine = p.Plugin().OnPluginMessage(&m);
    while (!otherDone) Sleep(1);
  });
  while (!mine) Sleep(1);
  for (int i = 0; i < 1000; ++i) {
    const std::string other(40, static_cast<char>('a' + i % 26));
    EXPECT_EQ(p.Send(other.c_str()), Result(other + "\r\n尾"));
  }
  // Wine's heap leaves a released block's bytes in place for a while, so the
  // block itself is checked too: still held, it is exactly the answer's size.
  const std::string expected = body + "\r\n尾";
  EXPECT_EQ(_msize(const_cast<char*>(mine.load())), expected.size() + 1);
  EXPECT_EQ(std::string(mine.load()), expected);
  otherDone = true;
  owner.join();
}

// A host may register on a thread of its own and read the record after that
// thread has ended: the record stays until that thread's next 初始化 or
// unload, where the hook's answer goes with its thread.
TEST(ThreadResults, TheRecordOutlivesTheThreadThatRegistered) {
  PluginUnderLoad p;
  const std::string table = p.TableText();
  const char* record = nullptr;
  // Released, its bytes would stay in place a while (see above): the heap
  // tells whether it is still held.
  const long long before = HeapBytes();
  std::thread registering([&] { record = p.Plugin().Initialize(table.c_str(), "load-key"); });
  registering.join();
  const long long held = HeapBytes() - before;
  ASSERT_NE(record, nullptr);
  const std::string expected = record;
  EXPECT_GE(held, static_cast<long long>(expected.size()));
  // Compared, not printed: the record is some 19 KB.
  EXPECT_TRUE(p.Plugin().Initialize(table.c_str(), "load-key") == expected);
  EXPECT_TRUE(std::string(record) == expected) << "the first record changed after its thread ended";
}

// A thread per message: each thread's answer goes when the thread ends.
TEST(ThreadResults, AThreadPerMessageLeavesNothingBehind) {
  constexpr int kThreads = 2000;
  PluginUnderLoad p;
  p.StoreTail("尾");
  const std::string body(1000, 'b');
  auto oneMessage = [&] { EXPECT_EQ(p.Send(body.c_str()), Result(body + "\r\n尾")); };
  for (int i = 0; i < 50; ++i) std::thread(oneMessage).join();
  const long long before = HeapBytes();
  for (int i = 0; i < kThreads; ++i) std::thread(oneMessage).join();
  const long long growth = HeapBytes() - before;
  std::printf("[load] %d threads of one message each: heap %+lld bytes\n", kThreads, growth);
  EXPECT_LT(growth, kHeapSlack);
}

// Threads that still live when the plug-in goes: their answers go with it.
TEST(ThreadResults, UnloadReleasesTheAnswersOfThreadsStillRunning) {
  constexpr int kThreads = 4;
  const std::string body(256 * 1024, 'u');
  auto cycle = [&] {
    zt::testkit::PluginLibrary plugin;
    ASSERT_TRUE(plugin.Loaded());
    zt::PluginMessage m;
    m.body = body.c_str();
    std::atomic<int> answered{0};
    std::atomic<bool> unloaded{false};
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
      threads.emplace_back([&] {
        if (plugin.OnPluginMessage(&m)) ++answered;
        while (!unloaded) Sleep(1);
      });
    }
    while (answered < kThreads) Sleep(1);
    plugin.Unload();
    unloaded = true;
    for (std::thread& t : threads) t.join();
  };
  cycle();
  const long long before = HeapBytes();
  cycle();
  const long long growth = HeapBytes() - before;
  std::printf("[load] %d answers of %zu bytes held at unload: heap %+lld bytes\n", kThreads,
              body.size(), growth);
  EXPECT_LT(growth, kHeapSlack);
}

}  // namespace
