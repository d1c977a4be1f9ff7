// The short (8.3) form of a path.
#pragma once

#include <string>

namespace zt {

// The system's short form of an existing GBK path, asked for in UTF-16 so
// that no character is lost on the way; empty when the system gives none.
std::string ShortPath(const std::string& path);

}  // namespace zt
