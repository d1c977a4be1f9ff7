// Every host-calling operation of the catalogue, called through the client
// against real stdcall functions: the key and exactly the expected words
// arrive in the host's order at the operation's own API, the stack stays
// balanced, the answer comes back in its kind; with the API missing nothing
// is called and the empty result comes back.
#include <windows.h>
#include <gtest/gtest.h>

#include <cstdio>

#include <array>
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "catalogue_host.h"
#include "kind_samples.h"
#include "stack_probe.h"
#include "zt/hostapi/catalogue_kinds.h"
#include "zt/hostapi/host_api_client.h"

namespace zttest {
namespace {

constexpr char kKey[] = "插件密钥";

struct Report {
  std::string outcome;
  int32_t stackDrift = 0;
  bool untouched = true;
  std::vector<zt::testkit::Call> calls;
  std::string wordProblems;
};

using RunFunction = std::function<Report(const zt::HostApiClient&, zt::testkit::FakeHost&)>;

struct WalkCase {
  zt::Api api;
  RunFunction run;
};

std::string Render(const std::string& v) { return "text:" + v; }
std::string Render(int32_t v) { return "int32:" + std::to_string(v); }
std::string Render(bool v) { return std::string("flag:") + (v ? "1" : "0"); }
std::string Render(int64_t v) { return "int64:" + std::to_string(v); }

// Calls `op` with fresh samples and checks the host's words, taking the
// caller's arguments in `hostOrder`.
template <typename Result, typename... Kinds, typename Op, std::size_t... I>
Report Run(const zt::HostApiClient& client, zt::testkit::FakeHost& host,
           const std::vector<int>& hostOrder, Op op, std::index_sequence<I...>) {
  std::tuple<Sample<Kinds>...> samples;
  (std::get<I>(samples).Prepare(static_cast<int>(I) + 1), ...);
  Report report;
  auto call = [&] {
    if constexpr (std::is_void_v<typename Result::Value>) {
      (client.*op)(std::get<I>(samples).Param()...);
      report.outcome = "none";
    } else {
      report.outcome = Render((client.*op)(std::get<I>(samples).Param()...));
    }
  };
  report.stackDrift = StackDriftOf(call);
  report.untouched = (true && ... && std::get<I>(samples).Untouched());
  report.calls = host.Calls();
  if (report.calls.size() != 1) return report;

  const Words& words = report.calls[0].words;
  std::array<int, sizeof...(Kinds)> widths = {Sample<Kinds>::kWords...};
  std::array<std::function<std::string(std::size_t)>, sizeof...(Kinds)> checks = {
      [&](std::size_t at) { return std::get<I>(samples).Check(words, at); }...};
  std::size_t at = 1;
  for (int position : hostOrder) {
    std::string problem = checks[position](at);
    if (!problem.empty()) {
      report.wordProblems += "argument " + std::to_string(position + 1) + ": " + problem + "; ";
    }
    at += widths[position];
  }
  return report;
}

template <typename Result, typename... Kinds, typename Op>
WalkCase Case(zt::Api api, std::vector<int> hostOrder, Op op) {
  if (hostOrder.empty()) {
    for (std::size_t i = 0; i < sizeof...(Kinds); ++i) hostOrder.push_back(static_cast<int>(i));
  }
  return {api, [hostOrder, op](const zt::HostApiClient& client, zt::testkit::FakeHost& host) {
            return Run<Result, Kinds...>(client, host, hostOrder, op,
                                         std::index_sequence_for<Kinds...>{});
          }};
}

// Collects a case per operation of the generated catalogue.
struct CaseCollector {
  std::vector<WalkCase> cases;
  template <typename Result, typename... Kinds, typename Op>
  void operator()(zt::Api api, std::vector<int> hostOrder, Op op) {
    cases.push_back(Case<Result, Kinds...>(api, std::move(hostOrder), op));
  }
};

std::vector<WalkCase> AllCases() {
  CaseCollector collector;
  zt::VisitHostCalls(collector);
  return std::move(collector.cases);
}

// A host function that takes other words than it was given usually wrecks
// its caller's frame before the stack check can look: name the operation.
const char* g_operation = "";

LONG WINAPI NameTheOperation(EXCEPTION_POINTERS*) {
  std::fprintf(stderr, "the call of %s did not come back (an unbalanced stack?)\n", g_operation);
  return EXCEPTION_CONTINUE_SEARCH;
}

class CatalogueWalk : public ::testing::Test {
 protected:
  void SetUp() override { SetUnhandledExceptionFilter(&NameTheOperation); }
  void TearDown() override { SetUnhandledExceptionFilter(nullptr); }
  Report RunCase(const WalkCase& c) {
    g_operation = zt::ApiName(c.api);
    return c.run(client, host.Fake());
  }

  CatalogueHost host;
  zt::HostApiClient client;
  std::vector<WalkCase> cases = AllCases();
};

TEST_F(CatalogueWalk, EveryOperationCallsItsOwnApiWithTheKeyThenItsWords) {
  ASSERT_EQ(cases.size(), host.Apis().size());
  client.Initialize(kKey, host.Table());
  for (const WalkCase& c : cases) {
    SCOPED_TRACE(zt::ApiName(c.api));
    host.Fake().ClearCalls();
    Report report = RunCase(c);
    ASSERT_EQ(report.calls.size(), 1u);
    EXPECT_EQ(report.calls[0].api, zt::ApiName(c.api));
    EXPECT_EQ(zt::testkit::TextAt(report.calls[0].words[0]), kKey);
    EXPECT_EQ(report.wordProblems, "");
    EXPECT_EQ(report.stackDrift, 0);
    EXPECT_EQ(report.outcome, host.ExpectedOutcome(c.api));
  }
}

TEST_F(CatalogueWalk, WithItsApiMissingAnOperationCallsNothingAndAnswersEmpty) {
  for (const WalkCase& c : cases) {
    SCOPED_TRACE(zt::ApiName(c.api));
    client.Initialize(kKey, host.TableWithout(&c.api));
    host.Fake().ClearCalls();
    Report report = RunCase(c);
    EXPECT_TRUE(report.calls.empty());
    EXPECT_EQ(report.outcome, CatalogueHost::EmptyOutcome(c.api));
    EXPECT_TRUE(report.untouched);
    EXPECT_EQ(report.stackDrift, 0);
  }
}

}  // namespace
}  // namespace zttest
