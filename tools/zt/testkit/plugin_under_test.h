// A plug-in DLL under test, held the way the host holds it: loaded by the
// Windows loader, registered against a fake host that serves every host API
// the client knows (each a real stdcall function taking exactly its
// argument words), started, sent messages and unloaded. Every call the
// plug-in makes is recorded, its arguments decoded by the API's kinds.
//
// What the host would not take fails the test, with a PluginFailure that
// names the entry point or the API: a DLL that did not load or has no 初始化
// (at the first entry point driven), a record the host could not use
// (checked at Register) or a text returned at an address that holds none, a
// call of a host API the record did not request or without the key 初始化
// was given, an answer of the wrong kind. A crash,
// an abort (a C++ exception let out of an entry point), an entry point past
// its time limit or one that ends the process itself (ExitProcess, exit), or
// a thread of the plug-in that ends it between entry points, cannot be
// recovered from in the process: the kit reports it, naming the entry point,
// and ends the test's process (each test runs in its own) with a failing
// code, with no debugger started.
//
// The plug-in's threads may call the host at any time: their calls are
// checked as they come, and what they break is thrown by the next entry
// point or WaitForCalls, or fails the test when it ends (zt/testkit/
// gtest_hooks.h). So are a text handed over that looks like UTF-8 where the
// host reads GBK, an exception a handler let out that the SDK contained, and
// a call made once _AppEnd has disabled the plug-in.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "zt/contract/entry_points.h"
#include "zt/hostapi/catalogue_entries.h"
#include "zt/testhost/fake_host.h"
#include "zt/testhost/plugin_library.h"
#include "zt/testkit/gtest_hooks.h"
#include "zt/testkit/host_fill.h"
#include "zt/testkit/host_text.h"

namespace zt::hostcore {
class PluginDriver;
struct RegistrationReport;
}  // namespace zt::hostcore

namespace zt::testkit {

// One host API call the plug-in made. Arguments are numbered from 0 after
// the key, in the order the host receives them. Of a function playing other
// words (HostWords), only the arguments within the words it took are
// decoded; `words` holds all it took, those beyond the list included.
struct ApiCall {
  std::string api;
  std::string key;
  std::vector<uint32_t> words;                 // the argument words after the key
  std::vector<int> firstWord;                  // per argument: its first word in `words`
  std::vector<std::string> texts;              // per argument: a text's copy, taken during the call
  std::vector<std::vector<uint8_t>> payloads;  // per argument: bytes copied during the call
  uint32_t thread = 0;                         // the id of the thread that made it
  // Where it came from, as failures name it: " while running _AppStart",
  // or " on thread 300, which the plug-in started, outside any entry point".
  std::string origin;

  std::size_t ArgumentCount() const { return firstWord.size(); }
  // A text argument as the host saw it ("" for address 0 and for other kinds).
  HostText Text(std::size_t argument) const { return texts.at(argument); }
  int32_t Int32(std::size_t argument) const;
  int64_t Int64(std::size_t argument) const;
  bool Flag(std::size_t argument) const;
  double Real(std::size_t argument) const;
  uint32_t Address(std::size_t argument) const;
  // A byte payload (bytes) or what a bytes cell held (&bytes) at the call.
  std::vector<uint8_t> Bytes(std::size_t argument) const { return payloads.at(argument); }
};

// A check of the kit that failed; the message is UTF-8.
class PluginFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Seconds an entry point may take by default before the test fails.
inline constexpr unsigned kDefaultTimeLimit = 5;

class PluginUnderTest {
 public:
  // Loads the DLL (a GBK path; relative to the running program unless it
  // holds a backslash or a colon) and serves the host APIs. Should it not
  // load, every entry point driven throws PluginFailure saying why.
  explicit PluginUnderTest(const std::string& dll);
  ~PluginUnderTest();
  PluginUnderTest(const PluginUnderTest&) = delete;
  PluginUnderTest& operator=(const PluginUnderTest&) = delete;

  bool Loaded() const;
  unsigned long LoadError() const { return Library().LoadError(); }

  // What a host API answers from now on: a text the host keeps, or a
  // number (int32, flag or int64). Unanswered APIs answer 0 or "". Here and
  // in CallsTo, a name that is not served throws std::invalid_argument; an
  // answer the API's result kind cannot hold throws PluginFailure.
  void Answer(const std::string& api, const std::string& text);
  void Answer(const std::string& api, int64_t value);
  // What the host stores at every call of an API into an argument passed by
  // address (numbered as in ApiCall): a text cell (&text) a text, a bytes
  // cell (&bytes) bytes, an array cell (&array) int64 values or records
  // given as their bytes, a record (&record) its bytes, a variable (&int32,
  // &int64) a number. An argument of another kind throws PluginFailure.
  void FillText(const std::string& api, std::size_t argument, const std::string& text);
  void FillBytes(const std::string& api, std::size_t argument, const std::vector<uint8_t>& bytes);
  void FillInt64s(const std::string& api, std::size_t argument,
                  const std::vector<int64_t>& elements);
  void FillRecords(const std::string& api, std::size_t argument,
                   const std::vector<uint8_t>& records, std::size_t recordSize);
  void FillRecord(const std::string& api, std::size_t argument, const std::vector<uint8_t>& bytes);
  void FillNumber(const std::string& api, std::size_t argument, int64_t value);
  // Serves an API the client does not know: `kinds` after the key as the
  // reference writes them ("int64, text, bytes, &FriendInfo[] friends").
  void Serve(const std::string& api, const std::string& kinds);
  // Plays a host whose function for `api` takes `words` words off the stack
  // (the key included, as the client's report counts them; 1 to 64)
  // instead of the list's, from its next call on, to see
  // what the client's guard does: the call fails with the empty result and
  // the client reports it once through 输出日志. A count out of range throws
  // PluginFailure.
  void HostWords(const std::string& api, int words);

  // Opt-outs, for tests of deliberately bad plug-ins: calls of APIs the
  // record did not request pass; a record is returned unchecked; an
  // exception a handler let out, which the SDK logs, passes; texts that look
  // like UTF-8 pass.
  void AllowUnrequested() { allowUnrequested_ = true; }
  void AcceptAnyRecord() { acceptAnyRecord_ = true; }
  void ExpectHandlerException() { expectHandlerException_ = true; }
  void AllowUtf8Texts() { allowUtf8Texts_ = true; }
  // Seconds each entry point but the settings window may take (0: no limit).
  void SetTimeLimit(unsigned seconds);

  // 初始化 with the host's table: the registration record ("" for null).
  // A record that is not empty is checked as the host reads it.
  HostText Register(const std::string& key = "测试密钥");
  int32_t Start();
  int32_t End();
  int32_t Unload();
  int32_t ControlPanel();  // no time limit: it waits for a person
  // One outgoing message; the hook's answer copied, nullopt for null.
  std::optional<HostText> Send(const std::string& body);

  std::vector<ApiCall> Calls() const;
  std::vector<ApiCall> CallsTo(const std::string& api) const;
  // Waits until `api` has been called `count` times in all (on any thread)
  // and returns those calls; throws PluginFailure when `timeout` passes
  // first, and, as an entry point, with what the calls meanwhile broke.
  std::vector<ApiCall> WaitForCalls(const std::string& api, std::size_t count,
                                    std::chrono::milliseconds timeout = std::chrono::seconds(5));
  void ClearCalls();

  const PluginLibrary& Library() const;
  FakeHost& Host() { return host_; }

 private:
  struct Served {
    std::string api;
    std::vector<zt::HostKind> kinds;                      // per argument after the key
    uint64_t answer = 0;                                  // edx:eax
    std::optional<zt::HostResult> result;                 // the catalogue's; none (Serve): any
    std::vector<std::pair<std::size_t, HostFill>> fills;  // argument, what is stored
  };
  void Add(Served& served);
  void RequireServed(const std::string& api) const;  // under mutex_
  void Record(Served& served, const Call& call);
  void Fill(const std::string& api, std::size_t argument, HostFill fill,
            std::initializer_list<zt::HostKind> kinds);
  Served& Find(const std::string& api);  // under mutex_
  void CheckRecord(const zt::hostcore::RegistrationReport& report);
  void CheckRequested(const ApiCall& call);  // under mutex_
  // The texts a call hands over, and the log line of a handler's exception.
  void CheckTexts(const ApiCall& call, const std::vector<zt::HostKind>& kinds);  // under mutex_
  // Adds the failures found in texts the plug-in returned.
  void FailUtf8(const std::vector<std::string>& suspects);
  // Throws the failures found while the plug-in ran, one message.
  void ThrowFailures();
  // The failures not yet reported, readable, each apart; none are left.
  std::vector<std::string> TakeFailures();
  // Adds a failure found while the plug-in ran; "" is none.
  void Fail(const std::string& failure);
  // A DLL that did not load or is no plug-in fails the test here.
  void RequirePlugin() const;
  // The address of an entry point of a plug-in, 0 for none.
  uint32_t EntryAddress(EntryPoint entry) const;
  int32_t Drive(EntryPoint entry);

  // A call without the key 初始化 was given (a host refuses it); before
  // Register, any key passes.
  bool CarriesKey(const Call& call) const;  // under mutex_

  FakeHost host_;
  std::string path_;  // as loaded
  std::unique_ptr<zt::hostcore::PluginDriver> driver_;
  std::string refused_;        // why the DLL is no plug-in; "" when it is one
  std::deque<Served> served_;  // stays in place: the host's handlers hold them
  mutable std::mutex mutex_;
  std::condition_variable called_;  // a call was recorded
  std::vector<ApiCall> calls_;
  // Set by the test while the plug-in's threads may be calling.
  std::atomic<bool> allowUnrequested_{false};
  std::atomic<bool> acceptAnyRecord_{false};
  std::atomic<bool> expectHandlerException_{false};
  std::atomic<bool> allowUtf8Texts_{false};
  std::optional<std::string> key_;                  // given to 初始化, once registered
  std::optional<std::set<std::string>> requested_;  // from the record, once registered
  std::vector<std::string> failures_;               // found during calls of the plug-in
};

}  // namespace zt::testkit
