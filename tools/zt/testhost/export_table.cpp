#include "zt/testhost/export_table.h"

namespace zt::testkit {

ExportTable ReadExportTable(HMODULE module) {
  ExportTable table;
  auto base = reinterpret_cast<const unsigned char*>(module);
  auto dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  auto nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
  if (!dir.VirtualAddress) return table;
  auto exports = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + dir.VirtualAddress);
  table.libraryName = reinterpret_cast<const char*>(base + exports->Name);
  auto names = reinterpret_cast<const DWORD*>(base + exports->AddressOfNames);
  auto ordinals = reinterpret_cast<const WORD*>(base + exports->AddressOfNameOrdinals);
  auto functions = reinterpret_cast<const DWORD*>(base + exports->AddressOfFunctions);
  for (DWORD i = 0; i < exports->NumberOfNames; ++i) {
    table.entries.push_back({reinterpret_cast<const char*>(base + names[i]),
                             exports->Base + ordinals[i],
                             reinterpret_cast<uintptr_t>(base + functions[ordinals[i]])});
  }
  return table;
}

}  // namespace zt::testkit
