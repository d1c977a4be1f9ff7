#include "workbench/session.h"

#include <windows.h>

#include "hostcore/safe_memory.h"
#include "hostcore/shown_text.h"
#include "workbench/console.h"
#include "zt/contract/nearest_permission.h"
#include "zt/services/code_page.h"
#include "zt/services/module_path.h"
#include "zt/testhost/export_table.h"
#include "zt/testhost/plugin_library.h"
#include "zt/text/path_split.h"
#include "zt/text/text.h"

namespace workbench {

using namespace zt::hostcore;
namespace {

using zt::EntryPoint;
using zt::ExportName;

// Leaves the path as it is, whereas Quoted would mask, escape and cut it.
std::string InQuotes(const std::string& path) { return "\"" + path + "\""; }

// Each level in turn; a level that cannot be made (a drive, a share, one
// that exists) is no failure as long as the whole path ends up a directory.
bool CreateDirectories(const std::string& gbk) {
  std::wstring path = zt::Widen(gbk);
  // The search starts at index 1, so a leading separator never yields an empty prefix. "C:\a\b"
  // tries "C:", then "C:\a", and the whole path after the loop.
  for (std::size_t at = path.find_first_of(L"\\/", 1); at != std::wstring::npos;
       at = path.find_first_of(L"\\/", at + 1)) {
    CreateDirectoryW(path.substr(0, at).c_str(), nullptr);
  }
  CreateDirectoryW(path.c_str(), nullptr);
  DWORD attributes = GetFileAttributesW(path.c_str());
  // INVALID_FILE_ATTRIBUTES has all bits set, the directory bit among them, so it must be ruled
  // out before that bit is tested.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

Session::Session(StandIns& host, std::string pluginPath, std::string dataDirectory)
    : host_(host),
      pluginPath_(std::move(pluginPath)),
      fixedDataDirectory_(std::move(dataDirectory)),
      apiTable_(host.ApiTable()) {
  host_.SetDisabledCheck([this](const std::string& api) { return driver_.DisabledCall(api); });
}

Session::~Session() {
  // Closing comes first because it may still call _AppEnd and the unload entry, and API calls made
  // from those should meet the disabled check.
  Close();
  host_.SetDisabledCheck({});
}

// Each successful step moves stage_ on by one, which lets the next line take over; the first
// failure stops the chain at the stage reached. Stage::Ended lies past all three tests, so nothing
// is run and the result is true. Send and End therefore look for Ended themselves before they call
// this.
bool Session::Reach(Stage stage) {
  if (stage_ == Stage::Unloaded && stage >= Stage::Loaded && !Load(pluginPath_)) return false;
  if (stage_ == Stage::Loaded && stage >= Stage::Registered && !Register()) return false;
  if (stage_ == Stage::Registered && stage >= Stage::Started && !Start()) return false;
  return true;
}

// A directory given to the constructor serves whichever plug-in is loaded. Otherwise the name
// comes from the stem alone, so two plug-ins with the same stem in different folders share one
// directory.
std::string Session::PluginDataDirectory(const std::string& path) const {
  if (!fixedDataDirectory_.empty()) return fixedDataDirectory_;
  return zt::ProgramDirectory() + "\\plugin-data\\" + zt::text::Stem(path);
}

bool Session::Load(const std::string& path) {
  // The old plug-in is unloaded before pluginPath_ changes, since Unload names that path in its
  // message. Its result is ignored: a failing _AppEnd does not keep the next plug-in from loading.
  if (stage_ != Stage::Unloaded) Unload();
  pluginPath_ = path;
  std::string refused = driver_.Load(path);
  if (!refused.empty()) {
    Complain(refused);
    // stage_ is still Unloaded here, and Session::Unload would only complain at that stage, so the
    // driver is reset directly. The same holds for the failure below.
    driver_.Unload();
    return false;
  }
  std::string dataDirectory = PluginDataDirectory(path);
  if (!CreateDirectories(dataDirectory)) {
    Complain("cannot create the data directory " + InQuotes(dataDirectory));
    driver_.Unload();
    return false;
  }
  // Set before any entry point is driven, so that a plug-in asking for its directory as early as
  // 初始化 gets this one.
  host_.SetDataDirectory(dataDirectory);
  stage_ = Stage::Loaded;
  Say("loaded " + path);
  return true;
}

bool Session::CheckCall(const EntryResult& call) {
  if (call.fault.empty()) return true;
  Complain(call.fault);
  return false;
}

// The value is printed as a signed number, 0xFFFFFFFF as -1, and before the fault check, so a call
// that broke the convention still shows what it returned.
bool Session::DriveForNumber(EntryPoint entry, uint32_t address) {
  EntryResult result = driver_.Run(entry, address);
  Say(std::string(ExportName(entry)) + " -> " + std::to_string(static_cast<int32_t>(result.value)));
  return CheckCall(result);
}

bool Session::Register() {
  if (!Reach(Stage::Loaded)) return false;
  const char* name = ExportName(EntryPoint::kInitialize);
  Registration registration = driver_.Register(
      apiTable_, host_.Key(), [](std::string_view api) { return IsKnownApi(api); });
  // The outcomes are sorted from worst to mildest: a faulty call, a pointer that cannot be read, a
  // null pointer, an empty text. The text is dereferenced only after the first three are ruled
  // out.
  if (!CheckCall(registration.call)) return false;
  if (!registration.record.unreadable.empty()) {
    Complain(registration.record.unreadable);
    return false;
  }
  if (!registration.record.text) {
    Complain(std::string(name) + " returned null instead of a registration record");
    return false;
  }
  // Kept before the record is judged, so ShowRecord can print one that is refused further down.
  record_ = std::move(*registration.record.text);
  if (record_.empty()) {
    Complain(std::string(name) +
             " returned an empty registration record (a plug-in on the "
             "SDK returns one for a permission name the host lacks, and its 输出日志 line "
             "above names it and the nearest)");
    return false;
  }
  report_ = std::move(registration.report);
  // Shown before the verdict, so the findings behind a refusal are already on the console when it
  // comes.
  ShowReport();
  for (const std::string& suspect : registration.utf8) {
    host_.NoteUtf8Text();
    Say("warning: " + suspect);
  }
  SuggestPermissions();
  host_.SetRequested(report_.permissions);
  if (!report_.Ok()) {
    Complain("the registration record is not usable");
    return false;
  }
  stage_ = Stage::Registered;
  return true;
}

// The permission each unknown name was most likely meant to be, for the
// first few of them.
void Session::SuggestPermissions() const {
  constexpr std::size_t kSuggested = 8;
  std::size_t suggested = 0;
  for (const std::string& permission : report_.permissions) {
    if (IsKnownApi(permission)) continue;
    // The count is compared before it is raised, so the ninth unknown name sees 8 and ends the
    // loop after eight suggestions. Known names do not count.
    if (suggested++ == kSuggested) break;
    Say("  " + Quoted(permission) + ": did you mean " + Quoted(zt::NearestPermission(permission)) +
        "?");
  }
}

void Session::ShowReport() const {
  Say(std::string(ExportName(EntryPoint::kInitialize)) + " -> registration record of " +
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
  // The line is left out when the record yielded neither permissions nor entries, where a count of
  // 0 would add nothing.
  if (!report_.permissions.empty() || !report_.entries.empty()) {
    std::string line =
        "  permissions: " + std::to_string(report_.permissions.size()) + " requested";
    for (const auto& [reason, count] : report_.reasons) {
      line += ", " + std::to_string(count) + " for " + Quoted(reason);
    }
    Say(line);
  }
  for (const auto& finding : report_.findings) {
    // An error finding goes out as a complaint, another one as a warning; neither decides the
    // result here, which Register takes from report_.Ok().
    if (finding.error) {
      Complain(finding.text);
    } else {
      Say("warning: " + finding.text);
    }
  }
}

// Zero stands for a missing entry point and must not be called. What it means is up to the caller:
// CallNoArgs passes over it, while Send and Settings fail.
uint32_t Session::EntryAddress(EntryPoint entry) const {
  const char* key = zt::RecordKey(entry);
  uint32_t address = report_.Address(key);
  if (address == 0) {
    Say(std::string("the plug-in offers no ") + ExportName(entry) + " (\"" + key + "\" is 0)");
  }
  return address;
}

bool Session::CallNoArgs(EntryPoint entry) {
  uint32_t address = EntryAddress(entry);
  // An entry point the plug-in does not offer counts as success, so a plug-in without _AppStart
  // still reaches Started and one without _AppEnd can still be ended.
  if (address == 0) return true;
  return DriveForNumber(entry, address);
}

// Also the way back from Ended: Reach then has nothing to run, and _AppStart is called again
// without a new registration.
bool Session::Start() {
  if (!Reach(Stage::Registered)) return false;
  Say("data directory for the plug-in: " + host_.DataDirectory());
  if (!CallNoArgs(EntryPoint::kAppStart)) return false;
  // Set only after the call succeeded, so stage_ keeps its earlier value while _AppStart runs and
  // after it fails.
  stage_ = Stage::Started;
  return true;
}

bool Session::Send(const std::string& body) {
  // A host passes messages only to the plug-ins it has started.
  if (stage_ == Stage::Ended) {
    Say("not passed to the plug-in, which is not started (_AppEnd was called): a host sends "
        "the message unchanged; /start starts the plug-in again");
    return true;
  }
  if (!Reach(Stage::Started)) return false;
  const std::string name = ExportName(EntryPoint::kOnPluginMessage);
  uint32_t address = EntryAddress(EntryPoint::kOnPluginMessage);
  if (address == 0) return false;
  // The position counts from 0: in "ab", NUL, "cd" it is 2, and the plug-in gets "ab".
  std::size_t nul = body.find('\0');
  if (nul != std::string::npos) {
    Say("warning: this message holds a NUL byte at byte " + std::to_string(nul) +
        ": a host passes a text up to its first NUL, so the plug-in gets only what comes "
        "before it");
  }
  HookResult hook = driver_.Send(address, body);
  if (!CheckCall(hook.call)) return false;
  if (!hook.answer.unreadable.empty()) {
    Complain(hook.answer.unreadable);
    return false;
  }
  // Null is a valid answer and ends the step well, unlike an unreadable pointer.
  if (!hook.answer.text) {
    Say(name + " -> null");
    return true;
  }
  const std::string& sent = *hook.answer.text;
  // The text could be read, yet a finding about its pointer fails the step; the text is shown with
  // the complaint.
  if (!hook.dangling.empty()) {
    Complain(hook.dangling + ": " + Quoted(sent, kReturnedTextLimit));
    return false;
  }
  Say(name + " -> " + Quoted(sent, kReturnedTextLimit));
  if (!hook.utf8.empty()) {
    host_.NoteUtf8Text();
    Say("warning: " + hook.utf8);
  }
  std::string lines = zt::text::ReplaceAll(sent, "\r\n", "\n");
  // The bound is <= so that an empty last line is shown as well. "a\n" has size 2: the first pass
  // prints "a" and sets at to 2, the second prints an empty line and sets it to 3. An empty answer
  // prints one empty line.
  for (std::size_t at = 0; at <= lines.size();) {
    std::size_t end = lines.find('\n', at);
    if (end == std::string::npos) end = lines.size();
    Say("  | " + Shown(lines.substr(at, end - at), OutputMask()));
    at = end + 1;
  }
  return true;
}

bool Session::Settings() {
  if (!Reach(Stage::Started)) return false;
  uint32_t address = EntryAddress(EntryPoint::kControlPanel);
  if (address == 0) return false;
  Say(std::string(ExportName(EntryPoint::kControlPanel)) +
      ": the plug-in's settings; the call returns when their window is closed");
  // InsideSettings is true while the call below blocks. A count keeps it true for an outer call
  // when a nested one returns.
  ++settingsDepth_;
  bool ok = DriveForNumber(EntryPoint::kControlPanel, address);
  --settingsDepth_;
  return ok;
}

bool Session::End() {
  if (stage_ == Stage::Ended) {
    Complain("the plug-in is not started (_AppEnd was called); /start starts it again");
    return false;
  }
  // From an earlier stage this loads, registers and starts the plug-in first, so that _AppEnd has
  // a started plug-in to end.
  if (!Reach(Stage::Started)) return false;
  // Ended even when the call fails: a host does not call it twice.
  stage_ = Stage::Ended;
  return CallNoArgs(EntryPoint::kAppEnd);
}

// As a host unloads a plug-in: disabled first when it is started.
bool Session::Unload() {
  if (stage_ == Stage::Unloaded) {
    Complain("no plug-in is loaded");
    return false;
  }
  // End runs only at Started and leaves the stage at Ended, which the next line still accepts. A
  // plug-in that was loaded but not registered gets neither call, since its addresses were not
  // accepted.
  bool ok = stage_ != Stage::Started || End();
  // The call stands left of && so that it is made even when End failed.
  if (stage_ >= Stage::Registered) ok = CallNoArgs(EntryPoint::kAppUnload) && ok;
  // Comes after the last entry call, because the addresses in report_ point into the library. The
  // resets below keep the next plug-in from inheriting addresses, record or permissions.
  driver_.Unload();
  stage_ = Stage::Unloaded;
  report_ = {};
  record_.clear();
  host_.SetRequested({});
  Say("unloaded " + pluginPath_);
  return ok;
}

void Session::Close() {
  if (stage_ != Stage::Unloaded) Unload();
}

bool Session::ShowExports() const {
  // Asks the driver rather than stage_, since the table is read from the loaded module itself.
  if (!driver_.Loaded()) {
    Complain("no plug-in is loaded");
    return false;
  }
  zt::testkit::ExportTable table = zt::testkit::ReadExportTable(driver_.Library().Module());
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
  // Printed through the output mask, as the record may carry text that the console must not show.
  Say(OutputMask().MaskedJson(record_));
  return true;
}

void Session::ShowStatus() const {
  // Indexed by the value of Stage, so the names must keep the order of that enum and grow with it.
  static const char* const kStageNames[] = {"not loaded", "loaded", "registered", "started",
                                            "ended"};
  Say("plug-in: " + pluginPath_ + " (" + kStageNames[static_cast<int>(stage_)] + ")");
  std::optional<std::string> served = host_.DirectoryServed();
  if (served && stage_ >= Stage::Started) {
    Say("data directory served to the running plug-in: " + Quoted(*served));
  }
  // What a next /start gives, which an /answer since may have changed.
  Say("data directory for the plug-in: " + host_.DataDirectory());
  Say("host APIs served: " + std::to_string(ServedApis().size()));
  Say("calls to host APIs the record did not request: " + std::to_string(host_.UnrequestedCalls()));
}

}  // namespace workbench
