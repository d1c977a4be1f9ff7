// The guarded call: host functions that take other words than the client
// passes, or change registers they must preserve, leave the caller as it
// was, fail the operation and are reported once to the host's log.
#include <windows.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <initializer_list>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "catalogue_host.h"
#include "stack_probe.h"
#include "zt/hostapi/host_api_client.h"

namespace zttest {
namespace {

using zt::Api;

constexpr char kKey[] = "钥匙ZX9";
// An operation with an inferred list: key, account (2), group (2), message, anonymous.
constexpr Api kGuessed = Api::发送群消息;
constexpr int kGuessedWords = 7;

// Registers a made function may change, as the guard's check names them.
enum Clobber : uint8_t { kNone = 0, kEbx = 1, kEsi = 2, kEdi = 4, kEbp = 8 };

// Standard-call functions made here: each takes `words` words, writes a
// pattern into every one of them (as a function may reuse its argument
// slots), puts garbage in the registers asked for, and returns 0.
class MadeFunctions {
 public:
  MadeFunctions()
      : code_(static_cast<unsigned char*>(
            VirtualAlloc(nullptr, 4096, MEM_COMMIT | MEM_RESERVE, PAGE_EXECUTE_READWRITE))),
        end_(code_) {}
  ~MadeFunctions() { VirtualFree(code_, 0, MEM_RELEASE); }

  uint32_t Make(int words, uint8_t clobber) {
    unsigned char* start = end_;
    for (int i = 0; i < words; ++i) {
      Put({0xC7, 0x44, 0x24, static_cast<unsigned char>(4 + 4 * i)});  // mov [esp+d], imm32
      Put32(0xCCCCCCCC);
    }
    const unsigned char opcodes[] = {0xBB, 0xBE, 0xBF, 0xBD};  // mov ebx/esi/edi/ebp, imm32
    for (int r = 0; r < 4; ++r) {
      if (!(clobber & (1 << r))) continue;
      Put({opcodes[r]});
      Put32(0xBAD0BAD0);
    }
    Put({0x31, 0xC0, 0x31, 0xD2, 0xC2});  // xor eax, eax; xor edx, edx; ret imm16
    Put({static_cast<unsigned char>(words * 4), 0});
    FlushInstructionCache(GetCurrentProcess(), start, end_ - start);
    return zt::testkit::WordOf(start);
  }

 private:
  void Put(std::initializer_list<unsigned char> bytes) {
    for (unsigned char b : bytes) *end_++ = b;
  }
  void Put32(uint32_t v) {
    std::memcpy(end_, &v, 4);
    end_ += 4;
  }
  unsigned char* code_;
  unsigned char* end_;
};

class GuardedCall : public ::testing::Test {
 protected:
  // The catalogue's table with the APIs given served by the function at
  // their address instead, or left out for 0.
  std::string TableWith(std::initializer_list<std::pair<Api, uint32_t>> changes) {
    std::string table = host.Table();
    for (auto [api, address] : changes) {
      std::string name = "\"" + std::string(zt::ApiName(api)) + "\":";
      std::size_t at = table.find(name);
      std::size_t end = table.find_first_of(",}", at);
      if (address != 0) {
        table.replace(at, end - at, name + std::to_string(address));
      } else {
        table.erase(table[end] == ',' ? at : at - 1, end - at + 1);
      }
    }
    return table;
  }
  std::string TableWith(Api api, uint32_t address) { return TableWith({{api, address}}); }

  // The log's texts, read while the call lasts.
  void SetUp() override { host.Fake().SetHandler(zt::ApiName(Api::输出日志), Logger()); }
  zt::testkit::FakeHost::Handler Logger() {
    return [this](const zt::testkit::Call& c) {
      std::lock_guard<std::mutex> lock(logMutex);
      logLines.push_back({zt::testkit::TextAt(c.words[1]), c.words[2]});
      return 0;
    };
  }
  struct Line {
    std::string text;
    uint32_t colour;
  };
  std::vector<std::string> Reports() {
    std::lock_guard<std::mutex> lock(logMutex);
    std::vector<std::string> texts;
    for (const Line& line : logLines) texts.push_back(line.text);
    return texts;
  }

  // Runs `calls` calls of the guessed operation with sentinels around them
  // and tells how many came back empty; the stack and the callee-saved
  // registers must come back as they were, and the sentinels unchanged.
  int EmptyAfterCalls(int calls) {
    int empty = 0;
    bool sentinelsKept = true;
    auto run = [&] {
      volatile uint32_t sentinels[8];
      for (auto& s : sentinels) s = 0x5E5E5E5E;
      for (int i = 0; i < calls; ++i) empty += client.发送群消息(1, 2, "文字").empty();
      for (auto& s : sentinels) sentinelsKept = sentinelsKept && s == 0x5E5E5E5E;
    };
    EXPECT_EQ(StackDriftOf(run), 0);
    EXPECT_TRUE(sentinelsKept);
    return empty;
  }

  // The plug-in goes on: other operations answer as before.
  void OthersAnswer() {
    EXPECT_EQ("text:" + client.取插件数据目录(), host.ExpectedOutcome(Api::取插件数据目录));
    EXPECT_EQ("int32:" + std::to_string(client.请求ssoseq(5)),
              host.ExpectedOutcome(Api::请求ssoseq));
  }

  CatalogueHost host;
  zt::HostApiClient client;
  MadeFunctions made;
  std::mutex logMutex;
  std::vector<Line> logLines;
};

const int kWrongCounts[] = {kGuessedWords - 2, kGuessedWords - 1, kGuessedWords + 1,
                            kGuessedWords + 2, kGuessedWords + 8};

TEST_F(GuardedCall, AWrongWordCountFailsEveryCallAndIsReportedOnce) {
  for (int words : kWrongCounts) {
    SCOPED_TRACE("host function of " + std::to_string(words) + " words");
    host.Fake().ClearCalls();
    logLines.clear();
    uint32_t standIn = host.Fake().Add(zt::ApiName(kGuessed), words);
    client.Initialize(kKey, TableWith(kGuessed, standIn));

    EXPECT_EQ(EmptyAfterCalls(1000), 1000);
    auto calls = host.Fake().CallsTo(zt::ApiName(kGuessed));
    ASSERT_EQ(calls.size(), 1000u);
    // Words beyond those passed are the margin's zeros.
    for (int w = kGuessedWords; w < words; ++w) EXPECT_EQ(calls.back().words[w], 0u) << w;

    auto reports = Reports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find(std::string("「") + zt::ApiName(kGuessed) + "」"), std::string::npos);
    EXPECT_NE(reports[0].find("传入 7 个字"), std::string::npos) << reports[0];
    EXPECT_NE(reports[0].find("取走了 " + std::to_string(words) + " 个字"), std::string::npos);
    EXPECT_NE(reports[0].find("参数表是错的"), std::string::npos);
    EXPECT_EQ(reports[0].find(kKey), std::string::npos);
    EXPECT_EQ(logLines[0].colour, 0x0000FFu);

    auto mismatches = client.Mismatches();
    ASSERT_EQ(mismatches.size(), 1u);
    EXPECT_EQ(mismatches[0].api, kGuessed);
    EXPECT_EQ(mismatches[0].passedWords, kGuessedWords);
    EXPECT_EQ(mismatches[0].removedWords, words);
    EXPECT_EQ(mismatches[0].changedRegisters, "");
    OthersAnswer();
  }
}

TEST_F(GuardedCall, WritesIntoTheExtraWordsLandInTheMargin) {
  for (int extra : {1, 2, 8, 16}) {
    SCOPED_TRACE(std::to_string(extra) + " words more");
    client.Initialize(kKey, TableWith(kGuessed, made.Make(kGuessedWords + extra, kNone)));
    EXPECT_EQ(EmptyAfterCalls(1000), 1000);
    EXPECT_EQ(client.Mismatches().at(0).removedWords, kGuessedWords + extra);
    OthersAnswer();
  }
}

TEST_F(GuardedCall, AChangedCalleeSavedRegisterIsRestoredAndReported) {
  const struct {
    uint8_t clobber;
    const char* names;
  } cases[] = {{kEsi, "esi"},
               {kEbx, "ebx"},
               {kEdi, "edi"},
               {kEbp, "ebp"},
               {kEbx | kEsi | kEdi | kEbp, "ebx, esi, edi, ebp"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.names);
    logLines.clear();
    client.Initialize(kKey, TableWith(kGuessed, made.Make(kGuessedWords, c.clobber)));
    EXPECT_EQ(EmptyAfterCalls(100), 100);
    auto mismatches = client.Mismatches();
    ASSERT_EQ(mismatches.size(), 1u);
    EXPECT_EQ(mismatches[0].removedWords, kGuessedWords);
    EXPECT_EQ(mismatches[0].changedRegisters, c.names);
    auto reports = Reports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find(std::string("寄存器 ") + c.names), std::string::npos) << reports[0];
    OthersAnswer();
  }
}

TEST_F(GuardedCall, WhatTheHostStoredThroughAnAddressStays) {
  Api api = Api::发送好友消息;
  uint32_t standIn =
      host.Fake().Add(zt::ApiName(api), host.WordCount(api) + 1, [](const zt::testkit::Call& c) {
        *reinterpret_cast<int64_t*>(c.words[6]) = -77;
        return zt::testkit::WordOf("回答");
      });
  client.Initialize(kKey, TableWith(api, standIn));
  int64_t sequence = 0;
  EXPECT_EQ(client.发送好友消息(1, 2, "你好", &sequence), "");
  EXPECT_EQ(sequence, -77);
}

TEST_F(GuardedCall, AHostFunctionMayCallBackIntoAFaultyCall) {
  client.Initialize(kKey, TableWith(kGuessed, made.Make(kGuessedWords + 2, kEsi)));
  std::string inner = "未调用";
  std::string answer = "外层回答";
  host.Fake().SetHandler(zt::ApiName(Api::取插件数据目录), [&](const zt::testkit::Call&) {
    inner = client.发送群消息(1, 2, "内层");
    return zt::testkit::WordOf(answer.c_str());
  });
  std::string outer;
  auto run = [&] { outer = client.取插件数据目录(); };
  EXPECT_EQ(StackDriftOf(run), 0);
  EXPECT_EQ(outer, answer);
  EXPECT_EQ(inner, "");
  ASSERT_EQ(client.Mismatches().size(), 1u);
  EXPECT_EQ(client.Mismatches()[0].api, kGuessed);
}

TEST_F(GuardedCall, ANewTableStartsAfresh) {
  std::string table =
      TableWith(kGuessed, host.Fake().Add(zt::ApiName(kGuessed), kGuessedWords + 1));
  client.Initialize(kKey, table);
  EmptyAfterCalls(3);
  client.Initialize(kKey, table);
  EXPECT_TRUE(client.Mismatches().empty());
  EmptyAfterCalls(3);
  EXPECT_EQ(Reports().size(), 2u);
  EXPECT_EQ(client.Mismatches().size(), 1u);
}

TEST_F(GuardedCall, WithoutTheLogTheCallStillFailsAndIsListed) {
  client.Initialize(
      kKey, TableWith({{kGuessed, made.Make(kGuessedWords - 1, kNone)}, {Api::输出日志, 0}}));
  EXPECT_EQ(EmptyAfterCalls(10), 10);
  EXPECT_EQ(client.Mismatches().size(), 1u);
  OthersAnswer();
}

TEST_F(GuardedCall, TheReportsOwnLogCallIsNeverReported) {
  // The log takes a word more than passed, as does the guessed operation.
  Api logApi = Api::输出日志;
  uint32_t logStandIn = host.Fake().Add(zt::ApiName(logApi), host.WordCount(logApi) + 1, Logger());
  client.Initialize(
      kKey, TableWith({{kGuessed, made.Make(kGuessedWords + 1, kNone)}, {logApi, logStandIn}}));
  EXPECT_EQ(EmptyAfterCalls(10), 10);
  EXPECT_EQ(Reports().size(), 1u);  // the report on the guessed operation
  EXPECT_EQ(client.Mismatches().size(), 2u);
  EXPECT_EQ(client.输出日志("插件自己的日志"), "");
  EXPECT_EQ(Reports().size(), 2u);  // that call, and no report of it
}

TEST_F(GuardedCall, ThreadsAtOnceGetOneReport) {
  client.Initialize(kKey, TableWith(kGuessed, made.Make(kGuessedWords + 2, kEbx)));
  std::atomic<int> empty{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 200; ++i) empty += client.发送群消息(1, 2, "文字").empty();
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(empty.load(), 1600);
  EXPECT_EQ(Reports().size(), 1u);
  EXPECT_EQ(client.Mismatches().size(), 1u);
}

}  // namespace
}  // namespace zttest
