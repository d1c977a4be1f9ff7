// An example plug-in built on the SDK. It registers with four permissions,
// greets the host's log when it is enabled, and makes outgoing messages
// polite: every 你 becomes 您; a message that starts with 译： goes out as the
// host's English translation of the rest; the message 换头像 sets the
// account's avatar to the plug-in's own small picture, and goes out as
// written. It has no settings window; asked for one, it says so in the log.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "zt/sdk/plugin.h"
#include "zt/text/text.h"

namespace {

constexpr int32_t kRed = 0x0000FF;
constexpr std::string_view kTranslate = "译：";
constexpr std::string_view kSetAvatar = "换头像";
// A GIF of one transparent pixel.
const std::vector<uint8_t> kAvatar = {
    'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, '!', 0xF9, 4,
    1,   0,   0,   0,   0,   ',', 0, 0, 0, 0, 1,    0, 1, 0, 0, 2, 2,    'D',  1,    0,   ';'};

void Greet() {
  zt::HostApiClient& host = zt::Client();
  std::string directory = host.取插件数据目录() + "/";
  host.输出日志("示例插件已启动：" + directory + "（框架QQ：" + host.取框架QQ() + "）");
}

void NoSettings() { zt::Client().输出日志("示例插件没有设置窗口", kRed); }

// The host answers through a text cell; left empty, the message goes out
// as written.
std::string Translated(const std::string& body) {
  zt::HostApiClient& host = zt::Client();
  zt::TextCell translation;
  const int64_t account = zt::text::ToInt64(host.取框架QQ());
  host.翻译(account, "zh", "en", body.substr(kTranslate.size()), translation);
  return translation.Text().empty() ? body : translation.Text();
}

void SetAvatar() {
  zt::HostApiClient& host = zt::Client();
  host.上传头像(zt::text::ToInt64(host.取框架QQ()), kAvatar);
}

std::string Polite(const zt::Message& message) {
  if (message.body == kSetAvatar) SetAvatar();
  if (message.body.compare(0, kTranslate.size(), kTranslate) == 0) return Translated(message.body);
  return zt::text::ReplaceAll(message.body, "你", "您");
}

}  // namespace

zt::Plugin zt::DeclarePlugin() {
  return Plugin("Z_示例插件", "岚舟", "0.1", "SDK 示例：把“你”改成“您”")
      .Permissions({"输出日志", "取框架QQ", "翻译", "上传头像"},
                   "示例：写日志、取框架QQ、翻译与换头像")
      .OnStart(Greet)
      .OnSettings(NoSettings)
      .OnMessage(Polite);
}
