// The operations that put a default or a bound on an argument, and the one
// that reorders its arguments: what the host receives for what the caller
// passes or leaves out.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "catalogue_host.h"
#include "zt/hostapi/host_api_client.h"

namespace zttest {
namespace {

using zt::Api;
using Client = zt::HostApiClient;

// One call and the words it must produce. A row lists just the words its rule concerns; the others
// go unchecked.
struct RuleRow {
  const char* what;
  Api api;
  std::function<void(const Client&)> call;
  // Word positions (the key is word 0) and the values they must hold.
  std::vector<std::pair<std::size_t, uint32_t>> words;
};

TEST(ArgumentRules, TheHostReceivesDefaultsAndBoundedValues) {
  // Bad values are treated in two ways. A negative 发言频率 is raised to the bound, -5 to 0, while a
  // 查找方式 of 3 or -1 and a 消息通知 of 5 or -1 fall back to what leaving the argument out gives, 1 and
  // 2. Zero is normally a value of its own and arrives as 0, but 取收款链接 sends 5000000 for it, as
  // for -3. In 上传频道文件 the caller's fifth argument, 7, arrives last, in word 10, behind 8 and 9.
  const RuleRow rows[] = {
      {"输出日志, both colours left out",
       Api::输出日志,
       [](const Client& c) { c.输出日志("记录"); },
       {{2, 32768}, {3, 16777215}}},
      {"输出日志, first colour 0",
       Api::输出日志,
       [](const Client& c) { c.输出日志("记录", 0); },
       {{2, 0}, {3, 16777215}}},
      {"输出日志, both given",
       Api::输出日志,
       [](const Client& c) { c.输出日志("记录", 255, 0); },
       {{2, 255}, {3, 0}}},
      {"发言频率 -5",
       Api::群权限_设置群发言频率,
       [](const Client& c) { c.群权限_设置群发言频率(1, 2, -5); },
       {{5, 0}}},
      {"发言频率 0",
       Api::群权限_设置群发言频率,
       [](const Client& c) { c.群权限_设置群发言频率(1, 2, 0); },
       {{5, 0}}},
      {"发言频率 10",
       Api::群权限_设置群发言频率,
       [](const Client& c) { c.群权限_设置群发言频率(1, 2, 10); },
       {{5, 10}}},
      {"查找方式 2",
       Api::群权限_设置群查找方式,
       [](const Client& c) { c.群权限_设置群查找方式(1, 2, 2); },
       {{5, 2}}},
      {"查找方式 3",
       Api::群权限_设置群查找方式,
       [](const Client& c) { c.群权限_设置群查找方式(1, 2, 3); },
       {{5, 1}}},
      {"查找方式 -1",
       Api::群权限_设置群查找方式,
       [](const Client& c) { c.群权限_设置群查找方式(1, 2, -1); },
       {{5, 1}}},
      {"查找方式 0",
       Api::群权限_设置群查找方式,
       [](const Client& c) { c.群权限_设置群查找方式(1, 2, 0); },
       {{5, 0}}},
      {"查找方式 left out",
       Api::群权限_设置群查找方式,
       [](const Client& c) { c.群权限_设置群查找方式(1, 2); },
       {{5, 1}}},
      {"消息通知 1",
       Api::置群内消息通知,
       [](const Client& c) { c.置群内消息通知(1, 2, 3, 1); },
       {{7, 1}}},
      {"消息通知 5",
       Api::置群内消息通知,
       [](const Client& c) { c.置群内消息通知(1, 2, 3, 5); },
       {{7, 2}}},
      {"消息通知 -1",
       Api::置群内消息通知,
       [](const Client& c) { c.置群内消息通知(1, 2, 3, -1); },
       {{7, 2}}},
      {"消息通知 0",
       Api::置群内消息通知,
       [](const Client& c) { c.置群内消息通知(1, 2, 3, 0); },
       {{7, 0}}},
      {"消息通知 left out",
       Api::置群内消息通知,
       [](const Client& c) { c.置群内消息通知(1, 2, 3); },
       {{7, 2}}},
      {"收款链接 0, as left out",
       Api::取收款链接,
       [](const Client& c) { c.取收款链接(1, 0, "备注"); },
       {{3, 5000000}}},
      {"收款链接 1",
       Api::取收款链接,
       [](const Client& c) { c.取收款链接(1, 1, "备注"); },
       {{3, 1}}},
      {"收款链接 -3",
       Api::取收款链接,
       [](const Client& c) { c.取收款链接(1, -3, "备注"); },
       {{3, 5000000}}},
      {"创建子频道, first two left out",
       Api::创建子频道,
       [](const Client& c) {
         // Arguments that follow must be given, so nullopt stands for leaving these two out; the
         // host then gets 2 and 1.
         c.创建子频道(1, 2, "名", "简介", std::nullopt, std::nullopt, 0, 0, 0, nullptr, nullptr, 0,
                      0);
       },
       {{7, 2}, {8, 1}}},
      {"创建子频道, first two 0",
       Api::创建子频道,
       [](const Client& c) {
         // An explicit 0 is not the same as nullopt: it must reach the host unchanged and not turn
         // into the defaults 2 and 1.
         c.创建子频道(1, 2, "名", "简介", 0, 0, 0, 0, 0, nullptr, nullptr, 0, 0);
       },
       {{7, 0}, {8, 0}}},
      {"上传频道文件 7, 8, 9",
       Api::上传频道文件,
       [](const Client& c) { c.上传频道文件(1, 2, 3, "路径", 7, 8, 9); },
       {{1, 1}, {4, 2}, {6, 3}, {8, 8}, {9, 9}, {10, 7}}},
      {"上传频道文件, all three left out",
       Api::上传频道文件,
       [](const Client& c) { c.上传频道文件(1, 2, 3, "路径"); },
       {{8, 0}, {9, 0}, {10, 0}}},
      {"发送好友消息, addresses left out",
       Api::发送好友消息,
       [](const Client& c) { c.发送好友消息(1, 2, "你好"); },
       {{6, 0}, {7, 0}}},
  };
  // One host and one initialized client serve all the rows, so a row must not depend on calls made
  // by an earlier one.
  CatalogueHost host;
  zt::HostApiClient client;
  client.Initialize("钥匙", host.Table());
  for (const RuleRow& row : rows) {
    SCOPED_TRACE(row.what);
    // Without this the count below would include the calls of earlier rows.
    host.Fake().ClearCalls();
    row.call(client);
    auto calls = host.Fake().Calls();
    // Ends the test on failure, because the lines below index the first call.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].api, zt::ApiName(row.api));
    for (const auto& [position, value] : row.words) {
      // Guards the index on the next line when fewer words arrived than the row expects.
      ASSERT_LT(position, calls[0].words.size());
      EXPECT_EQ(calls[0].words[position], value) << "word " << position;
    }
  }
}

}  // namespace
}  // namespace zttest
