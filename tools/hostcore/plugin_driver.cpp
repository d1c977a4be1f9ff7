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

constexpr const char* kHook = ExportName(EntryPoint::kOnPluginMessage);

ReturnedText Read(EntryPoint entry, uint32_t returned, const char* what) {
  if (!returned) return {};
  TextRead read = ReadText(returned, kReturnedTextLimit);
  if (!read.text) return {std::nullopt, UnreadableText(ExportName(entry), returned, read, what)};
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
  if (!library_->Export(EntryPoint::kInitialize)) {
    return "\"" + path + "\" is not a plug-in: it has no export " +
           ExportName(EntryPoint::kInitialize);
  }
  return "";
}

void PluginDriver::Unload() {
  if (!Loaded()) return;
  PluginStep step("being unloaded (DllMain)");
  library_.reset();
}

EntryResult PluginDriver::Call(EntryPoint entry, uint32_t address,
                               const std::vector<uint32_t>& args) {
  zt::testkit::MeasuredCall call;
  {
    // The settings are open until a person closes them: no time limit.
    PluginStep step(std::string("running ") + ExportName(entry),
                    entry != EntryPoint::kControlPanel);
    call = zt::testkit::CallMeasured(address, args);
  }
  // A standard-call entry point takes a word of stack per argument.
  return {call.value, CallFault(ExportName(entry), call, 4 * Row(entry).argumentWords)};
}

EntryResult PluginDriver::Run(EntryPoint entry, uint32_t address) {
  EntryResult result = Call(entry, address, {});
  // While _AppEnd runs, the plug-in's threads may still finish their calls.
  if (entry == EntryPoint::kAppEnd) disabled_ = true;
  if (entry == EntryPoint::kAppStart && result.fault.empty()) disabled_ = false;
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
  constexpr EntryPoint kRegister = EntryPoint::kInitialize;
  Registration out;
  out.call = Call(kRegister,
                  zt::testkit::WordOf(reinterpret_cast<const void*>(library_->Export(kRegister))),
                  {zt::testkit::WordOf(table.c_str()), zt::testkit::WordOf(key.c_str())});
  out.record = Read(kRegister, out.call.value, "a registration record");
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
  PluginMessage message{"", "", "", body.c_str()};
  HookResult out;
  out.call = Call(EntryPoint::kOnPluginMessage, address, {zt::testkit::WordOf(&message)});
  // Before the copy, which may take the freed block again.
  Dangling dangling = out.call.value ? WhereDangling(out.call.value, &message) : Dangling::kNo;
  out.answer = Read(EntryPoint::kOnPluginMessage, out.call.value, "a message");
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
