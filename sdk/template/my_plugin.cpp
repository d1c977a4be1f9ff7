// my_plugin.cpp: greets the host's log when it is enabled and signs every
// outgoing message. The literals are UTF-8; what goes to the host is GBK,
// converted with zt::Gbk (the declaration is converted by the SDK).
#include <string>

#include "zt/sdk/plugin.h"
#include "zt/services/gbk_utf8.h"

namespace {

// Every text here converts to GBK; a character GBK lacks would not.
std::string Gbk(const std::string& utf8) { return zt::Gbk(utf8).value(); }

void Start() { zt::Client().输出日志(Gbk("我的插件已启动")); }

std::string Signed(const zt::Message& message) { return message.body + Gbk("——我的插件"); }

}  // namespace

zt::Plugin zt::DeclarePlugin() {
  return Plugin("我的插件", "我", "1.0", "启用时写一行日志，给每条消息署名")
      .Permissions({"输出日志"}, "启用时写日志")
      .OnStart(Start)
      .OnMessage(Signed);
}
