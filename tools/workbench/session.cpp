#include "session.h"

#include <windows.h>

#include <cstdio>

#include "console.h"
#include "crash_guard.h"
#include "safe_memory.h"
#include "testhost/export_table.h"
#include "testhost/measured_call.h"
#include "text/text.h"

namespace workbench {
namespace {

// Longest record read from the pointer 初始化 returns.
constexpr std::size_t kRecordLimit = 16 << 20;
constexpr std::size_t kBodyLimit = 16 << 20;

std::string Hex(uint32_t v) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "0x%08lX", static_cast<unsigned long>(v));
  return buffer;
}

uint32_t Word(const void* p) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)); }

std::string SystemMessage(DWORD error) {
  wchar_t* buffer = nullptr;
  DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                               FORMAT_MESSAGE_IGNORE_INSERTS,
                           nullptr, error, MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT),
                           reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::wstring message(buffer ? buffer : L"", n);
  LocalFree(buffer);
  while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' ||
                              message.back() == L' ' || message.back() == L'.')) {
    message.pop_back();
  }
  return GbkFromWide(message);
}

std::string InQuotes(const std::string& path) { return "\"" + path + "\""; }

std::string FileName(const std::string& path) {
  std::size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ProgramDirectoryGbk() {
  wchar_t path[MAX_PATH * 2] = {};
  DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH * 2);
  std::wstring dir(path, n);
  return GbkFromWide(dir.substr(0, dir.find_last_of(L'\\')));
}

// Each level in turn; a level that cannot be made (a drive, a share, one
// that exists) is no failure as long as the whole path ends up a directory.
bool CreateDirectories(const std::string& gbk) {
  std::wstring path = WideFromGbk(gbk);
  for (std::size_t at = path.find_first_of(L"\\/", 1); at != std::wstring::npos;
       at = path.find_first_of(L"\\/", at + 1)) {
    CreateDirectoryW(path.substr(0, at).c_str(), nullptr);
  }
  CreateDirectoryW(path.c_str(), nullptr);
  DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

Session::Session(StandIns& host, std::string pluginPath, std::string dataDirectory)
    : host_(host),
      pluginPath_(std::move(pluginPath)),
      fixedDataDirectory_(std::move(dataDirectory)),
      apiTable_(host.ApiTable()) {}

Session::~Session() { Close(); }

bool Session::Reach(Stage stage) {
  if (stage_ == Stage::Unloaded && stage >= Stage::Loaded && !Load(pluginPath_)) return false;
  if (stage_ == Stage::Loaded && stage >= Stage::Registered && !Register()) return false;
  if (stage_ == Stage::Registered && stage >= Stage::Started && !Start()) return false;
  return true;
}

std::string Session::PluginDataDirectory(const std::string& path) const {
  if (!fixedDataDirectory_.empty()) return fixedDataDirectory_;
  std::string name = FileName(path);
  std::size_t dot = name.find_last_of('.');
  return ProgramDirectoryGbk() + "\\plugin-data\\" + name.substr(0, dot);
}

bool Session::Load(const std::string& path) {
  if (stage_ != Stage::Unloaded) Unload();
  pluginPath_ = path;
  DWORD attributes = GetFileAttributesW(WideFromGbk(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    Complain("no plug-in file " + InQuotes(path));
    return false;
  }
  {
    PluginStep step("being loaded (DllMain)");
    library_ = std::make_unique<zthost::PluginLibrary>(AnsiFromGbk(path));
  }
  if (!library_->Loaded()) {
    DWORD error = library_->LoadError();
    Complain("cannot load " + InQuotes(path) + ": " + SystemMessage(error) + " (error " +
             std::to_string(error) + ")");
    library_.reset();
    return false;
  }
  if (!library_->Export(zthost::kInitializeExport)) {
    Complain(InQuotes(path) + " is not a plug-in: it has no export " + zthost::kInitializeExport);
    FreeLibraryNow();
    return false;
  }
  std::string dataDirectory = PluginDataDirectory(path);
  if (!CreateDirectories(dataDirectory)) {
    Complain("cannot create the data directory " + InQuotes(dataDirectory));
    FreeLibraryNow();
    return false;
  }
  host_.SetDataDirectory(dataDirectory);
  stage_ = Stage::Loaded;
  Say("loaded " + path);
  return true;
}

bool Session::CheckRemoved(const char* entry, int32_t removed, int32_t expected) {
  if (removed == expected) return true;
  Complain(std::string(entry) + " took " + std::to_string(removed) +
           " bytes of arguments off the stack, not " + std::to_string(expected) +
           ": the host calls it as a standard-call function");
  return false;
}

bool Session::Register() {
  if (!Reach(Stage::Loaded)) return false;
  const char* name = zthost::kInitializeExport;
  uint32_t address = Word(reinterpret_cast<const void*>(library_->Export(name)));
  zthost::MeasuredCall result;
  {
    PluginStep step(std::string("running ") + name);
    result = zthost::CallMeasured(address, {Word(apiTable_.c_str()), Word(host_.Key().c_str())});
  }
  if (!CheckRemoved(name, result.removedBytes, 8)) return false;
  if (result.value == 0) {
    Complain(std::string(name) + " returned null instead of a registration record");
    return false;
  }
  std::optional<std::string> record = SafeText(result.value, kRecordLimit);
  if (!record) {
    Complain(std::string(name) + " returned " + Hex(result.value) +
             ", which points at no readable text");
    return false;
  }
  record_ = *record;
  std::vector<ExportInfo> exports;
  for (const auto& e : zthost::ReadExportTable(library_->Module()).entries) {
    exports.push_back({e.name, static_cast<uint32_t>(e.address)});
  }
  report_ = CheckRegistration(record_, exports,
                              [](std::string_view api) { return IsKnownApi(api); });
  ShowReport();
  if (!report_.Ok()) {
    Complain("the registration record is not usable");
    return false;
  }
  stage_ = Stage::Registered;
  return true;
}

void Session::ShowReport() const {
  Say(std::string(zthost::kInitializeExport) + " -> registration record of " +
      std::to_string(record_.size()) + " bytes");
  for (const auto& [key, value] : report_.identity) Say("  " + key + ": " + Quoted(value));
  for (const auto& entry : report_.entries) {
    std::string line = "  " + entry.key + ": ";
    if (entry.address == 0) {
      line += "0 (nothing)";
    } else {
      line += Hex(entry.address) + (entry.exportName.empty() ? "" : " = " + entry.exportName);
    }
    Say(line);
  }
  if (report_.permissionCount || !report_.entries.empty()) {
    std::string line = "  permissions: " + std::to_string(report_.permissionCount) + " requested";
    for (const auto& [reason, count] : report_.reasons) {
      line += ", " + std::to_string(count) + " for " + Quoted(reason);
    }
    Say(line);
  }
  for (const auto& finding : report_.findings) {
    if (finding.error) {
      Complain(finding.text);
    } else {
      Say("warning: " + finding.text);
    }
  }
}

uint32_t Session::EntryAddress(const char* key, const char* exportName) const {
  uint32_t address = report_.Address(key);
  if (address == 0) {
    Say(std::string("the plug-in offers no ") + exportName + " (\"" + key + "\" is 0)");
  }
  return address;
}

bool Session::CallNoArgs(const char* key, const char* exportName) {
  uint32_t address = EntryAddress(key, exportName);
  if (address == 0) return true;
  zthost::MeasuredCall result;
  {
    PluginStep step(std::string("running ") + exportName);
    result = zthost::CallMeasured(address, {});
  }
  Say(std::string(exportName) + " -> " + std::to_string(static_cast<int32_t>(result.value)));
  return CheckRemoved(exportName, result.removedBytes, 0);
}

bool Session::Start() {
  if (!Reach(Stage::Registered)) return false;
  Say("data directory for the plug-in: " + host_.DataDirectory());
  if (!CallNoArgs("useproaddres", "_AppStart")) return false;
  stage_ = Stage::Started;
  return true;
}

bool Session::Send(const std::string& body) {
  if (!Reach(Stage::Started)) return false;
  uint32_t address = EntryAddress("PmDealFunc", "_OnPluginMessage");
  if (address == 0) return false;
  zthost::Message message{"", "", "", body.c_str()};
  zthost::MeasuredCall result;
  {
    PluginStep step("running _OnPluginMessage");
    result = zthost::CallMeasured(address, {Word(&message)});
  }
  if (!CheckRemoved("_OnPluginMessage", result.removedBytes, 4)) return false;
  if (result.value == 0) {
    Say("_OnPluginMessage -> null");
    return true;
  }
  std::optional<std::string> sent = SafeText(result.value, kBodyLimit);
  if (!sent) {
    Complain("_OnPluginMessage returned " + Hex(result.value) +
             ", which points at no readable text");
    return false;
  }
  Say("_OnPluginMessage -> " + Quoted(*sent, kBodyLimit));
  std::string lines = text::ReplaceAll(*sent, "\r\n", "\n");
  for (std::size_t at = 0; at <= lines.size();) {
    std::size_t end = lines.find('\n', at);
    if (end == std::string::npos) end = lines.size();
    Say("  | " + lines.substr(at, end - at));
    at = end + 1;
  }
  return true;
}

bool Session::Settings() {
  if (!Reach(Stage::Started)) return false;
  uint32_t address = EntryAddress("setproaddres", "_ControlPanel");
  if (address == 0) return false;
  Say("_ControlPanel: the plug-in's settings; the call returns when their window is closed");
  ++settingsDepth_;
  zthost::MeasuredCall result;
  {
    PluginStep step("running _ControlPanel");
    result = zthost::CallMeasured(address, {});
  }
  --settingsDepth_;
  Say("_ControlPanel -> " + std::to_string(static_cast<int32_t>(result.value)));
  return CheckRemoved("_ControlPanel", result.removedBytes, 0);
}

bool Session::End() {
  if (!Reach(Stage::Started)) return false;
  if (!CallNoArgs("banproaddres", "_AppEnd")) return false;
  stage_ = Stage::Ended;
  return true;
}

bool Session::Unload() {
  if (stage_ == Stage::Unloaded) {
    Complain("no plug-in is loaded");
    return false;
  }
  bool ok = true;
  if (stage_ >= Stage::Registered) ok = CallNoArgs("unitproaddres", "_AppUnload");
  FreeLibraryNow();
  stage_ = Stage::Unloaded;
  report_ = {};
  record_.clear();
  Say("unloaded " + pluginPath_);
  return ok;
}

void Session::Close() {
  if (stage_ == Stage::Started) End();
  if (stage_ != Stage::Unloaded) Unload();
}

void Session::FreeLibraryNow() {
  PluginStep step("being unloaded (DllMain)");
  library_.reset();
}

bool Session::ShowExports() const {
  if (!library_) {
    Complain("no plug-in is loaded");
    return false;
  }
  zthost::ExportTable table = zthost::ReadExportTable(library_->Module());
  Say("exports of " + table.libraryName + ":");
  for (const auto& e : table.entries) {
    Say("  @" + std::to_string(e.ordinal) + " " + e.name + " " +
        Hex(static_cast<uint32_t>(e.address)));
  }
  return true;
}

bool Session::ShowRecord() const {
  if (record_.empty()) {
    Complain("no registration record yet");
    return false;
  }
  Say(text::ReplaceAll(record_, host_.Key(), "<plug-in key>"));
  return true;
}

void Session::ShowStatus() const {
  static const char* const kStageNames[] = {"not loaded", "loaded", "registered", "started",
                                            "ended"};
  Say("plug-in: " + pluginPath_ + " (" + kStageNames[static_cast<int>(stage_)] + ")");
  Say("data directory for the plug-in: " + host_.DataDirectory());
  Say("host APIs served: " + std::to_string(ServedApis().size()));
}

}  // namespace workbench
