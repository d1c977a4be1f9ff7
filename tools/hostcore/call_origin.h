// Where a host API call comes from, for what a host says of it: the host's
// own thread inside one of the plug-in's entry points, or a thread of the
// plug-in's, maybe long after any entry point returned. Windows.
#pragma once

#include <cstddef>
#include <string>

namespace zt::hostcore {

// The calling thread is the host's and inside a step of the plug-in.
bool InsideEntryPoint();
// The calling thread's place in the words of a finding: " while running
// _AppStart", or " on thread 300, which the plug-in started, outside any
// entry point" (or "while the host's thread was running _AppStart").
std::string CallOrigin();
// An argument of a call made now, in those words: "输出日志's argument 0
// while running _AppStart".
std::string ArgumentOfCall(const std::string& api, std::size_t argument);

}  // namespace zt::hostcore
