// A library of the workbench's own, loaded with it, for the one notice an
// executable does not get: the loader tells every library when the process
// ends, also when a plug-in ends it with ExitProcess or exit.
#include <windows.h>

#include "exit_watch.h"

namespace {

ZtExitWatcher watcher = nullptr;

}  // namespace

extern "C" void ZtWatchExit(ZtExitWatcher callback) { watcher = callback; }

// lpReserved is non-null when the process ends rather than the library
// being unloaded.
extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID reserved) {
  if (reason == DLL_PROCESS_DETACH && reserved && watcher) watcher();
  return TRUE;
}
