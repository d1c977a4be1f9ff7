#include "testhost/plugin_under_test.h"

#include <cstring>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "hostapi/catalogue_entries.h"
#include "text/nearest_name.h"
#include "text/path_split.h"

namespace zthost {
namespace {

// The kinds of a list as the catalogue writes them ("int64, text, &int32?").
std::vector<std::string_view> Kinds(std::string_view list) {
  std::vector<std::string_view> kinds;
  while (!list.empty()) {
    std::size_t comma = list.find(", ");
    kinds.push_back(list.substr(0, comma));
    list = comma == std::string_view::npos ? "" : list.substr(comma + 2);
  }
  return kinds;
}

bool StartsWith(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

std::string InProgramDirectory(const std::string& dll) {
  // "a.dll" gets the program directory in front; "C:a.dll" holds a colon and is passed on as
  // given.
  const bool bare = dll.find(':') == std::string::npos && text::FileName(dll) == dll;
  return bare ? ProgramDirectory() + dll : dll;
}

}  // namespace

int32_t ApiCall::Int32(std::size_t argument) const {
  // Arguments and words are counted apart because some kinds take two words: for (bytes, text)
  // firstWord is {0, 2}, so argument 1 is read from word 2. An argument out of range throws
  // std::out_of_range.
  return static_cast<int32_t>(words.at(firstWord.at(argument)));
}
int64_t ApiCall::Int64(std::size_t argument) const {
  return Int64At(words, firstWord.at(argument));
}
bool ApiCall::Flag(std::size_t argument) const { return Int32(argument) != 0; }
double ApiCall::Real(std::size_t argument) const {
  uint64_t bits = static_cast<uint64_t>(Int64(argument));
  double value;
  // The two words hold the double's bit pattern, so the bits are copied; a cast would convert the
  // integer's value.
  std::memcpy(&value, &bits, sizeof value);
  return value;
}
uint32_t ApiCall::Address(std::size_t argument) const { return words.at(firstWord.at(argument)); }

PluginUnderTest::PluginUnderTest(const std::string& dll) : plugin_(InProgramDirectory(dll)) {
  for (const zt::CatalogueEntry& entry : zt::kCatalogue) {
    if (!entry.hostApi) continue;
    Served& served = served_.emplace_back();
    served.api = entry.name;
    for (zt::HostKind kind : entry) {
      served.widths.push_back(zt::WordsOf(kind));
      served.texts.push_back(kind == zt::HostKind::Text);
    }
    Add(served);
  }
}

void PluginUnderTest::Add(const std::string& api, const std::string& kinds) {
  Served& served = served_.emplace_back();
  served.api = api;
  for (std::string_view kind : Kinds(kinds)) {
    bool two = StartsWith(kind, "int64") || StartsWith(kind, "real") || kind == "bytes";
    served.widths.push_back(two ? 2 : 1);
    served.texts.push_back(StartsWith(kind, "text"));
  }
  Add(served);
}

void PluginUnderTest::Add(Served& served) {
  int words = 1;
  for (int width : served.widths) words += width;
  host_.Add(served.api, words, [this, &served](const Call& call) { return Record(served, call); });
}

// Texts are copied now: the plug-in may release them once the call returns.
uint64_t PluginUnderTest::Record(Served& served, const Call& call) {
  ApiCall recorded{call.api, TextAt(call.words.at(0)), {call.words.begin() + 1, call.words.end()},
                   {}, {}};
  int at = 0;
  for (std::size_t i = 0; i < served.widths.size(); ++i) {
    recorded.firstWord.push_back(at);
    recorded.texts.push_back(served.texts[i] ? TextAt(recorded.words[at]) : "");
    at += served.widths[i];
  }
  std::lock_guard<std::mutex> lock(mutex_);
  calls_.push_back(std::move(recorded));
  return served.answer;
}

void PluginUnderTest::Serve(const std::string& api, const std::string& kinds) { Add(api, kinds); }

void PluginUnderTest::Answer(const std::string& api, const std::string& text) {
  Answer(api, static_cast<int64_t>(host_.KeepText(text)));
}

void PluginUnderTest::Answer(const std::string& api, int64_t value) {
  std::lock_guard<std::mutex> lock(mutex_);
  RequireServed(api);
  for (Served& served : served_) {
    if (served.api == api) served.answer = static_cast<uint64_t>(value);
  }
}

// A misspelt name would otherwise answer nothing and record nothing, and a
// test expecting no calls to it would pass.
void PluginUnderTest::RequireServed(const std::string& api) const {
  std::vector<std::string_view> names;
  for (const Served& served : served_) {
    if (served.api == api) return;
    names.push_back(served.api);
  }
  throw std::invalid_argument("PluginUnderTest: no host API named \"" + api +
                              "\" is served; did you mean \"" + text::NearestName(api, names) +
                              "\"? (Serve adds one the client does not know)");
}

std::string PluginUnderTest::Register(const std::string& key) {
  const char* record = plugin_.Initialize(host_.ApiTable().c_str(), key.c_str());
  return record ? record : "";
}

std::optional<std::string> PluginUnderTest::Send(const std::string& body) const {
  Message message;
  message.body = body.c_str();
  const char* answer = plugin_.OnPluginMessage(&message);
  return answer ? std::optional<std::string>(answer) : std::nullopt;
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

void PluginUnderTest::ClearCalls() {
  // The fake host logs the raw words of the same calls, so both logs are emptied. Answers, fills
  // and the requested permissions stay as they are.
  host_.ClearCalls();
  std::lock_guard<std::mutex> lock(mutex_);
  calls_.clear();
}

}  // namespace zthost
