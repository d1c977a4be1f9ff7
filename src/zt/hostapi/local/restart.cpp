// 框架重启: the host program is started again by a script once this process
// has ended.
#include <windows.h>

#include "zt/hostapi/host_api_client.h"
#include "zt/hostapi/local/restart_script.h"
#include "zt/services/files.h"
#include "zt/services/process.h"
#include "zt/services/run_directory.h"
#include "zt/services/short_path.h"

namespace zt {
namespace {

// cmd expands %NAME% anywhere on its command line, quotes or not, so the
// command line names only the system's cmd and the script's bare name; the
// script runs in the run directory, where its own "del" looks for it too.
std::string ScriptCommand() {
  char system[MAX_PATH] = {};
  const UINT length = GetSystemDirectoryA(system, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return {};
  return std::string("\"") + system + "\\cmd.exe\" /d /c " + kRestartScriptName;
}

}  // namespace

void HostApiClient::框架重启() const {
  const std::string program = RunDirectory() + "\\" + ExecutableName();
  if (!FileExists(program)) return;
  const std::string shortPath = ShortPath(program);
  const std::string command = ScriptCommand();
  if (shortPath.empty() || command.empty()) return;
  // Only a script written whole here may run: when the write fails (another
  // process holds the file), whatever the file holds stays unrun and the
  // host goes on.
  const std::string script = RunDirectory() + "\\" + kRestartScriptName;
  if (!WriteWholeFile(script, {TextToBytes(RestartScript(shortPath))})) return;
  if (!RunProgram(command, false, 1, RunDirectory())) return;
  TerminateProcess(GetCurrentProcess(), 0);
}

}  // namespace zt
