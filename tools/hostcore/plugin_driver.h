// A plug-in DLL driven the way the host drives it, for every host of ours:
// loaded, its DllMain a step of the crash guard; registered through 初始化,
// its record read and checked; its entry points called under steps of their
// own, the calling convention checked; the hook's text read at once and
// checked to outlast the call; unloaded. What is wrong comes back as
// findings in the host's words, which each host presents its own way (the
// workbench at its prompt, the test kit as failures): the same plug-in gives
// the same findings in both. Windows, 32-bit.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hostcore/registration_check.h"
#include "zt/contract/entry_points.h"
#include "zt/testhost/plugin_library.h"

namespace zt::hostcore {

// One call of an entry point.
struct EntryResult {
  uint32_t value = 0;  // what it returned (eax)
  std::string fault;   // how it broke the calling convention; "" when it kept it
};

// A text an entry point returned, read as soon as the call returned.
struct ReturnedText {
  std::optional<std::string> text;  // none for null, or when it could not be read
  std::string unreadable;           // why it could not be read; "" when it could
};

struct Registration {
  EntryResult call;
  ReturnedText record;
  RegistrationReport report;  // of a record that is not empty
  // Its texts (the name, author, version, description, the permissions'
  // reasons) that look like UTF-8, each a finding (Utf8Suspect).
  std::vector<std::string> utf8;
};

struct HookResult {
  EntryResult call;
  ReturnedText answer;
  // The answer lay where it does not outlast the call: what a host would
  // send is whatever lies there now. "" when it lasts.
  std::string dangling;
  // The answer looks like UTF-8 (Utf8Suspect); "" when it does not.
  std::string utf8;
};

class PluginDriver {
 public:
  PluginDriver() = default;
  ~PluginDriver();
  PluginDriver(const PluginDriver&) = delete;
  PluginDriver& operator=(const PluginDriver&) = delete;

  // Loads the DLL at `path` (GBK) as a host does. "" when it is a plug-in;
  // otherwise why the loader refused it, or that it has no 初始化 (it then
  // stays loaded until Unload).
  std::string Load(const std::string& path);
  bool Loaded() const { return library_ && library_->Loaded(); }
  // The library of the last Load, also one that did not load, until Unload.
  const zt::testkit::PluginLibrary& Library() const { return *library_; }

  // 初始化 with the host's API table and the plug-in key; the record is
  // checked against the DLL's exports, with `isKnownApi` for the
  // permissions it requests.
  Registration Register(const std::string& table, const std::string& key,
                        const ApiKnown& isKnownApi);
  // An entry point without arguments at `address`.
  EntryResult Run(EntryPoint entry, uint32_t address);
  // One outgoing message through the hook at `address`.
  HookResult Send(uint32_t address, const std::string& body);

  // Frees the DLL, its DllMain a step; nothing when none is loaded.
  void Unload();

  // What a host says of a call of `api` made now: one made outside the
  // entry points once _AppEnd has disabled the plug-in is refused; "" for
  // any other call. Safe on any thread.
  std::string DisabledCall(const std::string& api) const;

 private:
  EntryResult Call(EntryPoint entry, uint32_t address, const std::vector<uint32_t>& args);
  std::vector<ExportInfo> Exports() const;
  // Tells the crash guard where the plug-in's code lies.
  void NoteCode(const std::string& path) const;

  std::unique_ptr<zt::testkit::PluginLibrary> library_;
  // From _AppEnd to the next _AppStart.
  std::atomic<bool> disabled_{false};
};

}  // namespace zt::hostcore
