/*
 * Answers the plug-in's host API calls and shows each on the console. The constructor registers
 * one function per served API with host_, and all of them lead to Serve, which checks the key,
 * then the permission, then whether the plug-in is disabled, and only then returns the answer
 * stored in answers_. Setters change those answers and the rules between or during calls. mutex_
 * guards the shared maps and counters; it is not recursive, so the private helpers that build
 * answers rely on the caller's lock, and text is printed after it is released.
 */
#include "workbench/stand_ins.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "hostcore/call_origin.h"
#include "hostcore/decimal.h"
#include "hostcore/handler_exception.h"
#include "hostcore/safe_memory.h"
#include "hostcore/shown_text.h"
#include "hostcore/utf8_suspect.h"
#include "workbench/console.h"

namespace workbench {

using namespace zt::hostcore;
namespace {

// Must match a name in the served list: DataDirectory looks it up with at(), which throws for a
// name that has no answer.
constexpr char kDataDirectoryApi[] = "取插件数据目录";
// What a text API answers before an answer is set: "" but for these. An
// account number looks like one, so a plug-in's use of it shows.
struct TextDefault {
  const char* api;
  const char* text;
};
// Looked up by API name in DefaultAnswer, where an entry here replaces the empty text.
constexpr TextDefault kTextDefaults[] = {{"取框架QQ", "10001"}};
// Longest text read from a pointer a plug-in passes.
constexpr std::size_t kTextLimit = 1 << 20;
constexpr std::size_t kBytesShown = 16;
// Longer than any key, so a run that starts in the dump is seen whole.
constexpr std::size_t kBytesLookedAhead = 64;

std::string TextShown(uint32_t address) {
  // The read is bounded and may fail, so a bad pointer from the plug-in becomes a remark in the
  // output.
  std::optional<std::string> t = SafeText(address, kTextLimit);
  return t ? Quoted(*t) : "<unreadable text at " + Hex(address) + ">";
}

// What a cell or variable the host may write into holds right now.
std::string AddressShown(zt::HostKind kind, uint32_t address) {
  if (address == 0) return "null";
  std::string shown = "&" + Hex(address);
  uint32_t word = 0;
  int64_t wide = 0;
  // The address is shown in any case, and the content is added only if it can be read. A number
  // lies directly at the address; a text, bytes or array cell holds a second pointer that has to
  // be followed.
  switch (kind) {
    case zt::HostKind::Int32Address:
      if (SafeRead(address, &word, 4))
        shown += " (" + std::to_string(static_cast<int32_t>(word)) + ")";
      break;
    case zt::HostKind::Int64Address:
      if (SafeRead(address, &wide, 8)) shown += " (" + std::to_string(wide) + ")";
      break;
    case zt::HostKind::TextCell:
      if (SafeRead(address, &word, 4)) {
        shown += word ? " (-> " + TextShown(word) + ")" : " (empty cell)";
      }
      break;
    case zt::HostKind::BytesCell:
    case zt::HostKind::ArrayCell: {
      // The cell points to a block whose second 32-bit word is shown as the count, hence a read of
      // eight bytes of which only block[1] is used.
      uint32_t block[2] = {};
      if (SafeRead(address, &word, 4)) {
        if (!word) {
          shown += " (empty cell)";
        } else if (SafeRead(word, block, sizeof block)) {
          shown += " (-> " + std::to_string(block[1]) +
                   (kind == zt::HostKind::BytesCell ? " bytes)" : " elements)");
        }
      }
      break;
    }
    default:
      break;
  }
  return shown;
}

// A byte dump shows the key's characters as plainly as a text does: runs of
// it become the marker, and bytes past the dump are read so that the cut
// never falls inside one.
std::string BytesShown(uint32_t address, uint32_t count) {
  std::string shown = std::to_string(count) + " bytes";
  if (count == 0) return shown;
  shown += " at " + Hex(address);
  unsigned char bytes[kBytesShown + kBytesLookedAhead];
  // n limits what is printed, read what is fetched. For 200 bytes they are 16 and 80, for 20 bytes
  // 16 and 20. The fetch succeeds or fails as a whole.
  std::size_t n = count < kBytesShown ? count : kBytesShown;
  std::size_t read = count < sizeof bytes ? count : sizeof bytes;
  if (!SafeRead(address, bytes, read)) return shown + " (unreadable)";
  shown += ":";
  std::string_view view(reinterpret_cast<const char*>(bytes), read);
  std::size_t at = 0;
  // Prints from at up to end and moves at along; it does nothing when at is already past end, as
  // after a masked run that reaches beyond the dump.
  auto dump = [&](std::size_t end) {
    for (; at < end; ++at) {
      char b[4];
      std::snprintf(b, sizeof b, " %02X", bytes[at]);
      shown += b;
    }
  };
  // With 100 bytes and a run from 10 to 42, bytes 0 to 9 are printed, then the marker, and at
  // becomes 42. The final dump(16) adds nothing, and " ..." follows because 100 is more than 42. A
  // run that starts at n or later is outside the dump.
  for (const auto& [first, second] : OutputMask().Runs(view)) {
    if (first >= n) break;
    dump(first);
    shown += std::string(" ") + KeyMask::kMarker;
    at = second;
  }
  dump(n);
  return shown + (count > at ? " ..." : "");
}

std::string FlagShown(uint32_t word) {
  if (word == 0) return "false";
  // Any word but 0 counts as true; one other than 1 is shown as well, so 5 gives "true (5)".
  return word == 1 ? "true" : "true (" + std::to_string(word) + ")";
}

// The arguments after the key, decoded by their kinds, as far as the words
// the function took reach; words it took beyond the list, as they are.
std::string ArgumentsShown(const ServedApi& api, const std::vector<uint32_t>& words) {
  std::string shown;
  // Word 0 is the key, which is skipped here. at counts stack words while i counts arguments, and
  // they drift apart because some kinds take two words.
  std::size_t at = 1;
  for (std::size_t i = 0; i < api.args.size(); ++i) {
    const zt::HostKind kind = api.args[i];
    // Ensures that the cases below may read words[at + 1] for a two-word kind. With three words
    // taken and the list Int32, Int64, the number uses word 1, and the Int64 would need words 2
    // and 3, so it is named as not taken. The remaining arguments are named with it, since their
    // positions are no longer known.
    if (at + Words(kind) > words.size()) {
      shown += std::string(at > 1 ? ", " : "") + "not taken:";
      for (; i < api.args.size(); ++i) shown += std::string(" ") + KindName(api.args[i]);
      return shown;
    }
    if (at > 1) shown += ", ";
    uint32_t word = words[at];
    switch (kind) {
      case zt::HostKind::Text:
        shown += TextShown(word);
        break;
      case zt::HostKind::Int32:
        shown += std::to_string(static_cast<int32_t>(word));
        break;
      case zt::HostKind::Flag:
        shown += FlagShown(word);
        break;
      case zt::HostKind::Int64:
        shown += std::to_string(zt::testkit::Int64At(words, at));
        break;
      case zt::HostKind::Real: {
        double value;
        // A double spans two 32-bit words of the vector; copying the bytes avoids reading them
        // through a pointer of another type.
        std::memcpy(&value, &words[at], sizeof value);
        char b[32];
        std::snprintf(b, sizeof b, "%g", value);
        shown += b;
        break;
      }
      case zt::HostKind::Bytes:
        // This kind is a pair: the address, then the byte count.
        shown += BytesShown(word, words[at + 1]);
        break;
      case zt::HostKind::Routine:
        shown += "routine " + Hex(word);
        break;
      default:
        shown += AddressShown(kind, word);
        break;
    }
    at += Words(kind);
  }
  // Reached when the function was set to take more words than the list has; the surplus is shown
  // raw because no kind describes it.
  if (at < words.size()) {
    shown += std::string(at > 1 ? ", " : "") + "beyond the list:";
    for (; at < words.size(); ++at) shown += " " + Hex(words[at]);
  }
  return shown;
}

// What a function playing other words than its list says of each call. It
// sees only its own words: what the caller pushed is not on the stack to
// be read, so it names the count a caller on the list passes.
std::string WordsPlayed(const ServedApi& api, const zt::testkit::Call& call) {
  const int listed = WordCount(api);
  if (call.wordCount == listed) return "";
  // The distance is taken without a sign: a list of 4 with 6 words taken, or with 2, both give "2
  // words off".
  const int off = call.wordCount > listed ? call.wordCount - listed : listed - call.wordCount;
  return "; this host function took " + std::to_string(call.wordCount) +
         " words off the stack where the list has " + std::to_string(listed) +
         " (the key included): a caller that passed the list's " + std::to_string(listed) +
         " has its stack " + std::to_string(off) + (off == 1 ? " word" : " words") + " off";
}

// A whole number the result kind holds.
bool ParseNumber(const std::string& value, zt::HostResult kind, long long& out) {
  std::optional<long long> n = ParseDecimal(value);
  // out is written only on success, so a caller's value survives a refused text.
  if (!n || !NumberFits(kind, *n)) return false;
  out = *n;
  return true;
}

}  // namespace

// limit counts bytes of the text and not of the escaped output. The cut may shift to stay out of a
// masked run, so the note at the end goes by where the output really stopped and gives the full
// size.
std::string Quoted(const std::string& gbk, std::size_t limit) {
  // Masked before it is escaped, so a key with control bytes between its
  // pieces is found as a terminal would show it; a cut leaves it whole.
  KeyMask::Spans hidden = OutputMask().Runs(gbk);
  std::string out = "\"";
  std::size_t end =
      AppendShown(out, gbk, 0, KeyMask::EndOutside(hidden, limit), hidden, Escapes::kQuoted);
  out += "\"";
  if (end < gbk.size()) out += " ... (" + std::to_string(gbk.size()) + " bytes)";
  return out;
}

std::string NoHostApiNamed(const std::string& name) {
  return "no host API is named " + Quoted(name) + "; did you mean " +
         Quoted(NearestServedApi(name)) + "?";
}

StandIns::StandIns(std::string key, std::string dataDirectory)
    : key_(std::move(key)), dataDirectory_(std::move(dataDirectory)) {
  // Kept once for the refused calls of text APIs, which return this address instead of null.
  emptyText_ = host_.KeepText("");
  for (const ServedApi& api : ServedApis()) {
    // Gives each served API an entry, which is what lets Serve and AnswerShown use at().
    answers_[api.name] = DefaultAnswer(api);
    // The function keeps a reference to api, so the list behind ServedApis() must outlive host_.
    // It also uses this, which is why the object cannot be copied.
    host_.Add(api.name, WordCount(api),
              [this, &api](const zt::testkit::Call& call) { return Serve(api, call); });
  }
}

// Takes no lock: SetDataDirectory and ResetAnswer call it with mutex_ held. For a text the word is
// the address of the copy that host_ keeps, not of the string in the answer.
StandIns::Answer StandIns::DefaultAnswer(const ServedApi& api) {
  switch (api.result) {
    case zt::HostResult::Text: {
      std::string value = api.name == kDataDirectoryApi ? dataDirectory_ : "";
      for (const TextDefault& d : kTextDefaults) {
        if (api.name == d.api) value = d.text;
      }
      return {value, Quoted(value), host_.KeepText(value)};
    }
    case zt::HostResult::Flag:
      return {"false", "false", 0};
    case zt::HostResult::None:
      return {"", "nothing", 0};
    default:
      return {"0", "0", 0};
  }
}

bool StandIns::MakeAnswer(const ServedApi& api, const std::string& value, Answer& out,
                          std::string& why) {
  long long n = 0;
  switch (api.result) {
    case zt::HostResult::Text:
      out = {value, Quoted(value), host_.KeepText(value)};
      return true;
    case zt::HostResult::Int32:
      if (!ParseNumber(value, api.result, n)) break;
      // Going through uint32_t keeps the upper half of the 64-bit word zero: -1 becomes
      // 0x00000000FFFFFFFF. A direct widening would fill the upper half with ones.
      out = {value, value, static_cast<uint32_t>(static_cast<int32_t>(n))};
      return true;
    case zt::HostResult::Int64:
      if (!ParseNumber(value, api.result, n)) break;
      out = {value, value, static_cast<uint64_t>(n)};
      return true;
    case zt::HostResult::Flag:
      // The spellings are exact, and "1" is stored as "true", so both forms show the same answer.
      if (value == "true" || value == "1")
        out = {"true", "true", 1};
      else if (value == "false" || value == "0")
        out = {"false", "false", 0};
      else
        break;
      return true;
    // An API that returns nothing accepts no value and always ends in the refusal below, like a
    // value that failed its check.
    case zt::HostResult::None:
      break;
  }
  why = api.name + " returns " + KindName(api.result) + "; " + Quoted(value) +
        " is not one. It accepts " + AcceptedValues(api.result);
  return false;
}

bool StandIns::SetAnswer(const std::string& name, const std::string& value, std::string& why) {
  const ServedApi* api = FindServedApi(name);
  if (!api) {
    why = NoHostApiNamed(name);
    return false;
  }
  std::lock_guard<std::mutex> lock(mutex_);
  Answer answer;
  // Built in a local first, so a refused value leaves the present answer and its configured mark
  // untouched.
  if (!MakeAnswer(*api, value, answer, why)) return false;
  answers_[name] = answer;
  configured_[name] = true;
  return true;
}

std::string StandIns::DataDirectory() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return answers_.at(kDataDirectoryApi).text;
}

void StandIns::SetDataDirectory(std::string directory) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Stored even while a configured answer hides it, so that ResetAnswer later falls back to the
  // newest directory and not to the one from the constructor.
  dataDirectory_ = std::move(directory);
  const ServedApi* api = FindServedApi(kDataDirectoryApi);
  // A name that was never configured is added here as false, which reads as not configured.
  if (api && !configured_[kDataDirectoryApi]) answers_[kDataDirectoryApi] = DefaultAnswer(*api);
}

bool StandIns::ResetAnswer(const std::string& name) {
  const ServedApi* api = FindServedApi(name);
  if (!api) return false;
  std::lock_guard<std::mutex> lock(mutex_);
  answers_[name] = DefaultAnswer(*api);
  // Lets SetDataDirectory change the directory answer again.
  configured_[name] = false;
  return true;
}

std::string StandIns::AnswerShown(const ServedApi& api) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return answers_.at(api.name).shown;
}

bool StandIns::SetHostWords(const std::string& name, const std::string& words, std::string& why) {
  const ServedApi* api = FindServedApi(name);
  if (!api) {
    why = NoHostApiNamed(name);
    return false;
  }
  std::optional<long long> count = ParseDecimal(words);
  // Gets the optional itself and must refuse an empty one, because the count is dereferenced below
  // without another check.
  if (std::optional<std::string> refused = HostWordsRefused(count, Quoted(words))) {
    why = *refused + "; " + name + "'s list has " + std::to_string(WordCount(*api)) +
          ", the key included";
    return false;
  }
  host_.SetWordCount(name, static_cast<int>(*count));
  return true;
}

int StandIns::HostWords(const ServedApi& api) const {
  // An API without a count of its own in host_ falls back to the list's.
  return host_.WordCount(api.name).value_or(WordCount(api));
}

void StandIns::SetRequested(const std::vector<std::string>& names) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Replaces the whole set. The empty list the session passes on unload makes later calls that
  // need a permission count as unrequested.
  requested_ = std::set<std::string>(names.begin(), names.end());
}

std::size_t StandIns::UnrequestedCalls() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return unrequestedCalls_;
}

std::size_t StandIns::RefusedCalls() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return refusedCalls_;
}

std::optional<std::string> StandIns::DirectoryServed() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return directoryServed_;
}

bool StandIns::Permitted(const ServedApi& api, const zt::testkit::Call& call) {
  {
    // The lock ends with this block, before the arguments are decoded and printed, so slow output
    // does not hold up other threads' calls or the setters.
    std::lock_guard<std::mutex> lock(mutex_);
    if (!NeedsPermission(api.name) || requested_.count(api.name)) return true;
    // Counted in both modes, while refusedCalls_ grows only when strict, so the second is a part
    // of the first.
    ++unrequestedCalls_;
  }
  if (strict_) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      ++refusedCalls_;
    }
    Say("[host] refused " + api.name + "(" + ArgumentsShown(api, call.words) +
        "): the registration record did not request it; it answers empty");
    return false;
  }
  Say("[host] warning: " + api.name +
      " was not requested in the registration record; a host would refuse the call");
  return true;
}

void StandIns::SetDisabledCheck(std::function<std::string(const std::string&)> check) {
  std::lock_guard<std::mutex> lock(mutex_);
  disabledCheck_ = std::move(check);
}

std::size_t StandIns::RefusedDisabledCalls() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return refusedDisabledCalls_;
}

void StandIns::NoteUtf8Text() {
  std::lock_guard<std::mutex> lock(mutex_);
  ++utf8Texts_;
}

std::size_t StandIns::Utf8Texts() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return utf8Texts_;
}

std::size_t StandIns::HandlerExceptions() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return handlerExceptions_;
}

bool StandIns::Enabled(const ServedApi& api, const zt::testkit::Call& call) {
  std::string disabled;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Runs with mutex_ held, so the check must not use a StandIns method that locks: the same
    // thread would wait for itself. An empty string means the call may go on.
    if (disabledCheck_) disabled = disabledCheck_(api.name);
    if (disabled.empty()) return true;
    // Unlike unrequested calls, calls of a disabled plug-in are counted only when they are
    // refused; otherwise the warning is the only trace.
    if (strict_) ++refusedDisabledCalls_;
  }
  if (strict_) {
    Say("[host] refused " + api.name + "(" + ArgumentsShown(api, call.words) + "): " + disabled +
        "; it answers empty");
    return false;
  }
  Say("[host] warning: " + disabled);
  return true;
}

// A text argument is read as far as the shown one is.
void StandIns::CheckTexts(const ServedApi& api, const zt::testkit::Call& call) {
  std::size_t at = 1;
  // Also bounded by the words taken, since a function set to fewer words than the list has no
  // value for the later arguments.
  for (std::size_t i = 0; i < api.args.size() && at < call.words.size(); ++i) {
    if (api.args[i] == zt::HostKind::Text) {
      // Unreadable text is checked as an empty one; ArgumentsShown has already marked it in the
      // printed call.
      const std::string text = SafeText(call.words[at], kTextLimit).value_or("");
      // Only the first argument is searched for a handler exception. When one is found, the UTF-8
      // check is skipped for that text, so it gives one warning and not two.
      std::optional<HandlerException> thrown =
          i == 0 ? HandlerExceptionIn(api.name, text) : std::nullopt;
      if (thrown) {
        {
          std::lock_guard<std::mutex> lock(mutex_);
          ++handlerExceptions_;
        }
        Say("[host] warning: " + HandlerExceptionFinding(*thrown));
      } else if (std::string suspect = Utf8Suspect(ArgumentOfCall(api.name, i), text);
                 !suspect.empty()) {
        // Takes the mutex itself, so it must be called without it, unlike the counter above, which
        // is raised in a block of its own.
        NoteUtf8Text();
        Say("[host] warning: " + suspect);
      }
    }
    at += Words(api.args[i]);
  }
}

uint64_t StandIns::Serve(const ServedApi& api, const zt::testkit::Call& call) {
  // Comes before any other check, so a call with a wrong key changes no counter and gets a plain 0
  // even from a text API. Word 0 is read unconditionally, so a function must take at least the
  // key.
  if (!HoldsText(call.words[0], key_)) {
    Say("[host] refused " + api.name + ": the call does not carry this run's plug-in key");
    return 0;
  }
  const uint64_t empty = api.result == zt::HostResult::Text ? emptyText_ : 0;
  // The order matters for the counters: a call refused for want of a permission is not examined as
  // one of a disabled plug-in.
  if (!Permitted(api, call) || !Enabled(api, call)) return empty;
  Answer answer;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Copied under the lock, so the text shown and the word returned belong together even if
    // SetAnswer runs on another thread in between.
    answer = answers_.at(api.name);
    // Set only for a call that gets its answer; a refused one leaves the last directory in place.
    if (api.name == kDataDirectoryApi) directoryServed_ = answer.text;
  }
  // The host's own thread inside an entry point needs no tag.
  const std::string origin = InsideEntryPoint() ? "" : ";" + CallOrigin();
  Say("[host] " + api.name + "(" + ArgumentsShown(api, call.words) + ") -> " + answer.shown +
      WordsPlayed(api, call) + origin);
  // Follows the line that shows the call, so each warning stands below the call it is about. It
  // does not change the answer.
  CheckTexts(api, call);
  return answer.word;
}

}  // namespace workbench
