// Load and unload of the library, attached to the loader's notifications.
#include <windows.h>

#include "base/plugin_state.h"
#include "hostapi/host_api_client.h"
#include "text/run_directory.h"

namespace {

// No OLE initialisation: the plain Win32 window needs none, and COM must not
// be started under the loader lock.
void OnLoad() {
  zt::FixRunDirectory();
  zt::ApiClient();
}

void OnUnload() {
  zt::DestroyApiClient();
  zt::ReleaseTextSlots();
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    OnLoad();
  } else if (reason == DLL_PROCESS_DETACH) {
    OnUnload();
  }
  return TRUE;
}
