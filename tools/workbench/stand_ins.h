// The host's API table, served by recording stand-ins: every API the client
// knows, each a real stdcall function that checks the plug-in key, shows its
// decoded arguments and answers with a default or a configured answer.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "hostcore/served_apis.h"
#include "zt/testhost/fake_host.h"

namespace workbench {

class StandIns {
 public:
  // `key` is the run's plug-in key; `dataDirectory` the answer of
  // 取插件数据目录 (both GBK).
  StandIns(std::string key, std::string dataDirectory);
  StandIns(const StandIns&) = delete;
  StandIns& operator=(const StandIns&) = delete;

  std::string ApiTable() const { return host_.ApiTable(); }
  const std::string& Key() const { return key_; }
  // What 取插件数据目录 answers now: a configured answer or the directory.
  std::string DataDirectory() const;
  // The directory 取插件数据目录 answers from now on (unless an answer was
  // configured for it).
  void SetDataDirectory(std::string directory);

  // Configures what an API answers; false, with the reason, when the API is
  // unknown or the value is not of its result kind.
  bool SetAnswer(const std::string& name, const std::string& value, std::string& why);
  // Back to the default answer; false for an unknown API.
  bool ResetAnswer(const std::string& name);
  // The answer as shown to the user.
  std::string AnswerShown(const zt::hostcore::ServedApi& api) const;

  // Plays a host whose function for an API takes `words` words off the
  // stack (the key included, as the client's report counts them) instead of
  // the list's, so that the client's guard meets the mismatch; false, with
  // the reason, for an unknown API or a count out of range. The list's own
  // count plays the list again.
  bool SetHostWords(const std::string& name, const std::string& words, std::string& why);
  // The words the API's function takes now.
  int HostWords(const zt::hostcore::ServedApi& api) const;

  // The host APIs a registration record requested. A call to an API of the
  // host's permission list outside them is shown with a warning, or, when
  // strict, refused as a host refuses it: the API answers empty.
  void SetRequested(const std::vector<std::string>& names);
  void SetStrictPermissions(bool strict) { strict_ = strict; }
  std::size_t UnrequestedCalls() const;
  // Calls refused for want of a permission, and calls of a disabled
  // plug-in refused (only when strict).
  std::size_t RefusedCalls() const;
  std::size_t RefusedDisabledCalls() const;
  // What a host says of a call of this API by a disabled plug-in; "" while
  // it is enabled, or when the call comes from an entry point. Calls of a
  // disabled plug-in are shown with a warning, or refused when strict.
  void SetDisabledCheck(std::function<std::string(const std::string& api)> check);
  // Exceptions a handler let out, which the SDK contained and logged.
  std::size_t HandlerExceptions() const;
  // Texts the plug-in handed over that look like UTF-8 (Utf8Suspect): the
  // arguments, counted here, and those the session finds.
  void NoteUtf8Text();
  std::size_t Utf8Texts() const;
  // What 取插件数据目录 last answered the plug-in, if it asked.
  std::optional<std::string> DirectoryServed() const;

 private:
  struct Answer {
    std::string text;  // as configured
    std::string shown;
    uint64_t word = 0;  // what the function returns in edx:eax
  };

  uint64_t Serve(const zt::hostcore::ServedApi& api, const zt::testkit::Call& call);
  bool MakeAnswer(const zt::hostcore::ServedApi& api, const std::string& value, Answer& out,
                  std::string& why);
  Answer DefaultAnswer(const zt::hostcore::ServedApi& api);
  // False when the call is refused for want of a permission.
  bool Permitted(const zt::hostcore::ServedApi& api, const zt::testkit::Call& call);
  // False when the call of a disabled plug-in is refused.
  bool Enabled(const zt::hostcore::ServedApi& api, const zt::testkit::Call& call);
  // Warnings about the texts a call hands over.
  void CheckTexts(const zt::hostcore::ServedApi& api, const zt::testkit::Call& call);

  std::string key_;
  std::string dataDirectory_;
  mutable std::mutex mutex_;
  std::map<std::string, Answer> answers_;
  std::map<std::string, bool> configured_;
  std::set<std::string> requested_;
  bool strict_ = false;
  std::size_t unrequestedCalls_ = 0;
  std::size_t refusedCalls_ = 0;
  std::size_t refusedDisabledCalls_ = 0;
  std::size_t handlerExceptions_ = 0;
  std::size_t utf8Texts_ = 0;
  std::function<std::string(const std::string&)> disabledCheck_;
  std::optional<std::string> directoryServed_;
  uint32_t emptyText_ = 0;
  zt::testkit::FakeHost host_;  // last: its functions call into the members above
};

// A text as shown in the workbench's output: quoted, escapes for line
// breaks and control bytes, cut after `limit` bytes.
std::string Quoted(const std::string& gbk, std::size_t limit = 300);
// Why `name` is refused as a host API, with the served one nearest to it.
std::string NoHostApiNamed(const std::string& name);

}  // namespace workbench
