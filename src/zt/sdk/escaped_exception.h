// The host's log line of an exception that escaped a plug-in's handler,
// which the exports contain: lead, the export's name, "threw", the
// exception's text. Hosts of our own read the same words to find it. GBK.
#pragma once

namespace zt {

inline constexpr char kEscapedExceptionLead[] = "插件入口 ";
inline constexpr char kEscapedExceptionThrew[] = " 抛出了异常：";
// The text of an exception that is no std::exception.
inline constexpr char kEscapedExceptionUnknown[] = "（不是 std::exception 的异常）";

}  // namespace zt
