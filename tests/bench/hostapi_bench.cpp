// The cost of one operation call through the client against a direct call
// of the same host function through a typed pointer, with the operation's
// entry first and last in a table of every host API. The client's calls are
// guarded (host_call.h); the guarded call alone is measured too, and so is
// the least any guard out of line can cost: one out-of-line function that
// only passes the words on. Not a test: it prints the figures and the
// ratios against their targets (kTargets and the placement's bounds below),
// says whether the targets are met, and exits with 1 when one is missed or
// an answer differs from what a fresh search of the table gives.
//
//   cmake --build build --target hostapi_bench
//   ZT_WINEPREFIX=$PWD/build/wineprefix cmake/wine-run.sh build/bin/hostapi_bench.exe
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

#include "zt/hostapi/api_lookup.h"
#include "zt/hostapi/host_api_client.h"

namespace {

constexpr int kCalls = 1000000;
constexpr int kRounds = 15;
constexpr char kKey[] = "插件密钥";
constexpr char kDirectory[] = "D:\\宿主\\data\\示例插件";

int32_t __stdcall SsoSeq(const char* key, int64_t account) {
  return static_cast<int32_t>(account) * 3 + key[0];
}

const char* __stdcall DataDirectory(const char*) { return kDirectory; }

int32_t __stdcall Elsewhere(const char*) { return 0; }

using SsoSeqFunction = int32_t(__stdcall*)(const char*, int64_t);
using DirectoryFunction = const char*(__stdcall*)(const char*);

// A call layer with no guard at all: what the guarded call adds beyond it is
// the guard's own cost. Kept out of line and opaque to the optimiser, as the
// guard's routine is to every caller.
__attribute__((noinline, noipa))
int32_t __stdcall Relay(SsoSeqFunction f, const char* key, int64_t account) {
  return f(key, account);
}

std::string Entry(zt::Api api, const void* f) {
  return "\"" + std::string(zt::ApiName(api)) +
         "\":" + std::to_string(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(f)));
}

// Every API of the catalogue, the two measured ones first or last.
std::string FullTable(bool measuredFirst) {
  std::string measured = Entry(zt::Api::请求ssoseq, reinterpret_cast<void*>(&SsoSeq)) + "," +
                         Entry(zt::Api::取插件数据目录, reinterpret_cast<void*>(&DataDirectory));
  std::string others;
  for (std::size_t i = 0; i < zt::kApiCount; ++i) {
    auto api = static_cast<zt::Api>(i);
    if (api == zt::Api::请求ssoseq || api == zt::Api::取插件数据目录) continue;
    others += (others.empty() ? "" : ",") + Entry(api, reinterpret_cast<void*>(&Elsewhere));
  }
  return "{" + (measuredFirst ? measured + "," + others : others + "," + measured) + "}";
}

volatile int64_t g_sink;

// One placement of the measured entries: the client, and the functions a
// fresh search of the same table finds.
struct Placement {
  explicit Placement(bool first) : table(FullTable(first)) {
    client.Initialize(kKey, table);
    sso = reinterpret_cast<SsoSeqFunction>(
        zt::FindApiAddress(table, zt::ApiName(zt::Api::请求ssoseq)));
    directory = reinterpret_cast<DirectoryFunction>(
        zt::FindApiAddress(table, zt::ApiName(zt::Api::取插件数据目录)));
  }
  int Mismatches() const {
    int n = 0;
    for (int i = 0; i < 1000; ++i) {
      n += client.请求ssoseq(i) != sso(kKey, i);
      n += client.取插件数据目录() != directory(kKey);
    }
    return n;
  }

  std::string table;
  zt::HostApiClient client;
  SsoSeqFunction volatile sso;
  DirectoryFunction volatile directory;
};

// Nanoseconds per call of one round of `calls` calls.
template <typename F>
double TimeLoop(int calls, F f) {
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < calls; ++i) f(i);
  std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
  return took.count() / calls;
}

struct Measurement {
  const char* what;
  double (*round)(Placement&);
};

// The rows, by their place in kMeasurements.
enum Row : std::size_t {
  kIntDirect,
  kIntClient,
  kIntSearch,
  kTextDirect,
  kTextDirectCopy,
  kTextClient,
  kIntGuarded,
  kIntOutOfLine,
  kRows
};

const Measurement kMeasurements[kRows] = {
    {"int32 op, direct pointer",
     [](Placement& p) {
       return TimeLoop(kCalls, [&](int i) { g_sink = g_sink + p.sso(kKey, i); });
     }},
    {"int32 op, client",
     [](Placement& p) {
       return TimeLoop(kCalls, [&](int i) { g_sink = g_sink + p.client.请求ssoseq(i); });
     }},
    {"int32 op, fresh table search",
     [](Placement& p) {
       return TimeLoop(kCalls / 1000, [&](int i) {
         auto f = reinterpret_cast<SsoSeqFunction>(
             zt::FindApiAddress(p.table, zt::ApiName(zt::Api::请求ssoseq)));
         g_sink = g_sink + f(kKey, i);
       });
     }},
    {"text op, direct pointer",
     [](Placement& p) {
       return TimeLoop(kCalls, [&](int) { g_sink = g_sink + p.directory(kKey)[0]; });
     }},
    {"text op, direct pointer + copy",
     [](Placement& p) {
       return TimeLoop(kCalls, [&](int) {
         g_sink = g_sink + static_cast<int64_t>(std::string(p.directory(kKey)).size());
       });
     }},
    {"text op, client",
     [](Placement& p) {
       return TimeLoop(kCalls, [&](int) {
         g_sink = g_sink + static_cast<int64_t>(p.client.取插件数据目录().size());
       });
     }},
    // What the guard alone costs: the guarded call of the same address,
    // without the client's lookup.
    {"int32 op, guarded call",
     [](Placement& p) {
       uint32_t address = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p.sso));
       return TimeLoop(kCalls, [&](int i) {
         g_sink = g_sink + zt::CallHostFunction<zt::result::Int32>(address, kKey, int64_t{i});
       });
     }},
    {"int32 op, out-of-line layer, no guard",
     [](Placement& p) {
       return TimeLoop(kCalls, [&](int i) { g_sink = g_sink + Relay(p.sso, kKey, i); });
     }},
};

// One ratio against its bounds, for the entry first and last.
struct Target {
  const char* what;
  Row measured;
  Row against;
  double most;
};

const Target kTargets[] = {
    {"int32 op, guarded call / out-of-line layer", kIntGuarded, kIntOutOfLine, 1.4},
    {"int32 op, client / guarded call", kIntClient, kIntGuarded, 1.1},
    {u8"text op (取插件数据目录), client / direct + copy", kTextClient, kTextDirectCopy, 1.1},
};

// The client with its entry last against first.
constexpr double kPlacementLeast = 0.8;
constexpr double kPlacementMost = 1.2;

}  // namespace

int main() {
  Placement first(true), last(false);
  int mismatches = first.Mismatches() + last.Mismatches();
  double atFirst[kRows], atLast[kRows];
  std::fill(atFirst, atFirst + kRows, 1e30);
  std::fill(atLast, atLast + kRows, 1e30);
  // Rounds interleave every measurement, so a slow start or a busy moment of
  // the machine falls on all of them alike; each keeps its best round.
  for (int round = 0; round < kRounds; ++round) {
    for (std::size_t k = 0; k < kRows; ++k) {
      atFirst[k] = std::min(atFirst[k], kMeasurements[k].round(first));
      atLast[k] = std::min(atLast[k], kMeasurements[k].round(last));
    }
  }
  std::printf("%-38s %12s %12s\n", "ns per call", "entry first", "entry last");
  for (std::size_t k = 0; k < kRows; ++k) {
    std::printf("%-38s %12.2f %12.2f\n", kMeasurements[k].what, atFirst[k], atLast[k]);
  }
  std::printf("\nwhat the guard adds, guarded call - direct: first %.2f ns, last %.2f ns\n",
              atFirst[kIntGuarded] - atFirst[kIntDirect], atLast[kIntGuarded] - atLast[kIntDirect]);
  std::printf("of which any call out of line adds: first %.2f ns, last %.2f ns\n\n",
              atFirst[kIntOutOfLine] - atFirst[kIntDirect],
              atLast[kIntOutOfLine] - atLast[kIntDirect]);
  // The operations' names as UTF-8, which the terminal reads.
  std::printf(u8"int32 op (请求ssoseq), client / direct: first %.2f, last %.2f\n",
              atFirst[kIntClient] / atFirst[kIntDirect], atLast[kIntClient] / atLast[kIntDirect]);
  bool met = true;
  for (const Target& t : kTargets) {
    double ratioFirst = atFirst[t.measured] / atFirst[t.against];
    double ratioLast = atLast[t.measured] / atLast[t.against];
    met = met && ratioFirst <= t.most && ratioLast <= t.most;
    std::printf("%s: first %.2f, last %.2f (target: at most %.1f)\n", t.what, ratioFirst, ratioLast,
                t.most);
  }
  double placement = atLast[kIntClient] / atFirst[kIntClient];
  met = met && placement >= kPlacementLeast && placement <= kPlacementMost;
  std::printf("int32 op, client last / client first: %.2f (target: %.2f to %.2f)\n", placement,
              kPlacementLeast, kPlacementMost);
  std::printf("answers differing from a fresh search: %d\n", mismatches);
  std::printf("targets %s\n", met ? "met" : "missed");
  return mismatches == 0 && met ? 0 : 1;
}
