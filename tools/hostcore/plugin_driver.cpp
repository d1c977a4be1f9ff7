#include "hostcore/plugin_driver.h"

#include <windows.h>

#include <string_view>

#include "hostcore/call_check.h"
#include "hostcore/call_origin.h"
#include "hostcore/crash_guard.h"
#include "hostcore/dangling_text.h"
#include "hostcore/load_failure.h"
#include "hostcore/safe_memory.h"
#include "hostcore/shown_text.h"
#include "hostcore/utf8_suspect.h"
#include "zt/services/code_page.h"
#include "zt/testhost/export_table.h"
#include "zt/testhost/fake_host.h"
#include "zt/testhost/measured_call.h"
#include "zt/text/path_split.h"

namespace zt::hostcore {
namespace {

constexpr const char* kHook = "_OnPluginMessage";
constexpr std::string_view kStart = "_AppStart";
constexpr std::string_view kEnd = "_AppEnd";

ReturnedText Read(const char* entry, uint32_t returned, const char* what) {
  if (!returned) return {};
  TextRead read = ReadText(returned, kReturnedTextLimit);
  if (!read.text) return {std::nullopt, UnreadableText(entry, returned, read, what)};
  return {std::move(read.text), ""};
}

}  // namespace

PluginDriver::~PluginDriver() { Unload(); }

std::string PluginDriver::Load(const std::string& path) {
  Unload();
  disabled_ = false;
  {
    PluginStep step("being loaded (DllMain)");
    // The loader reads the path in the system's code page.
    library_ = std::make_unique<zt::testkit::PluginLibrary>(zt::Narrow(zt::Widen(path), CP_ACP));
  }
  if (!library_->Loaded()) return LoadFailure(path, library_->LoadError());
  NoteCode(path);
  if (!library_->Export(zt::testkit::kInitializeExport)) {
    return "\"" + path + "\" is not a plug-in: it has no export " + zt::testkit::kInitializeExport;
  }
  return "";
}

void PluginDriver::Unload() {
  if (!Loaded()) return;
  PluginStep step("being unloaded (DllMain)");
  library_.reset();
}

EntryResult PluginDriver::Call(const char* entry, uint32_t address,
                               const std::vector<uint32_t>& args, bool limited) {
  zt::testkit::MeasuredCall call;
  {
    PluginStep step(std::string("running ") + entry, limited);
    call = zt::testkit::CallMeasured(address, args);
  }
  // A standard-call entry point takes a word of stack per argument.
  return {call.value, CallFault(entry, call, static_cast<int32_t>(4 * args.size()))};
}

EntryResult PluginDriver::Run(const char* entry, uint32_t address, bool limited) {
  EntryResult result = Call(entry, address, {}, limited);
  // While _AppEnd runs, the plug-in's threads may still finish their calls.
  if (entry == kEnd) disabled_ = true;
  if (entry == kStart && result.fault.empty()) disabled_ = false;
  return result;
}

std::string PluginDriver::DisabledCall(const std::string& api) const {
  if (!disabled_ || InsideEntryPoint()) return "";
  return api + " was called" + CallOrigin() +
         " after _AppEnd: the plug-in is disabled, and a host refuses the calls of a disabled "
         "plug-in (stop the plug-in's threads, or their calls, in _AppEnd)";
}

Registration PluginDriver::Register(const std::string& table, const std::string& key,
                                    const ApiKnown& isKnownApi) {
  const char* name = zt::testkit::kInitializeExport;
  Registration out;
  out.call = Call(name, zt::testkit::WordOf(reinterpret_cast<const void*>(library_->Export(name))),
                  {zt::testkit::WordOf(table.c_str()), zt::testkit::WordOf(key.c_str())}, true);
  out.record = Read(name, out.call.value, "a registration record");
  // A plug-in on the SDK returns an empty record when a permission name was
  // refused: nothing registers, and there is nothing to check.
  if (out.record.text && !out.record.text->empty()) {
    out.report = CheckRegistration(*out.record.text, Exports(), isKnownApi, KeyMask(key));
    for (const auto& [field, value] : out.report.identity) {
      std::string suspect = Utf8Suspect("the record's " + field, value);
      if (!suspect.empty()) out.utf8.push_back(std::move(suspect));
    }
    for (const auto& reason : out.report.reasons) {
      std::string suspect = Utf8Suspect("the record's permission reason", reason.first);
      if (!suspect.empty()) out.utf8.push_back(std::move(suspect));
    }
  }
  return out;
}

HookResult PluginDriver::Send(uint32_t address, const std::string& body) {
  zt::testkit::Message message{"", "", "", body.c_str()};
  HookResult out;
  out.call = Call(kHook, address, {zt::testkit::WordOf(&message)}, true);
  // Before the copy, which may take the freed block again.
  Dangling dangling = out.call.value ? WhereDangling(out.call.value, &message) : Dangling::kNo;
  out.answer = Read(kHook, out.call.value, "a message");
  if (out.answer.text && dangling != Dangling::kNo) {
    out.dangling = std::string(kHook) + " returned a dangling text at " + Hex(out.call.value) +
                   ", " + DanglingWhy(dangling) + "; a host would send whatever lies there now";
  }
  if (out.answer.text) out.utf8 = Utf8Suspect(std::string(kHook) + "'s answer", *out.answer.text);
  return out;
}

std::vector<ExportInfo> PluginDriver::Exports() const {
  std::vector<ExportInfo> exports;
  for (const auto& e : zt::testkit::ReadExportTable(library_->Module()).entries) {
    exports.push_back({e.name, static_cast<uint32_t>(e.address)});
  }
  return exports;
}

void PluginDriver::NoteCode(const std::string& path) const {
  auto base = reinterpret_cast<const unsigned char*>(library_->Module());
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  NotePluginCode(reinterpret_cast<uintptr_t>(base), nt->OptionalHeader.SizeOfImage,
                 zt::text::FileName(path));
}

}  // namespace zt::hostcore
