// 框架重启: the host program is started again by a script once this process
// has ended.
#include <windows.h>

#include "hostapi/host_api_client.h"
#include "hostapi/restart_script.h"
#include "text/files.h"
#include "text/process.h"
#include "text/run_directory.h"
#include "text/short_path.h"

namespace zt {

void HostApiClient::框架重启() const {
  const std::string program = RunDirectory() + "\\" + ExecutableName();
  if (!FileExists(program)) return;
  const std::string script = RunDirectory() + "\\" + kRestartScriptName;
  WriteWholeFile(script, {TextToBytes(RestartScript(ShortPath(program)))});
  // Quoted: in a directory with a space, the bare path would start whatever
  // program the part before the space names.
  RunProgram("\"" + script + "\"", false, 1);
  TerminateProcess(GetCurrentProcess(), 0);
}

}  // namespace zt
