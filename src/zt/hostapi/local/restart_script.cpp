#include "zt/hostapi/local/restart_script.h"

#include "zt/text/text.h"

namespace zt {
namespace {

// The last line deletes the script: "del " and its name.
constexpr std::string_view kTemplate =
    "@echo off \r\n"
    "@ping 127.0.0.1 -n 秒数 >nul\r\n"
    "start \"\" \"<文件名>\"\r\n"
    "del ";
constexpr int kDefaultDelay = 2;

}  // namespace

std::string RestartScript(std::string_view shortProgramPath, std::optional<int> delay) {
  const int count = delay && *delay >= 1 ? *delay : kDefaultDelay;
  // In a script, cmd reads %% as one %: an 8.3 name may hold one.
  const std::string path = text::ReplaceAll(shortProgramPath, "%", "%%");
  // The path goes in first: the delay's placeholder stands before it, so a
  // path holding the same characters cannot take its place.
  std::string script = text::ReplaceAll(std::string(kTemplate) + kRestartScriptName, "<文件名>",
                                        std::string_view(path), 1, 1);
  return text::ReplaceAll(script, "秒数", std::string_view(text::ToText(count)), 1, 1);
}

}  // namespace zt
