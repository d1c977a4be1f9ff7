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
#include <string_view>
#include <utility>

#include "zt/contract/entry_points.h"
#include "zt/contract/exports.h"
#include "zt/contract/plugin_info_builder.h"
#include "zt/runtime/thread_texts.h"
#include "zt/sdk/escaped_exception.h"
#include "zt/sdk/plugin.h"
#include "zt/sdk/plugin_record.h"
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

// The platform's conversions of a declaration written in UTF-8.
const Utf8Conversions kUtf8Conversions = {
    [](std::string_view utf8) { return Gbk(utf8); },
    &GbkLenient,
};

void Log(const std::string& line) { Client().输出日志(line); }

// An exception that escaped a handler, logged with the export's name; never
// a fault report, which would end the host with every account.
void ReportEscaped(EntryPoint entry, const char* what) noexcept {
  try {
    std::string shown = what ? what : kEscapedExceptionUnknown;
    if (what && declaredLiterals == LiteralCharset::kUtf8) {
      shown = kUtf8Conversions.toGbk(shown).value_or(shown);
    }
    Log(kEscapedExceptionLead + std::string(ExportName(entry)) + kEscapedExceptionThrew + shown);
  } catch (...) {
  }
}

// Runs an export's work; an exception that escapes it is reported and the
// export gives `safe()` instead.
template <typename Work, typename Safe>
auto Guarded(EntryPoint entry, Work work, Safe safe) noexcept -> decltype(work()) {
  try {
    return work();
  } catch (const std::exception& e) {
    ReportEscaped(entry, e.what());
  } catch (...) {
    ReportEscaped(entry, nullptr);
  }
  return safe();
}

int32_t Run(EntryPoint entry, const Plugin::Handler Plugin::Handlers::*which) {
  return Guarded(
      entry,
      [&] {
        const Plugin::Handler& handler = Declared().Entries().*which;
        if (handler) handler();
        return 0;
      },
      [] { return 0; });
}

// The record, its refusals logged.
std::string Registration() {
  EntryAddresses entries;
  entries[EntryPoint::kAppStart] = EntryAddress(&ZtAppStart);
  entries[EntryPoint::kAppEnd] = EntryAddress(&ZtAppEnd);
  entries[EntryPoint::kAppUnload] = EntryAddress(&ZtAppUnload);
  entries[EntryPoint::kControlPanel] = EntryAddress(&ZtControlPanel);
  entries[EntryPoint::kOnPluginMessage] = EntryAddress(&ZtOnPluginMessage);
  PluginRecord rendered = RenderPluginRecord(Declared(), entries, kUtf8Conversions);
  for (const std::string& refusal : rendered.refusals) Log(refusal);
  return std::move(rendered.record);
}

std::optional<std::string> CopiedText(const char* text) {
  return text ? std::optional<std::string>(text) : std::nullopt;
}

NullableMessage Copied(const PluginMessage* message) {
  if (!message) return {};
  return {CopiedText(message->text1), CopiedText(message->text2), CopiedText(message->text3),
          CopiedText(message->body)};
}

// The hook's answer, kept like any result: null for nullopt.
const char* Answer(const Plugin::Handlers& handlers, const PluginMessage* message) {
  NullableMessage copy = Copied(message);
  if (handlers.nullableMessage) return hookResults.Replace(handlers.nullableMessage(copy));
  return hookResults.Replace(handlers.message({std::move(copy.text1).value_or(std::string()),
                                               std::move(copy.text2).value_or(std::string()),
                                               std::move(copy.text3).value_or(std::string()),
                                               std::move(copy.body).value_or(std::string())}));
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

// A thread's hook answers go when the thread ends. Its record stays: a host
// may register on a thread of its own and read the record once that thread
// has ended, and it registers once or a few times. A TLS callback, not
// DllMain, so that a plug-in keeps its own DllMain.
void NTAPI OnThreadEvent(PVOID, DWORD reason, PVOID) {
  if (reason != DLL_THREAD_DETACH) return;
  hookResults.ReleaseCurrentThread();
}

// Between the runtime's .CRT$XLA and .CRT$XLZ, so the loader calls it.
__attribute__((section(".CRT$XLF"), used)) const PIMAGE_TLS_CALLBACK threadCallback = OnThreadEvent;

}  // namespace

void ReleaseExportTexts() {
  hookResults.reset();
  registrations.reset();
}
}  // namespace zt

extern "C" {

const char* __stdcall ZtInitialize(const char* apiTable, const char* pluginKey) {
  return zt::Guarded(
      zt::EntryPoint::kInitialize,
      [&] {
        zt::Client().Initialize(pluginKey, apiTable);
        return zt::registrations.Replace(zt::Registration());
      },
      [] { return ""; });
}

int32_t ZtAppStart() { return zt::Run(zt::EntryPoint::kAppStart, &zt::Plugin::Handlers::start); }
int32_t ZtAppEnd() { return zt::Run(zt::EntryPoint::kAppEnd, &zt::Plugin::Handlers::end); }
int32_t ZtAppUnload() { return zt::Run(zt::EntryPoint::kAppUnload, &zt::Plugin::Handlers::unload); }
int32_t ZtControlPanel() {
  return zt::Run(zt::EntryPoint::kControlPanel, &zt::Plugin::Handlers::settings);
}

const char* __stdcall ZtOnPluginMessage(const zt::PluginMessage* message) {
  return zt::Guarded(
      zt::EntryPoint::kOnPluginMessage,
      [&] {
        const zt::Plugin& plugin = zt::Declared();
        if (!plugin.HasHook()) return zt::Unchanged(message);
        return zt::Answer(plugin.Entries(), message);
      },
      [&] { return zt::Unchanged(message); });
}

}  // extern "C"
