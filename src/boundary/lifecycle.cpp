// Load and unload of the library, attached to the loader's notifications.
#include <windows.h>
#include <ole2.h>

#include "boundary/plugin_state.h"
#include "hostapi/host_api_client.h"
#include "text/run_directory.h"

namespace {

void OnLoad() {
  zt::FixRunDirectory();
  OleInitialize(nullptr);
  zt::ApiClient();
  zt::ConversionCodePage = 936;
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
