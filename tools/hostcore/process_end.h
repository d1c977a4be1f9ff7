// A plug-in that ends the process itself (ExitProcess, exit) is reported as
// a crash is, naming what it was doing, and the process ends with
// kExitPluginEnded instead of the code the plug-in chose.
#pragma once

namespace zt::hostcore {

// Which ends of the process outside a step of the plug-in are the plug-in's.
enum class EndsOutsideSteps {
  kAll,             // the host marks its own end with EndingOfOwnAccord
  kOffHostThreads,  // a test program's runner ends it on its own thread
};

// Watches the end of the process from now on. An end after
// EndingOfOwnAccord is the host's own, and so is one outside any step on a
// host thread or the starting thread when `outside` says so.
void WatchProcessEnd(EndsOutsideSteps outside);

}  // namespace zt::hostcore
