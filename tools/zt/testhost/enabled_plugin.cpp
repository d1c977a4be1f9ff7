#include "zt/testhost/enabled_plugin.h"

namespace zt::testkit {

EnabledPlugin::EnabledPlugin(const std::string& dataDirectory, const char* key) {
  SetDataDirectory(dataDirectory);
  host_.Add("取插件数据目录", 1, [this](const Call&) -> uint64_t { return answer_; });
  if (!plugin_.Loaded()) return;
  registered_ = plugin_.Initialize(host_.ApiTable().c_str(), key) != nullptr;
  firstStart_ = plugin_.AppStart();
}

void EnabledPlugin::SetDataDirectory(const std::string& directory) {
  if (answer_ != 0 && directory == directory_) return;
  directory_ = directory;
  answer_ = host_.KeepText(directory_);
}

const char* EnabledPlugin::Deliver(const char* body, const char* t1, const char* t2,
                                   const char* t3) const {
  PluginMessage m;
  m.text1 = t1;
  m.text2 = t2;
  m.text3 = t3;
  m.body = body;
  return plugin_.OnPluginMessage(&m);
}

std::optional<std::string> EnabledPlugin::Send(const char* body, const char* t1, const char* t2,
                                               const char* t3) const {
  const char* r = Deliver(body, t1, t2, t3);
  return r ? std::optional<std::string>(r) : std::nullopt;
}

}  // namespace zt::testkit
