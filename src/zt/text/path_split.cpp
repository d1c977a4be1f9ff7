#include "zt/text/path_split.h"

#include <algorithm>

#include "zt/text/text.h"

namespace zt::text {
namespace {

// 0-based index of the file name's first byte: just past the last separator.
std::size_t NameStart(std::string_view path) {
  const int last = std::max(FindFromEnd(path, "\\"), FindFromEnd(path, "/"));
  return last > 0 ? static_cast<std::size_t>(last) : 0;
}

}  // namespace

std::string FileName(std::string_view path) { return std::string(path.substr(NameStart(path))); }

std::string Folder(std::string_view path) {
  const std::size_t start = NameStart(path);
  return start > 0 ? std::string(path.substr(0, start - 1)) : std::string();
}

std::string Stem(std::string_view path) {
  const std::string name = FileName(path);
  const int dot = FindFromEnd(name, ".");
  return dot > 0 ? name.substr(0, static_cast<std::size_t>(dot) - 1) : name;
}

}  // namespace zt::text
