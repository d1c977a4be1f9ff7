// The test kit refuses a host API name it does not serve, naming the served
// one nearest to it, so a misspelt name fails the test that wrote it. Its
// messages are UTF-8, for the terminal that shows them.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "zt/services/gbk_utf8.h"
#include "zt/testkit/plugin_under_test.h"

namespace {

std::string Refusal(const std::function<void()>& call) {
  try {
    call();
  } catch (const std::invalid_argument& e) {
    return e.what();
  }
  return "nothing thrown";
}

TEST(TestKit, AnUnservedNameIsRefusedWithTheNearestServedOne) {
  zt::testkit::PluginUnderTest plugin{"fixture_declared.dll"};
  const struct {
    std::function<void()> call;
    const char* suggestion;
  } cases[] = {
      {[&] { plugin.CallsTo("输出日记"); }, "did you mean \"输出日志\"?"},
      {[&] { plugin.Answer("取框架号", 1); }, "did you mean \"取框架QQ\"?"},
      {[&] { plugin.Answer("取昵称从缓存", "甲"); }, "did you mean \"取昵称_从缓存\"?"},
  };
  for (const auto& c : cases) {
    const std::string refusal = Refusal(c.call);
    EXPECT_NE(refusal.find(zt::Utf8(c.suggestion).value()), std::string::npos) << refusal;
  }
  EXPECT_NO_THROW(plugin.CallsTo("输出日志"));
}

}  // namespace
