#include "zt/testkit/plugin_under_test.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "hostcore/call_origin.h"
#include "hostcore/crash_guard.h"
#include "hostcore/handler_exception.h"
#include "hostcore/plugin_driver.h"
#include "hostcore/process_end.h"
#include "hostcore/registration_check.h"
#include "hostcore/safe_memory.h"
#include "hostcore/served_apis.h"
#include "hostcore/utf8_suspect.h"
#include "zt/hostapi/catalogue_entries.h"
#include "zt/services/gbk_utf8.h"
#include "zt/text/nearest_name.h"
#include "zt/text/path_split.h"

namespace zt::testkit {
namespace {

// A kind as the reference writes it ("&int32?", "&FriendInfo[] friends").
zt::HostKind KindNamed(std::string_view kind) {
  kind = kind.substr(0, kind.find(' '));
  if (!kind.empty() && kind.back() == '?') kind.remove_suffix(1);
  const bool address = !kind.empty() && kind.front() == '&';
  if (address && kind.size() > 2 && kind.substr(kind.size() - 2) == "[]") {
    return zt::HostKind::ArrayCell;
  }
  for (std::size_t k = 0; k < std::size(zt::kHostKindDescriptions); ++k) {
    if (kind == zt::kHostKindDescriptions[k].name) return static_cast<zt::HostKind>(k);
  }
  return address ? zt::HostKind::RecordAddress : zt::HostKind::Int32;
}

// The kinds of a list as the reference writes them ("int64, text, bytes").
std::vector<zt::HostKind> Kinds(std::string_view list) {
  std::vector<zt::HostKind> kinds;
  while (!list.empty()) {
    std::size_t comma = list.find(", ");
    kinds.push_back(KindNamed(list.substr(0, comma)));
    list = comma == std::string_view::npos ? "" : list.substr(comma + 2);
  }
  return kinds;
}

std::string InProgramDirectory(const std::string& dll) {
  const bool bare = dll.find(':') == std::string::npos && zt::text::FileName(dll) == dll;
  return bare ? BesideProgram(dll) : dll;
}

// The kit's texts are GBK, as the host's; a terminal reads UTF-8.
std::string Readable(const std::string& gbk) { return zt::Utf8(gbk).value_or(gbk); }

// A crash, an abort or a hang ends the test's process: what GoogleTest
// would print for a failure, then the end.
void ReportEnd(const std::string& report) {
  std::fflush(stdout);
  std::fprintf(stdout, "PluginUnderTest: Failure\n%s\n", Readable(report).c_str());
  std::fflush(stdout);
  std::fflush(stderr);
}

// Once per process, before the plug-in's DllMain runs.
void Guard() {
  static const bool installed = [] {
    zt::hostcore::InstallCrashGuard(
        {"the test", "PluginUnderTest::SetTimeLimit sets the limit", &ReportEnd});
    zt::hostcore::SetTimeLimit(kDefaultTimeLimit);
    // The test's runner ends the process when the tests are done, on its
    // own thread: an end there is the plug-in's only inside an entry point.
    zt::hostcore::WatchProcessEnd(zt::hostcore::EndsOutsideSteps::kOffHostThreads);
    return true;
  }();
  (void)installed;
}

// The longest key a call's record reads.
constexpr std::size_t kKeyLimit = 4096;

// The key a call carries; "" when its word points at no readable text.
std::string KeyOf(const Call& call) {
  return zt::hostcore::SafeText(call.words.at(0), kKeyLimit).value_or("");
}

}  // namespace

int32_t ApiCall::Int32(std::size_t argument) const {
  return static_cast<int32_t>(words.at(firstWord.at(argument)));
}
int64_t ApiCall::Int64(std::size_t argument) const {
  return Int64At(words, firstWord.at(argument));
}
bool ApiCall::Flag(std::size_t argument) const { return Int32(argument) != 0; }
double ApiCall::Real(std::size_t argument) const {
  uint64_t bits = static_cast<uint64_t>(Int64(argument));
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}
uint32_t ApiCall::Address(std::size_t argument) const { return words.at(firstWord.at(argument)); }

PluginUnderTest::PluginUnderTest(const std::string& dll)
    : path_(InProgramDirectory(dll)), driver_(std::make_unique<zt::hostcore::PluginDriver>()) {
  Guard();
  HookTestEnds();
  WatchUnthrown(this, [this] { return TakeFailures(); });
  refused_ = driver_->Load(path_);
  for (const zt::CatalogueEntry& entry : zt::kCatalogue) {
    if (!entry.hostApi) continue;
    Served& served = served_.emplace_back();
    served.api = entry.name;
    served.result = entry.hostResult;
    served.kinds.assign(entry.begin(), entry.end());
    Add(served);
  }
}

// Unloaded first: its DllMain and its threads may call the host meanwhile.
PluginUnderTest::~PluginUnderTest() {
  driver_->Unload();
  EndWatch(this, TakeFailures());
}

bool PluginUnderTest::Loaded() const { return driver_->Loaded(); }
const PluginLibrary& PluginUnderTest::Library() const { return driver_->Library(); }

void PluginUnderTest::Add(Served& served) {
  int words = 1;
  for (zt::HostKind kind : served.kinds) words += zt::WordsOf(kind);
  host_.Add(
      served.api, words,
      [this, &served](const Call& call) {
        std::lock_guard<std::mutex> lock(mutex_);
        return CarriesKey(call) ? served.answer : 0;
      },
      [this, &served](const Call& call) { Record(served, call); });
}

// Texts and payloads are copied now: the plug-in may release them once the
// call returns. Then the host stores what it was set to.
void PluginUnderTest::Record(Served& served, const Call& call) {
  ApiCall recorded{call.api,
                   KeyOf(call),
                   {call.words.begin() + 1, call.words.end()},
                   {},
                   {},
                   {},
                   call.thread,
                   zt::hostcore::CallOrigin()};
  int at = 0;
  for (zt::HostKind kind : served.kinds) {
    // A function playing fewer words has not taken the rest.
    if (at + zt::WordsOf(kind) > static_cast<int>(recorded.words.size())) break;
    recorded.firstWord.push_back(at);
    recorded.texts.push_back(kind == zt::HostKind::Text ? TextAt(recorded.words[at]) : "");
    recorded.payloads.push_back(PayloadAt(kind, &recorded.words[at]));
    at += zt::WordsOf(kind);
  }
  const std::string disabled = driver_->DisabledCall(call.api);
  std::lock_guard<std::mutex> lock(mutex_);
  if (!CarriesKey(call)) {
    failures_.push_back(call.api + " was called" + recorded.origin +
                        " without the plug-in key 初始化 was given: a host refuses the call, "
                        "and it answers empty");
  } else {
    for (const auto& [argument, fill] : served.fills) {
      if (argument >= recorded.ArgumentCount()) continue;
      Store(fill, recorded.words[recorded.firstWord[argument]]);
    }
    CheckRequested(recorded);
    if (!disabled.empty()) failures_.push_back(disabled);
    CheckTexts(recorded, served.kinds);
  }
  calls_.push_back(std::move(recorded));
  called_.notify_all();
}

void PluginUnderTest::CheckTexts(const ApiCall& call, const std::vector<zt::HostKind>& kinds) {
  for (std::size_t i = 0; i < call.ArgumentCount(); ++i) {
    if (kinds[i] != zt::HostKind::Text) continue;
    if (i == 0) {
      if (auto thrown = zt::hostcore::HandlerExceptionIn(call.api, call.texts[0])) {
        if (!expectHandlerException_) {
          failures_.push_back(zt::hostcore::HandlerExceptionFinding(*thrown) +
                              " (ExpectHandlerException() lets it pass)");
        }
        continue;
      }
    }
    if (allowUtf8Texts_) continue;
    std::string suspect =
        zt::hostcore::Utf8Suspect(zt::hostcore::ArgumentOfCall(call.api, i), call.texts[i]);
    if (!suspect.empty()) failures_.push_back(suspect + " (AllowUtf8Texts() lets it pass)");
  }
}

void PluginUnderTest::FailUtf8(const std::vector<std::string>& suspects) {
  if (allowUtf8Texts_) return;
  for (const std::string& suspect : suspects) Fail(suspect + " (AllowUtf8Texts() lets it pass)");
}

void PluginUnderTest::Fill(const std::string& api, std::size_t argument, HostFill fill,
                           std::initializer_list<zt::HostKind> kinds) {
  std::lock_guard<std::mutex> lock(mutex_);
  Served& served = Find(api);
  const bool fits = argument < served.kinds.size() &&
                    std::find(kinds.begin(), kinds.end(), served.kinds[argument]) != kinds.end();
  if (!fits) {
    std::string has = argument < served.kinds.size()
                          ? std::string("is ") + zt::hostcore::KindName(served.kinds[argument])
                          : "does not exist";
    throw PluginFailure(Readable(api + ": argument " + std::to_string(argument) + " " + has +
                                 ", not " + zt::hostcore::KindName(*kinds.begin())));
  }
  served.fills.emplace_back(argument, std::move(fill));
}

void PluginUnderTest::FillText(const std::string& api, std::size_t argument,
                               const std::string& text) {
  Fill(api, argument, TextFill(text), {zt::HostKind::TextCell});
}
void PluginUnderTest::FillBytes(const std::string& api, std::size_t argument,
                                const std::vector<uint8_t>& bytes) {
  Fill(api, argument, BytesFill(bytes), {zt::HostKind::BytesCell});
}
void PluginUnderTest::FillInt64s(const std::string& api, std::size_t argument,
                                 const std::vector<int64_t>& elements) {
  Fill(api, argument, Int64sFill(elements), {zt::HostKind::ArrayCell});
}
void PluginUnderTest::FillRecords(const std::string& api, std::size_t argument,
                                  const std::vector<uint8_t>& records, std::size_t recordSize) {
  Fill(api, argument, RecordsFill(records, recordSize), {zt::HostKind::ArrayCell});
}
void PluginUnderTest::FillRecord(const std::string& api, std::size_t argument,
                                 const std::vector<uint8_t>& bytes) {
  Fill(api, argument, RecordFill(bytes), {zt::HostKind::RecordAddress});
}
void PluginUnderTest::FillNumber(const std::string& api, std::size_t argument, int64_t value) {
  zt::HostKind kind = zt::HostKind::Int64Address;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    Served& served = Find(api);
    if (argument < served.kinds.size() && served.kinds[argument] == zt::HostKind::Int32Address) {
      kind = zt::HostKind::Int32Address;
    }
  }
  Fill(api, argument, NumberFill(kind, value), {kind});
}

bool PluginUnderTest::CarriesKey(const Call& call) const {
  return !key_ || zt::hostcore::HoldsText(call.words.at(0), *key_);
}

// A host refuses such a call; the plug-in would misbehave there.
void PluginUnderTest::CheckRequested(const ApiCall& call) {
  if (allowUnrequested_ || !requested_ || requested_->count(call.api) ||
      !zt::hostcore::NeedsPermission(call.api)) {
    return;
  }
  failures_.push_back(call.api + " was called" + call.origin +
                      ", but the registration record did not request it: a host refuses "
                      "the call (AllowUnrequested() lets it pass)");
}

std::vector<std::string> PluginUnderTest::TakeFailures() {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<std::string> taken;
  for (const std::string& failure : failures_) taken.push_back(Readable(failure));
  failures_.clear();
  return taken;
}

void PluginUnderTest::ThrowFailures() {
  std::string message;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const std::string& failure : failures_) message += (message.empty() ? "" : "\n") + failure;
    failures_.clear();
  }
  if (!message.empty()) throw PluginFailure(Readable(message));
}

void PluginUnderTest::Serve(const std::string& api, const std::string& kinds) {
  Served& served = served_.emplace_back();
  served.api = api;
  served.kinds = Kinds(kinds);
  Add(served);
}

void PluginUnderTest::HostWords(const std::string& api, int words) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    RequireServed(api);
  }
  if (std::optional<std::string> refused =
          zt::hostcore::HostWordsRefused(words, std::to_string(words))) {
    throw PluginFailure(Readable(api + ": " + *refused));
  }
  host_.SetWordCount(api, words);
}

// Refused as the workbench's /answer refuses it: the plug-in would read a
// number as an address, or an address as a number.
void PluginUnderTest::Answer(const std::string& api, const std::string& text) {
  uint32_t kept = host_.KeepText(text);
  std::lock_guard<std::mutex> lock(mutex_);
  Served& served = Find(api);
  if (served.result && *served.result != zt::HostResult::Text) {
    throw PluginFailure(Readable(api + " returns " + zt::hostcore::KindName(*served.result) +
                                 "; the text \"" + text + "\" is not one. It accepts " +
                                 zt::hostcore::AcceptedValues(*served.result)));
  }
  served.answer = kept;
}

void PluginUnderTest::Answer(const std::string& api, int64_t value) {
  std::lock_guard<std::mutex> lock(mutex_);
  Served& served = Find(api);
  if (served.result && !zt::hostcore::NumberFits(*served.result, value)) {
    throw PluginFailure(Readable(
        api + " returns " + zt::hostcore::KindName(*served.result) + "; " + std::to_string(value) +
        " is not one. It accepts " + zt::hostcore::AcceptedValues(*served.result) +
        (*served.result == zt::HostResult::Text ? " (answer a std::string)" : "")));
  }
  served.answer = static_cast<uint64_t>(value);
}

// Serve may have added the name again: the last one is the one the table gives.
PluginUnderTest::Served& PluginUnderTest::Find(const std::string& api) {
  RequireServed(api);
  Served* found = nullptr;
  for (Served& served : served_) {
    if (served.api == api) found = &served;
  }
  return *found;
}

void PluginUnderTest::SetTimeLimit(unsigned seconds) { zt::hostcore::SetTimeLimit(seconds); }

// A misspelt name would otherwise answer nothing and record nothing, and a
// test expecting no calls to it would pass.
void PluginUnderTest::RequireServed(const std::string& api) const {
  std::vector<std::string_view> names;
  for (const Served& served : served_) {
    if (served.api == api) return;
    names.push_back(served.api);
  }
  throw std::invalid_argument(Readable(
      "PluginUnderTest: no host API named \"" + api + "\" is served; did you mean \"" +
      zt::text::NearestName(api, names) + "\"? (Serve adds one the client does not know)"));
}

HostText PluginUnderTest::Register(const std::string& key) {
  RequirePlugin();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    key_ = key;
  }
  auto known = [this](std::string_view api) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const Served& served : served_) {
      if (served.api == api) return true;
    }
    return zt::hostcore::IsKnownApi(api);
  };
  zt::hostcore::Registration registration = driver_->Register(host_.ApiTable(), key, known);
  Fail(registration.call.fault);
  if (!registration.record.unreadable.empty()) {
    ThrowFailures();
    throw PluginFailure(Readable(registration.record.unreadable));
  }
  std::string record = registration.record.text.value_or("");
  if (!record.empty()) CheckRecord(registration.report);
  FailUtf8(registration.utf8);
  ThrowFailures();
  return record;
}

// As the workbench checks it; the calls made while 初始化 ran are checked
// against what the record requested.
void PluginUnderTest::CheckRecord(const zt::hostcore::RegistrationReport& report) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!report.Ok() && !acceptAnyRecord_) {
    std::string why;
    for (const zt::hostcore::Finding& finding : report.findings) {
      if (finding.error) why += "\n  " + finding.text;
    }
    failures_.push_back(std::string(ExportName(EntryPoint::kInitialize)) +
                        " returned a registration record the host cannot use "
                        "(AcceptAnyRecord() lets it pass):" +
                        why);
  }
  requested_.emplace(report.permissions.begin(), report.permissions.end());
  for (const ApiCall& call : calls_) CheckRequested(call);
}

void PluginUnderTest::Fail(const std::string& failure) {
  if (failure.empty()) return;
  std::lock_guard<std::mutex> lock(mutex_);
  failures_.push_back(failure);
}

void PluginUnderTest::RequirePlugin() const {
  if (!refused_.empty()) throw PluginFailure(Readable(refused_));
}

uint32_t PluginUnderTest::EntryAddress(EntryPoint entry) const {
  RequirePlugin();
  return WordOf(reinterpret_cast<const void*>(driver_->Library().Export(entry)));
}

int32_t PluginUnderTest::Drive(EntryPoint entry) {
  uint32_t address = EntryAddress(entry);
  zt::hostcore::EntryResult call{static_cast<uint32_t>(-1), ""};
  if (address) call = driver_->Run(entry, address);
  Fail(call.fault);
  ThrowFailures();
  return static_cast<int32_t>(call.value);
}

int32_t PluginUnderTest::Start() { return Drive(EntryPoint::kAppStart); }
int32_t PluginUnderTest::End() { return Drive(EntryPoint::kAppEnd); }
int32_t PluginUnderTest::Unload() { return Drive(EntryPoint::kAppUnload); }
int32_t PluginUnderTest::ControlPanel() { return Drive(EntryPoint::kControlPanel); }

std::optional<HostText> PluginUnderTest::Send(const std::string& body) {
  uint32_t address = EntryAddress(EntryPoint::kOnPluginMessage);
  zt::hostcore::HookResult hook;
  if (address) hook = driver_->Send(address, body);
  Fail(hook.call.fault);
  if (!hook.answer.unreadable.empty()) {
    ThrowFailures();
    throw PluginFailure(Readable(hook.answer.unreadable));
  }
  Fail(hook.dangling);
  if (!hook.utf8.empty()) FailUtf8({hook.utf8});
  ThrowFailures();
  if (!hook.answer.text) return std::nullopt;
  return HostText(std::move(*hook.answer.text));
}

std::vector<ApiCall> PluginUnderTest::Calls() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return calls_;
}

std::vector<ApiCall> PluginUnderTest::CallsTo(const std::string& api) const {
  std::lock_guard<std::mutex> lock(mutex_);
  RequireServed(api);
  std::vector<ApiCall> out;
  for (const ApiCall& c : calls_) {
    if (c.api == api) out.push_back(c);
  }
  return out;
}

std::vector<ApiCall> PluginUnderTest::WaitForCalls(const std::string& api, std::size_t count,
                                                   std::chrono::milliseconds timeout) {
  std::vector<ApiCall> out;
  bool came = false;
  {
    std::unique_lock<std::mutex> lock(mutex_);
    RequireServed(api);
    auto calls = [&] {
      return static_cast<std::size_t>(std::count_if(
          calls_.begin(), calls_.end(), [&](const ApiCall& c) { return c.api == api; }));
    };
    came = called_.wait_for(lock, timeout, [&] { return calls() >= count; });
    for (const ApiCall& c : calls_) {
      if (c.api == api) out.push_back(c);
    }
  }
  ThrowFailures();
  if (!came) {
    throw PluginFailure(
        Readable("WaitForCalls: " + api + " was called " + std::to_string(out.size()) +
                 " times within " + std::to_string(timeout.count()) + " ms, not " +
                 std::to_string(count) + " (a longer timeout, or a plug-in that makes the calls)"));
  }
  return out;
}

void PluginUnderTest::ClearCalls() {
  host_.ClearCalls();
  std::lock_guard<std::mutex> lock(mutex_);
  calls_.clear();
}

}  // namespace zt::testkit
