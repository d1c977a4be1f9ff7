// Load and unload of the library, attached to the loader's notifications.
#include <windows.h>

#include "tail/tail_slots.h"
#include "zt/runtime/plugin_name.h"
#include "zt/sdk/plugin.h"
#include "zt/services/run_directory.h"

// The C++ runtime's release of what it keeps for the life of the program
// (the emergency pool for exceptions), linked into this library statically.
namespace __gnu_cxx {
void __freeres();
}

namespace {

// No OLE initialisation: the plain Win32 window needs none, and COM must not
// be started under the loader lock.
void OnLoad() {
  zt::FixRunDirectory();
  zt::Client();
}

// The client first, then the texts: the tail's, the hook's answers, the
// records, and PluginName last.
void OnUnload() {
  zt::DestroyApiClient();
  zt::ReleaseTailSlots();
  zt::ReleaseExportTexts();
  zt::PluginName.reset();
  // Unloaded and loaded again, the library would otherwise lose that pool
  // each time.
  __gnu_cxx::__freeres();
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

// The runtime's entry, which runs the static constructors before DllMain and
// the static destructors after it.
extern "C" BOOL WINAPI DllMainCRTStartup(HANDLE module, DWORD reason, LPVOID reserved);

// The library's entry point. A detach with `reserved` set is the end of the
// process: the other threads are gone, perhaps holding the heap's lock, so
// neither DllMain nor the static destructors may free then; the system takes
// the memory back. FreeLibrary gets the whole clean-up.
extern "C" BOOL WINAPI ZtLibraryEntry(HANDLE module, DWORD reason, LPVOID reserved) {
  if (reason == DLL_PROCESS_DETACH && reserved) return TRUE;
  return DllMainCRTStartup(module, reason, reserved);
}
