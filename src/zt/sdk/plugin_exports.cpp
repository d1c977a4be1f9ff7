// The six exports of a plug-in declared with zt::DeclarePlugin. The linker
// takes this file from the SDK's library for a plug-in whose module
// definition names the exports and whose own code does not define them; one
// that writes its exports by hand never pulls it in.
#include <windows.h>

#include <atomic>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "zt/base/thread_texts.h"
#include "zt/contract/exports.h"
#include "zt/contract/nearest_permission.h"
#include "zt/contract/plugin_info_builder.h"
#include "zt/sdk/escaped_exception.h"
#include "zt/sdk/plugin.h"
#include "zt/services/code_page.h"
#include "zt/services/gbk_utf8.h"
#include "zt/text/text.h"

namespace zt {
namespace {

ThreadTexts registrations;
ThreadTexts hookResults;

// The charset of the declaration's texts, known once it has been given.
std::atomic<LiteralCharset> declaredLiterals{LiteralCharset::kGbk};

// The declaration, asked for until it has been given without an exception.
const Plugin& Declared() {
  static const Plugin plugin = [] {
    Plugin declared = DeclarePlugin();
    declaredLiterals = declared.Literals();
    return declared;
  }();
  return plugin;
}

// A text of the declaration as the host reads it: GBK as written, or
// converted from UTF-8; nullopt when it does not convert.
std::optional<std::string> HostText(const std::string& text, LiteralCharset literals) {
  if (literals == LiteralCharset::kGbk) return text;
  return Gbk(text);
}

// A UTF-8 text the host cannot take as it is, for a log line: '?' stands for
// what GBK lacks.
std::string Shown(const std::string& text, LiteralCharset literals) {
  if (literals == LiteralCharset::kGbk) return text;
  return Narrow(Widen(text, kUtf8CodePage));
}

void Log(const std::string& line) { Client().输出日志(line); }

// An exception that escaped a handler, logged with the export's name; never
// a fault report, which would end the host with every account.
void ReportEscaped(const char* entry, const char* what) noexcept {
  try {
    std::string shown = what ? what : kEscapedExceptionUnknown;
    if (what) shown = HostText(shown, declaredLiterals).value_or(shown);
    Log(kEscapedExceptionLead + std::string(entry) + kEscapedExceptionThrew + shown);
  } catch (...) {
  }
}

// Runs an export's work; an exception that escapes it is reported and the
// export gives `safe()` instead.
template <typename Work, typename Safe>
auto Guarded(const char* entry, Work work, Safe safe) noexcept -> decltype(work()) {
  try {
    return work();
  } catch (const std::exception& e) {
    ReportEscaped(entry, e.what());
  } catch (...) {
    ReportEscaped(entry, nullptr);
  }
  return safe();
}

int32_t Run(const char* entry, const Plugin::Handler Plugin::Handlers::*which) {
  return Guarded(
      entry,
      [&] {
        const Plugin::Handler& handler = Declared().Entries().*which;
        if (handler) handler();
        return 0;
      },
      [] { return 0; });
}

template <typename Routine>
int32_t AddressIf(bool given, Routine* routine) {
  return given ? EntryAddress(routine) : 0;
}

// Adds the declared permissions; false, with each name the host lacks
// logged beside the nearest one it has, when a name is not the host's.
bool AddPermissions(const Plugin& plugin, PluginInfoBuilder& builder) {
  bool known = true;
  for (const Plugin::PermissionRequest& request : plugin.Requests()) {
    std::vector<int32_t> indices;
    for (Permission permission : request.permissions) {
      indices.push_back(static_cast<int32_t>(permission));
    }
    for (const std::string& name : request.names) {
      const std::optional<std::string> hostName = HostText(name, plugin.Literals());
      const std::optional<int32_t> index =
          hostName ? PluginInfoBuilder::PermissionIndex(*hostName) : std::nullopt;
      if (index) {
        indices.push_back(*index);
        continue;
      }
      const std::string shown = Shown(name, plugin.Literals());
      Log("权限名“" + shown + "”不在框架的权限表中，是不是“" + NearestPermission(shown) +
          "”？插件没有注册。");
      known = false;
    }
    const std::optional<std::string> reason = HostText(request.reason, plugin.Literals());
    if (!reason) {
      Log("权限理由“" + Shown(request.reason, plugin.Literals()) +
          "”含有 GBK 没有的字符或不是 UTF-8。插件没有注册。");
      known = false;
    }
    if (known) builder.AddPermissions(indices, *reason);
  }
  return known;
}

// The identity set on the builder; false, logged, for a text that does not
// convert to GBK.
bool SetIdentity(const Plugin& plugin, PluginInfoBuilder& builder) {
  const LiteralCharset literals = plugin.Literals();
  const std::optional<std::string> name = HostText(plugin.Name(), literals);
  const std::optional<std::string> author = HostText(plugin.Author(), literals);
  const std::optional<std::string> version = HostText(plugin.Version(), literals);
  const std::optional<std::string> description = HostText(plugin.Description(), literals);
  if (!name || !author || !version || !description) {
    Log("插件的名称、作者、版本或说明含有 GBK 没有的字符或不是 UTF-8。插件没有注册。");
    return false;
  }
  builder.Set_appname(*name);
  builder.Set_author(*author);
  builder.Set_appv(*version);
  builder.Set_describe(*description);
  return true;
}

std::string Registration() {
  const Plugin& plugin = Declared();
  PluginInfoBuilder builder;
  if (!SetIdentity(plugin, builder) || !AddPermissions(plugin, builder)) return std::string();
  const Plugin::Handlers& handlers = plugin.Entries();
  builder.Set_useproaddres(EntryAddress(&ZtAppStart));
  builder.Set_banproaddres(EntryAddress(&ZtAppEnd));
  builder.Set_unitproaddres(EntryAddress(&ZtAppUnload));
  builder.Set_setproaddres(AddressIf(bool(handlers.settings), &ZtControlPanel));
  builder.Set_PmDealFunc(AddressIf(bool(handlers.message), &ZtOnPluginMessage));
  return builder.Render();
}

Message Copied(const PluginMessage* message) {
  if (!message) return {};
  return {text::FromC(message->text1), text::FromC(message->text2), text::FromC(message->text3),
          text::FromC(message->body)};
}

// The body as it came, kept like any result; the host's own text when even
// that copy fails.
const char* Unchanged(const PluginMessage* message) noexcept {
  const char* body = message ? message->body : nullptr;
  try {
    return hookResults.Replace(text::FromC(body));
  } catch (...) {
    return body;
  }
}

// A thread's results go when the thread ends. A TLS callback, not DllMain,
// so that a plug-in keeps its own DllMain.
void NTAPI OnThreadEvent(PVOID, DWORD reason, PVOID) {
  if (reason != DLL_THREAD_DETACH) return;
  registrations.ReleaseCurrentThread();
  hookResults.ReleaseCurrentThread();
}

// Between the runtime's .CRT$XLA and .CRT$XLZ, so the loader calls it.
__attribute__((section(".CRT$XLF"), used)) const PIMAGE_TLS_CALLBACK threadCallback = OnThreadEvent;

}  // namespace
}  // namespace zt

extern "C" {

const char* __stdcall ZtInitialize(const char* apiTable, const char* pluginKey) {
  return zt::Guarded(
      "初始化",
      [&] {
        zt::Client().Initialize(pluginKey, apiTable);
        return zt::registrations.Replace(zt::Registration());
      },
      [] { return ""; });
}

int32_t ZtAppStart() { return zt::Run("_AppStart", &zt::Plugin::Handlers::start); }
int32_t ZtAppEnd() { return zt::Run("_AppEnd", &zt::Plugin::Handlers::end); }
int32_t ZtAppUnload() { return zt::Run("_AppUnload", &zt::Plugin::Handlers::unload); }
int32_t ZtControlPanel() { return zt::Run("_ControlPanel", &zt::Plugin::Handlers::settings); }

const char* __stdcall ZtOnPluginMessage(const zt::PluginMessage* message) {
  return zt::Guarded(
      "_OnPluginMessage",
      [&] {
        const zt::Plugin::MessageHandler& handler = zt::Declared().Entries().message;
        if (!handler) return zt::Unchanged(message);
        return zt::hookResults.Replace(handler(zt::Copied(message)));
      },
      [&] { return zt::Unchanged(message); });
}

}  // extern "C"
