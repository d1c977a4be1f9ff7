// A text file a person wrote, read whole for the workbench.
#pragma once

#include <optional>
#include <string>

namespace workbench {

// The file at a GBK path, read as UTF-8 (a BOM is skipped) and handed back
// in GBK, without its last line break; nullopt when it cannot be read.
// `whole` says whether it came through without a "?" for what GBK lacks.
std::optional<std::string> ReadUtf8File(const std::string& gbkPath, bool& whole);

}  // namespace workbench
