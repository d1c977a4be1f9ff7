// An example plug-in built on the SDK. It registers with two permissions,
// greets the host's log when it is enabled, and makes outgoing messages
// polite: every 你 becomes 您. It has no settings window; asked for one, it
// says so in the log.
#include <cstdint>
#include <string>

#include "sdk/plugin.h"
#include "text/text.h"

namespace {

constexpr int32_t kRed = 0x0000FF;

void Greet() {
  zt::HostApiClient& host = zt::Client();
  std::string directory = host.取插件数据目录() + "/";
  host.输出日志("示例插件已启动：" + directory + "（框架QQ：" + host.取框架QQ() + "）");
}

void NoSettings() { zt::Client().输出日志("示例插件没有设置窗口", kRed); }

std::string Polite(const zt::Message& message) {
  return text::ReplaceAll(message.body, "你", "您");
}

}  // namespace

zt::Plugin zt::DeclarePlugin() {
  return Plugin("Z_示例插件", "岚舟", "0.1", "SDK 示例：把“你”改成“您”")
      .Permissions({"输出日志", "取框架QQ"}, "示例：写日志与取框架QQ")
      .OnStart(Greet)
      .OnSettings(NoSettings)
      .OnMessage(Polite);
}
