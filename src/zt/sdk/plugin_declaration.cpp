#include "zt/sdk/plugin_declaration.h"

#include <utility>

namespace zt {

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

Plugin& Plugin::AllPermissions(std::string_view reason) {
  std::vector<Permission> all;
  all.reserve(kPermissionCount);
  for (int32_t index = 1; index <= kPermissionCount; ++index) {
    all.push_back(static_cast<Permission>(index));
  }
  requests_.push_back({{}, std::move(all), std::string(reason)});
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
  handlers_.nullableMessage = nullptr;
  return *this;
}

Plugin& Plugin::OnNullableMessage(NullableMessageHandler handler) {
  handlers_.nullableMessage = std::move(handler);
  handlers_.message = nullptr;
  return *this;
}

Plugin& Plugin::Announce(HostEntry entry, int32_t address) {
  announced_.at(static_cast<std::size_t>(entry)) = address;
  return *this;
}

}  // namespace zt
