// Why a plug-in DLL did not load, in words that say what to do: no such
// file, or the system's reason, and when the file is there but a library it
// imports is not (error 126), that library's name and where Windows looked.
// Windows, 32-bit.
#pragma once

#include <string>

namespace zt::hostcore {

// `path` and the result are GBK; `error` is the loader's GetLastError.
std::string LoadFailure(const std::string& path, unsigned long error);

}  // namespace zt::hostcore
