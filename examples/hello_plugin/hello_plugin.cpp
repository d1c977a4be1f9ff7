// An example plug-in built on the SDK. It registers with two permissions,
// greets the host's log when it is enabled, and makes outgoing messages
// polite: every 你 becomes 您. It has no settings window; asked for one, it
// says so in the log.
#include <cstdint>
#include <string>

#include "contract/exports.h"
#include "contract/plugin_info_builder.h"
#include "hostapi/host_api_client.h"
#include "text/text.h"

namespace {

constexpr int32_t kRed = 0x0000FF;

zt::HostApiClient client;
// Texts handed to the host stay valid until the same export runs again.
std::string registration;
std::string lastMessage;

}  // namespace

extern "C" {

const char* __stdcall ZtInitialize(const char* apiTable, const char* pluginKey) {
  client.Initialize(pluginKey, apiTable);
  zt::PluginInfoBuilder builder;
  builder.Set_appname("Z_示例插件");
  builder.Set_author("岚舟");
  builder.Set_appv("0.1");
  builder.Set_describe("SDK 示例：把“你”改成“您”");
  builder.Set_useproaddres(zt::EntryAddress(&ZtAppStart));
  builder.Set_banproaddres(zt::EntryAddress(&ZtAppEnd));
  builder.Set_unitproaddres(zt::EntryAddress(&ZtAppUnload));
  builder.Set_setproaddres(zt::EntryAddress(&ZtControlPanel));
  builder.Set_PmDealFunc(zt::EntryAddress(&ZtOnPluginMessage));
  // A name the host's list lacks is refused; an empty record says so.
  if (!builder.AddPermissions({"输出日志", "取框架QQ"}, "示例：写日志与取框架QQ")) return "";
  registration = builder.Render();
  return registration.c_str();
}

int32_t ZtAppStart() {
  std::string directory = client.取插件数据目录() + "/";
  client.输出日志("示例插件已启动：" + directory + "（框架QQ：" + client.取框架QQ() + "）");
  return 0;
}

int32_t ZtAppEnd() { return 0; }

int32_t ZtAppUnload() { return 0; }

int32_t ZtControlPanel() {
  client.输出日志("示例插件没有设置窗口", kRed);
  return 0;
}

const char* __stdcall ZtOnPluginMessage(const zt::PluginMessage* message) {
  lastMessage = text::ReplaceAll(text::FromC(message ? message->body : nullptr), "你", "您");
  return lastMessage.c_str();
}

}  // extern "C"
