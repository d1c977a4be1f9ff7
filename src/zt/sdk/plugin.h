// A plug-in declared in one function; the SDK writes its six exports.
//
// The plug-in defines zt::DeclarePlugin, returning its identity, the
// permissions it asks for and its handlers:
//
//   zt::Plugin zt::DeclarePlugin() {
//     return Plugin("我的插件", "我", "1.0", "启用时写一行日志")
//         .Permissions({"输出日志"}, "启用时写日志")  // or {Permission::输出日志}
//         .OnStart([] { Client().输出日志("我的插件已启动"); });
//   }
//
// The SDK's exports (初始化, _AppStart, ... under the host's names and
// ordinals, given by zt_add_plugin's module definition) ask for the
// declaration once, initialise Client() at 初始化 and render the record.
// Texts they return stay valid until the same export's next call on the same
// thread, the thread's end or the unload. A handler's escaped exception is
// logged through 输出日志 with the export's name and its text, and the export
// returns what changes nothing: the body as it came for the hook, 0 for the
// others, and for 初始化 an empty record, as it returns for a permission name
// the host lacks (logged with the nearest name it has).
//
// The record always announces _AppStart, _AppEnd and _AppUnload, which the
// host calls at those moments anyway; _ControlPanel and _OnPluginMessage only
// when their handler is given, so a plug-in without OnSettings offers no
// settings and one without OnMessage sees no message at all.
//
// With ZT_UTF8_LITERALS (text/literal_charset.h) the identity, permission
// names and reasons are taken as UTF-8 and converted to GBK; an exception's
// text too, where it converts.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "zt/contract/permission.h"
#include "zt/hostapi/host_api_client.h"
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

class Plugin {
 public:
  using Handler = std::function<void()>;
  // Returns the body to send in the message's place.
  using MessageHandler = std::function<std::string(const Message&)>;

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
  Plugin& OnStart(Handler handler);
  Plugin& OnEnd(Handler handler);
  Plugin& OnUnload(Handler handler);
  Plugin& OnSettings(Handler handler);
  Plugin& OnMessage(MessageHandler handler);

  // A handler not given is empty.
  struct Handlers {
    Handler start;
    Handler end;
    Handler unload;
    Handler settings;
    MessageHandler message;
  };

  const std::string& Name() const { return name_; }
  const std::string& Author() const { return author_; }
  const std::string& Version() const { return version_; }
  const std::string& Description() const { return description_; }
  LiteralCharset Literals() const { return literals_; }
  const std::vector<PermissionRequest>& Requests() const { return requests_; }
  const Handlers& Entries() const { return handlers_; }

 private:
  std::string name_;
  std::string author_;
  std::string version_;
  std::string description_;
  LiteralCharset literals_;
  std::vector<PermissionRequest> requests_;
  Handlers handlers_;
};

// Defined by the plug-in: its declaration, asked for by the first export the
// host calls. One that throws is asked again by the next.
Plugin DeclarePlugin();

// The plug-in's client of the host's API, initialised by the SDK's 初始化 (a
// plug-in that writes its exports by hand initialises it itself).
HostApiClient& Client();

}  // namespace zt
