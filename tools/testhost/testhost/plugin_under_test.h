// A plug-in DLL under test, held the way the host holds it: loaded by the
// Windows loader, registered against a fake host that serves every host API
// the client knows (each a real stdcall function taking exactly its
// argument words), started, sent messages and unloaded. Every call the
// plug-in makes is recorded, its arguments decoded by the API's kinds.
#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "testhost/fake_host.h"
#include "testhost/plugin_library.h"

namespace zthost {

// One host API call the plug-in made. Arguments are numbered from 0 after
// the key, in the order the host receives them.
struct ApiCall {
  std::string api;
  std::string key;
  std::vector<uint32_t> words;  // the argument words after the key
  std::vector<int> firstWord;   // per argument: its first word in `words`
  std::vector<std::string> texts;  // per argument: a text's copy, taken during the call

  std::size_t ArgumentCount() const { return firstWord.size(); }
  // A text argument as the host saw it ("" for address 0 and for other kinds).
  std::string Text(std::size_t argument) const { return texts.at(argument); }
  int32_t Int32(std::size_t argument) const;
  int64_t Int64(std::size_t argument) const;
  bool Flag(std::size_t argument) const;
  double Real(std::size_t argument) const;
  uint32_t Address(std::size_t argument) const;
};

class PluginUnderTest {
 public:
  // Loads the DLL (a GBK path; relative to the running program unless it
  // holds a backslash or a colon) and serves the host APIs.
  explicit PluginUnderTest(const std::string& dll);
  PluginUnderTest(const PluginUnderTest&) = delete;
  PluginUnderTest& operator=(const PluginUnderTest&) = delete;

  bool Loaded() const { return plugin_.Loaded(); }
  unsigned long LoadError() const { return plugin_.LoadError(); }

  // What a host API answers from now on: a text the host keeps, or a
  // number (int32, flag or int64). Unanswered APIs answer 0 or "". Here and
  // in CallsTo, a name that is not served throws std::invalid_argument.
  void Answer(const std::string& api, const std::string& text);
  void Answer(const std::string& api, int64_t value);
  // Serves an API the client does not know: `kinds` after the key as the
  // reference writes them ("int64, text, bytes"), two words for int64, real
  // and bytes, one for the rest.
  void Serve(const std::string& api, const std::string& kinds);

  // 初始化 with the host's table: the registration record ("" for null).
  std::string Register(const std::string& key = "测试密钥");
  int32_t Start() const { return plugin_.AppStart(); }
  int32_t End() const { return plugin_.AppEnd(); }
  int32_t Unload() const { return plugin_.AppUnload(); }
  int32_t ControlPanel() const { return plugin_.ControlPanel(); }
  // One outgoing message; the hook's answer copied, nullopt for null.
  std::optional<std::string> Send(const std::string& body) const;

  std::vector<ApiCall> Calls() const;
  std::vector<ApiCall> CallsTo(const std::string& api) const;
  void ClearCalls();

  const PluginLibrary& Library() const { return plugin_; }
  FakeHost& Host() { return host_; }

 private:
  struct Served {
    std::string api;
    std::vector<int> widths;  // words per argument after the key
    std::vector<bool> texts;  // per argument: is it a text
    uint64_t answer = 0;      // edx:eax
  };
  void Add(const std::string& api, const std::string& kinds);
  void Add(Served& served);
  void RequireServed(const std::string& api) const;  // under mutex_
  uint64_t Record(Served& served, const Call& call);

  FakeHost host_;
  PluginLibrary plugin_;
  std::deque<Served> served_;  // stays in place: the host's handlers hold them
  mutable std::mutex mutex_;
  std::vector<ApiCall> calls_;
};

}  // namespace zthost
