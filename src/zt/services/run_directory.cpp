#include "zt/services/run_directory.h"

#include <windows.h>

#include "zt/services/code_page.h"
#include "zt/services/module_path.h"
#include "zt/text/path_split.h"

namespace zt {
namespace {

std::string runDirectory;
std::string executableName;

}  // namespace

void FixRunDirectory() {
  const std::string path = ModulePath();
  runDirectory = text::Folder(path);
  executableName = text::FileName(path);
  SetCurrentDirectoryW(Widen(runDirectory).c_str());
}

const std::string& RunDirectory() { return runDirectory; }

const std::string& ExecutableName() { return executableName; }

}  // namespace zt
