// The real DLL as a host holds it under load: loaded, registered, enabled with
// a data directory of its own (so every test has its own profile file), and
// sent messages the host's way.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "support/temp_directory.h"
#include "zt/testhost/enabled_plugin.h"

namespace loadtest {

using Result = std::optional<std::string>;  // nullopt: the hook returned null

class PluginUnderLoad {
 public:
  PluginUnderLoad();  // gtest assertions report a failed load or registration

  const zt::testkit::PluginLibrary& Plugin() const { return plugin_.Plugin(); }
  std::string TableText() const { return plugin_.TableText(); }
  // Without a trailing separator.
  const std::string& DataDirectory() const { return dir_.Path(); }
  std::string ProfilePath() const { return dir_.File("尾巴内容.ini"); }

  // The stored form of the tail, written with the platform's profile write
  // just as the settings window saves it.
  void StoreTail(const std::string& stored) const;

  // One outgoing message; the result copied at once, as a host must.
  Result Send(const char* body) const { return plugin_.Send(body); }

 private:
  zttest::TempDirectory dir_;
  // The directory answer never changes, so repeated enabling allocates
  // nothing on the host's side.
  zt::testkit::EnabledPlugin plugin_{dir_.Path(), "load-key"};
};

}  // namespace loadtest
