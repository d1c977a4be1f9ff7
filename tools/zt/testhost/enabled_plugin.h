// The real DLL as a host holds it once enabled: loaded, registered with an API
// table that answers 取插件数据目录, started, and sent messages the host's way.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "zt/testhost/fake_host.h"
#include "zt/testhost/plugin_library.h"

namespace zt::testkit {

class EnabledPlugin {
 public:
  // Loads the DLL and, when that worked, registers it under `key` and starts
  // it with `dataDirectory` as the host's data directory.
  EnabledPlugin(const std::string& dataDirectory, const char* key);
  EnabledPlugin(const EnabledPlugin&) = delete;
  EnabledPlugin& operator=(const EnabledPlugin&) = delete;

  const PluginLibrary& Plugin() const { return plugin_; }
  std::string TableText() const { return host_.ApiTable(); }
  // Whether 初始化 answered a record, and what the first _AppStart returned.
  bool Registered() const { return registered_; }
  int32_t FirstStart() const { return firstStart_; }

  const std::string& DataDirectory() const { return directory_; }
  // The host's answer from the next _AppStart on. The text is kept anew only
  // when it changes, so starting again allocates nothing on the host's side.
  void SetDataDirectory(const std::string& directory);

  // One outgoing message; the hook's answer as it came, null included.
  const char* Deliver(const char* body, const char* t1 = nullptr, const char* t2 = nullptr,
                      const char* t3 = nullptr) const;
  // The same, the answer copied at once as a host must; nullopt for null.
  std::optional<std::string> Send(const char* body, const char* t1 = nullptr,
                                  const char* t2 = nullptr, const char* t3 = nullptr) const;

 private:
  FakeHost host_;
  PluginLibrary plugin_;
  std::string directory_;
  uint32_t answer_ = 0;  // the kept copy of directory_
  bool registered_ = false;
  int32_t firstStart_ = -1;
};

}  // namespace zt::testkit
