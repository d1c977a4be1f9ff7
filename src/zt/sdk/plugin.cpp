#include "zt/sdk/plugin.h"

#include <utility>

namespace zt {

HostApiClient& Client() {
  static HostApiClient client;
  return client;
}

Plugin::Plugin(std::string name, std::string author, std::string version, std::string description,
               LiteralCharset literals)
    : name_(std::move(name)),
      author_(std::move(author)),
      version_(std::move(version)),
      description_(std::move(description)),
      literals_(literals) {}

Plugin& Plugin::Permissions(std::initializer_list<std::string_view> names,
                            std::string_view reason) {
  requests_.push_back(
      {std::vector<std::string>(names.begin(), names.end()), {}, std::string(reason)});
  return *this;
}

Plugin& Plugin::Permissions(std::initializer_list<Permission> permissions,
                            std::string_view reason) {
  requests_.push_back({{}, std::vector<Permission>(permissions), std::string(reason)});
  return *this;
}

Plugin& Plugin::OnStart(Handler handler) {
  handlers_.start = std::move(handler);
  return *this;
}

Plugin& Plugin::OnEnd(Handler handler) {
  handlers_.end = std::move(handler);
  return *this;
}

Plugin& Plugin::OnUnload(Handler handler) {
  handlers_.unload = std::move(handler);
  return *this;
}

Plugin& Plugin::OnSettings(Handler handler) {
  handlers_.settings = std::move(handler);
  return *this;
}

Plugin& Plugin::OnMessage(MessageHandler handler) {
  handlers_.message = std::move(handler);
  return *this;
}

}  // namespace zt
