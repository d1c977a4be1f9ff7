// The export directory of a loaded module, read from its PE headers.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace zt::testkit {

struct ExportEntry {
  std::string name;  // raw bytes of the exported name
  uint32_t ordinal;  // biased ordinal, as GetProcAddress takes it
  uintptr_t address;
};

struct ExportTable {
  std::string libraryName;           // the name recorded in the export directory
  std::vector<ExportEntry> entries;  // in the directory's name order
};

ExportTable ReadExportTable(HMODULE module);

}  // namespace zt::testkit
