// Started by the program-path test from a copy under a GBK name: reports the
// program's directory, the run directory, the executable name and the
// current directory after the run directory was fixed, one per line.
#include <windows.h>

#include <fstream>
#include <string>

#include "zt/services/code_page.h"
#include "zt/services/module_path.h"
#include "zt/services/run_directory.h"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  zt::FixRunDirectory();
  wchar_t current[MAX_PATH] = {};
  const DWORD n = GetCurrentDirectoryW(MAX_PATH, current);
  std::ofstream report(argv[1], std::ios::binary);
  report << zt::ProgramDirectory() << '\n'
         << zt::RunDirectory() << '\n'
         << zt::ExecutableName() << '\n'
         << zt::Narrow(std::wstring_view(current, n)) << '\n';
  return report ? 0 : 3;
}
