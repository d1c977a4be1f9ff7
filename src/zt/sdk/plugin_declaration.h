// What a plug-in declares of itself: identity, permissions and handlers
// (sdk/plugin.h says how the SDK's exports use it). Free of the platform, so
// the record it stands for can be rendered anywhere (sdk/plugin_record.h).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "zt/contract/permission.h"
#include "zt/text/literal_charset.h"

namespace zt {

// The texts of one outgoing message, copied from the host's record (a null
// text is empty). What the first three hold is the host's.
struct Message {
  std::string text1;
  std::string text2;
  std::string text3;
  std::string body;
};

// The same texts where a null one is nullopt, for a hook whose answer tells
// a null body from an empty one.
struct NullableMessage {
  std::optional<std::string> text1;
  std::optional<std::string> text2;
  std::optional<std::string> text3;
  std::optional<std::string> body;
};

// The host's other entry points, each named by its key in the record. The
// host contract names these keys but gives no argument list for them, so the
// SDK has no handler for them and the workbench and the test kit cannot call
// them: a plug-in whose author knows one announces a standard-call function
// of its own under the key (Plugin::Announce), its words its author's to
// get right.
enum class HostEntry {
  friendmsaddres,
  groupmsaddres,
  eventmsaddres,
  ChannelFunc,
  getticketaddres,
  getvefcodeaddres
};
inline constexpr std::size_t kHostEntryCount = 6;

class Plugin {
 public:
  using Handler = std::function<void()>;
  // Returns the body to send in the message's place.
  using MessageHandler = std::function<std::string(const Message&)>;
  // The same, where nullopt answers the host with a null text.
  using NullableMessageHandler = std::function<std::optional<std::string>(const NullableMessage&)>;

  // One reason's permissions: by name, checked at 初始化, or as
  // zt::Permission, checked by the compiler.
  struct PermissionRequest {
    std::vector<std::string> names;  // the host APIs' names, as in kPermissionNames
    std::vector<Permission> permissions;
    std::string reason;
  };

  // `literals` is the declaring translation unit's charset: leave it out.
  Plugin(std::string name, std::string author, std::string version, std::string description,
         LiteralCharset literals = kLiteralCharset);

  Plugin& Permissions(std::initializer_list<std::string_view> names, std::string_view reason);
  Plugin& Permissions(std::initializer_list<Permission> permissions, std::string_view reason);
  // Every permission of the host's table, in its order, with one reason.
  Plugin& AllPermissions(std::string_view reason);
  Plugin& OnStart(Handler handler);
  Plugin& OnEnd(Handler handler);
  Plugin& OnUnload(Handler handler);
  Plugin& OnSettings(Handler handler);
  // The hook is one of these two: the later given replaces the other.
  Plugin& OnMessage(MessageHandler handler);
  Plugin& OnNullableMessage(NullableMessageHandler handler);
  // A function of the plug-in's own in the record under `entry`'s key, its
  // address as zt::EntryAddress(&Function) gives it (0 announces none).
  Plugin& Announce(HostEntry entry, int32_t address);

  // A handler not given is empty.
  struct Handlers {
    Handler start;
    Handler end;
    Handler unload;
    Handler settings;
    MessageHandler message;
    NullableMessageHandler nullableMessage;
  };

  const std::string& Name() const { return name_; }
  const std::string& Author() const { return author_; }
  const std::string& Version() const { return version_; }
  const std::string& Description() const { return description_; }
  LiteralCharset Literals() const { return literals_; }
  const std::vector<PermissionRequest>& Requests() const { return requests_; }
  const Handlers& Entries() const { return handlers_; }
  // The announced addresses, by HostEntry; 0 where none was announced.
  const std::array<int32_t, kHostEntryCount>& Announced() const { return announced_; }
  // Whether the plug-in sees messages, by either kind of hook.
  bool HasHook() const { return handlers_.message || handlers_.nullableMessage; }

 private:
  std::string name_;
  std::string author_;
  std::string version_;
  std::string description_;
  LiteralCharset literals_;
  std::vector<PermissionRequest> requests_;
  Handlers handlers_;
  std::array<int32_t, kHostEntryCount> announced_{};
};

}  // namespace zt
