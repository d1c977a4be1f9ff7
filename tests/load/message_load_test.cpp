// The hook under load: a hundred thousand messages while another thread keeps
// changing the stored tail, and two host threads sending at once. Every
// answer that may be read is checked byte for byte; the heap is compared
// after a warm-up.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "heap_usage.h"
#include "plugin_under_load.h"

namespace {

using loadtest::PluginUnderLoad;
using loadtest::Result;

constexpr long long kHeapSlack = 64 * 1024;

// The tails the changer cycles through: stored form, and what a message
// carries behind its body. The empty one lets the body pass unchanged.
struct Tail {
  const char* stored;
  const char* appended;
};
const std::array<Tail, 3> kTails = {{
    {"甲\\n第二行", "\r\n甲\r\n第二行"},
    {"乙", "\r\n乙"},
    {"", ""},
}};

// Which of kTails the answer carries for this body, or -1 for anything else.
int TailIn(const Result& answer, const std::string& body) {
  if (!answer) return -1;
  for (std::size_t k = 0; k < kTails.size(); ++k) {
    if (*answer == body + kTails[k].appended) return static_cast<int>(k);
  }
  return -1;
}

// Saves the next tail of kTails about once a millisecond until stopped, as a
// user typing in the settings window would.
class TailChanger {
 public:
  explicit TailChanger(const PluginUnderLoad& p)
      : thread_([this, &p] {
          for (std::size_t k = 1; !stop_; ++k) {
            p.StoreTail(kTails[k % kTails.size()].stored);
            ++changes_;
            Sleep(1);
          }
        }) {}
  ~TailChanger() { Stop(); }
  int Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    return changes_;
  }

 private:
  std::atomic<bool> stop_{false};
  std::atomic<int> changes_{0};
  std::thread thread_;
};

struct Tally {
  std::array<int, kTails.size()> seen{};
  int wrong = 0;
  std::string firstWrong;

  void Count(const Result& answer, const std::string& body) {
    const int k = TailIn(answer, body);
    if (k >= 0) {
      ++seen[static_cast<std::size_t>(k)];
    } else if (wrong++ == 0) {
      firstWrong = answer ? *answer : "<null>";
    }
  }
};

// Stores tail k and sends warm-up messages, so the plug-in has made the
// allocations it keeps; then notes the heap to compare against afterwards.
void WarmUp(const PluginUnderLoad& p, std::size_t k, long long& heapBefore) {
  p.StoreTail(kTails[k].stored);
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(TailIn(p.Send("warm"), "warm"), static_cast<int>(k));
  heapBefore = static_cast<long long>(loadtest::BusyHeapBytes());
}

long long HeapGrowthSince(long long heapBefore) {
  return static_cast<long long>(loadtest::BusyHeapBytes()) - heapBefore;
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

TEST(MessageLoad, HundredThousandMessagesWhileTheTailChanges) {
  constexpr int kMessages = 100000;
  PluginUnderLoad p;
  long long heapBefore = 0;
  ASSERT_NO_FATAL_FAILURE(WarmUp(p, 0, heapBefore));

  Tally tally;
  const auto start = std::chrono::steady_clock::now();
  TailChanger changer(p);
  for (int i = 0; i < kMessages; ++i) {
    const std::string body = "消息" + std::to_string(i);
    tally.Count(p.Send(body.c_str()), body);
  }
  const int changes = changer.Stop();
  const double seconds = SecondsSince(start);
  const long long heapGrowth = HeapGrowthSince(heapBefore);

  std::printf(
      "[load] %d messages in %.1f s (%.0f/s) while the tail changed %d times; "
      "tails seen %d/%d/%d; heap %+lld bytes\n",
      kMessages, seconds, kMessages / seconds, changes, tally.seen[0], tally.seen[1], tally.seen[2],
      heapGrowth);
  EXPECT_EQ(tally.wrong, 0) << "first wrong answer: " << tally.firstWrong;
  EXPECT_GT(changes, 0);
  for (int n : tally.seen) EXPECT_GT(n, 0) << "every tail should have reached some messages";
  EXPECT_LT(heapGrowth, kHeapSlack);
}

// A host whose threads take their copy before another of them calls again,
// as the hook's contract asks: every answer belongs to its own message.
TEST(MessageLoad, TwoHostThreadsHandingOverInTurnGetTheirOwnAnswers) {
  constexpr int kPerThread = 25000;
  PluginUnderLoad p;
  std::mutex handOver;
  TailChanger changer(p);
  auto sender = [&](const std::string& prefix, Tally& tally) {
    for (int i = 0; i < kPerThread; ++i) {
      const std::string body = prefix + std::to_string(i);
      Result answer;
      {
        std::lock_guard<std::mutex> lock(handOver);
        answer = p.Send(body.c_str());
      }
      tally.Count(answer, body);
    }
  };
  Tally a, b;
  std::thread first(sender, "甲", std::ref(a));
  std::thread second(sender, std::string(300, 'b'), std::ref(b));
  first.join();
  second.join();
  EXPECT_GT(changer.Stop(), 0);

  std::printf("[load] 2 x %d messages handed over in turn: tails seen %d/%d/%d and %d/%d/%d\n",
              kPerThread, a.seen[0], a.seen[1], a.seen[2], b.seen[0], b.seen[1], b.seen[2]);
  EXPECT_EQ(a.wrong, 0) << a.firstWrong;
  EXPECT_EQ(b.wrong, 0) << b.firstWrong;
}

bool AllHeapsValid() {
  std::vector<HANDLE> heaps(GetProcessHeaps(0, nullptr) + 16);
  heaps.resize(GetProcessHeaps(static_cast<DWORD>(heaps.size()), heaps.data()));
  for (HANDLE heap : heaps) {
    if (!HeapValidate(heap, 0, nullptr)) return false;
  }
  return true;
}

// Two threads calling with no hand-over at all: an answer may be released by
// the other thread's call before it is read, so none is read. What must hold
// is that the plug-in's own state survives: no crash, intact heaps, no
// growth, and a correct answer once the threads are done. (Wine's heap
// refuses a double free quietly, so this shows that nothing breaks, not that
// the hook serialises its calls.)
TEST(MessageLoad, TwoHostThreadsCallingAtOnceLeaveThePlugInIntact) {
  constexpr int kPerThread = 25000;
  PluginUnderLoad p;
  long long heapBefore = 0;
  ASSERT_NO_FATAL_FAILURE(WarmUp(p, 1, heapBefore));

  std::atomic<int> nulls{0};
  auto sender = [&](const std::string& body) {
    zt::PluginMessage m;
    m.body = body.c_str();
    for (int i = 0; i < kPerThread; ++i) {
      if (!p.Plugin().OnPluginMessage(&m)) ++nulls;
    }
  };
  std::thread first(sender, std::string("甲"));
  std::thread second(sender, std::string(300, 'b'));
  first.join();
  second.join();
  const long long heapGrowth = HeapGrowthSince(heapBefore);

  std::printf("[load] 2 x %d messages at once: heap %+lld bytes\n", kPerThread, heapGrowth);
  EXPECT_EQ(nulls, 0);
  EXPECT_TRUE(AllHeapsValid());
  EXPECT_LT(heapGrowth, kHeapSlack);
  EXPECT_EQ(p.Send("m"), Result("m\r\n乙"));
}

}  // namespace
