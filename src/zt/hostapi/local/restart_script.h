// The text of the script that restarts the host program. Free of windows.h.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zt {

// The script's file name, in the run directory.
inline constexpr char kRestartScriptName[] = "Restart.bat";

// Four lines, CR LF between them and none after the last: wait by pinging
// the loopback address `delay` times (2 when left out or below 1), start the
// program by its short path (each % written as %%), delete the script.
std::string RestartScript(std::string_view shortProgramPath,
                          std::optional<int> delay = std::nullopt);

}  // namespace zt
