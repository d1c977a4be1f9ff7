// Where a loaded module and the program itself lie, as GBK paths.
#pragma once

#include <windows.h>

#include <string>

namespace zt {

// The full path of a loaded module, the program's executable for null.
std::string ModulePath(HMODULE module = nullptr);

// The directory of the program's executable, without a trailing backslash.
std::string ProgramDirectory();

}  // namespace zt
