// A library of the host core's own, loaded with the workbench and with a
// test on the kit, for the one notice an executable does not get: the
// loader tells every library when the process ends, also when a plug-in
// ends it with ExitProcess or exit (an executable's TLS callbacks are not
// told under Wine).
#include <windows.h>

#include "hostcore/exit_watch.h"

namespace {

ZtExitWatcher watcher = nullptr;
DWORD startingThread = 0;

}  // namespace

extern "C" void ZtWatchExit(ZtExitWatcher callback) { watcher = callback; }

extern "C" unsigned long ZtStartingThread() { return startingThread; }

// lpReserved is non-null when the process ends rather than the library
// being unloaded.
extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID reserved) {
  if (reason == DLL_PROCESS_ATTACH) startingThread = GetCurrentThreadId();
  if (reason == DLL_PROCESS_DETACH && reserved && watcher) watcher();
  return TRUE;
}
