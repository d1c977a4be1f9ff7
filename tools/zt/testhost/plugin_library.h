// Loads a plug-in DLL the way the host does and calls its six exports with
// the host's conventions.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "zt/contract/entry_points.h"
#include "zt/contract/plugin_message.h"
#include "zt/services/scoped_win.h"

namespace zt::testkit {

// The file `name` beside the running program (GBK path).
std::string BesideProgram(const std::string& name);
// This plug-in's DLL next to the running program (GBK path).
std::string PluginPath();

class PluginLibrary {
 public:
  explicit PluginLibrary(const std::string& path = PluginPath());

  bool Loaded() const { return module_.Valid(); }
  HMODULE Module() const { return module_.Get(); }
  DWORD LoadError() const { return loadError_; }
  // An export by name, or null.
  FARPROC Export(const char* name) const;
  FARPROC Export(EntryPoint entry) const { return Export(ExportName(entry)); }
  // True when all six exports resolve.
  bool HasAllExports() const;

  const char* Initialize(const char* apiTable, const char* pluginKey) const;
  int32_t AppStart() const;
  int32_t AppEnd() const;
  int32_t AppUnload() const;
  int32_t ControlPanel() const;
  const char* OnPluginMessage(const PluginMessage* message) const;

  // Unloads now (the destructor then does nothing).
  void Unload();

 private:
  int32_t CallNoArgs(EntryPoint entry) const;

  zt::Library module_;
  DWORD loadError_ = 0;
};

}  // namespace zt::testkit
