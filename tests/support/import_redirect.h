// Pointing a loaded module's imports from msvcrt.dll at routines of the test
// host's own, as a host does that makes the plug-in's allocator fail or hang.
#pragma once

#include <windows.h>

#include <cstdint>
#include <cstring>

namespace zttest {

template <typename T>
T* AtOffset(HMODULE module, DWORD offset) {
  return reinterpret_cast<T*>(reinterpret_cast<BYTE*>(module) + offset);
}

// Points the module's imports of `name` from msvcrt.dll at `replacement`;
// the number of import slots replaced.
inline int RedirectImport(HMODULE module, const char* name, void* replacement) {
  const auto* nt =
      AtOffset<IMAGE_NT_HEADERS>(module, AtOffset<IMAGE_DOS_HEADER>(module, 0)->e_lfanew);
  const IMAGE_DATA_DIRECTORY& imports =
      nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  int replaced = 0;
  for (auto* library = AtOffset<IMAGE_IMPORT_DESCRIPTOR>(module, imports.VirtualAddress);
       library->Name; ++library) {
    if (lstrcmpiA(AtOffset<char>(module, library->Name), "msvcrt.dll") != 0) continue;
    auto* names = AtOffset<IMAGE_THUNK_DATA>(module, library->OriginalFirstThunk);
    auto* slots = AtOffset<IMAGE_THUNK_DATA>(module, library->FirstThunk);
    for (; names->u1.AddressOfData; ++names, ++slots) {
      if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
      if (std::strcmp(AtOffset<IMAGE_IMPORT_BY_NAME>(module, names->u1.AddressOfData)->Name,
                      name) != 0) {
        continue;
      }
      DWORD was = 0;
      VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, PAGE_READWRITE, &was);
      slots->u1.Function = reinterpret_cast<uintptr_t>(replacement);
      VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, was, &was);
      ++replaced;
    }
  }
  return replaced;
}

}  // namespace zttest
