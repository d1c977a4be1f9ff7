// One plug-in driven the way the host drives it: loaded, registered through
// 初始化, enabled, fed outgoing messages, asked for its settings window,
// disabled and unloaded. Every step says what it did; a step that fails says
// why and returns false.
#pragma once

#include <string>
#include <vector>

#include "hostcore/plugin_driver.h"
#include "hostcore/registration_check.h"
#include "workbench/stand_ins.h"
#include "zt/contract/entry_points.h"

namespace workbench {

enum class Stage { Unloaded, Loaded, Registered, Started, Ended };

class Session {
 public:
  // `pluginPath` is loaded on first need; with an empty `dataDirectory`
  // each plug-in gets a directory of its own next to the workbench.
  Session(StandIns& host, std::string pluginPath, std::string dataDirectory);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  bool InsideSettings() const { return settingsDepth_ > 0; }
  const std::string& PluginPath() const { return pluginPath_; }

  // Runs the steps missing before `stage` (load, 初始化, _AppStart).
  bool Reach(Stage stage);

  bool Load(const std::string& path);
  bool Register();
  bool Start();
  bool Send(const std::string& body);
  bool Settings();
  bool End();
  bool Unload();
  // What the host does when it exits: _AppEnd if started, then unload.
  void Close();

  bool ShowExports() const;
  bool ShowRecord() const;
  void ShowStatus() const;

 private:
  // False, after saying so, when the call broke the calling convention.
  bool CheckCall(const zt::hostcore::EntryResult& call);
  // One without arguments that answers a number, shown before the check.
  bool DriveForNumber(zt::EntryPoint entry, uint32_t address);
  // The announced address of an entry point, or 0 after saying it is missing.
  uint32_t EntryAddress(zt::EntryPoint entry) const;
  bool CallNoArgs(zt::EntryPoint entry);
  void ShowReport() const;
  void SuggestPermissions() const;
  std::string PluginDataDirectory(const std::string& path) const;

  StandIns& host_;
  std::string pluginPath_;
  std::string fixedDataDirectory_;
  zt::hostcore::PluginDriver driver_;
  Stage stage_ = Stage::Unloaded;
  std::string apiTable_;
  std::string record_;
  zt::hostcore::RegistrationReport report_;
  int settingsDepth_ = 0;
};

}  // namespace workbench
