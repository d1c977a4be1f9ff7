// A plug-in declared in one function; the SDK writes its six exports.
//
// The plug-in defines zt::DeclarePlugin, returning its identity, the
// permissions it asks for and its handlers (sdk/plugin_declaration.h):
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
// the host lacks (logged with the nearest name it has). These reports go
// through 输出日志, so a record whose declaration does not ask for it asks
// for it after the declared permissions, with a reason of the SDK's
// (plugin_record.cpp); a declaration that asks for it, or for every
// permission, is rendered as declared. A fatal fault
// (zt/runtime/fatal_fault.h) is no exception: it shows its report and ends the
// process, from a handler as anywhere.
//
// The record always announces _AppStart, _AppEnd and _AppUnload, which the
// host calls at those moments anyway; _ControlPanel and _OnPluginMessage only
// when their handler is given, so a plug-in without OnSettings offers no
// settings and one without a hook sees no message at all.
//
// With ZT_UTF8_LITERALS (text/literal_charset.h) the identity, permission
// names and reasons are taken as UTF-8 and converted to GBK; an exception's
// text too, where it converts.
#pragma once

#include "zt/hostapi/host_api_client.h"
#include "zt/sdk/plugin_declaration.h"

namespace zt {

// Defined by the plug-in: its declaration, asked for by the first export the
// host calls. One that throws is asked again by the next.
Plugin DeclarePlugin();

// The plug-in's client of the host's API, the process-wide ApiClient(),
// initialised by the SDK's 初始化 (a plug-in that writes its exports by hand
// initialises it itself).
HostApiClient& Client();

// Releases the texts the exports keep, the hook's before the records', for a
// plug-in whose unload releases its state in an order of its own; left
// alone, they go with the library's other statics.
void ReleaseExportTexts();

}  // namespace zt
