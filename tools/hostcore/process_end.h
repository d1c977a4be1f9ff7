// A plug-in that ends the process itself (ExitProcess, exit) is reported as
// a crash is, naming what it was doing, and the process ends with
// kExitPluginEnded instead of the code the plug-in chose.
#pragma once

namespace zt::hostcore {

// Watches the end of the process from now on. An end after
// EndingOfOwnAccord is the host's own. A host that cannot tell its own end
// (a test program's runner ends it) reports only an end inside a step of
// the plug-in (`outsideSteps` false).
void WatchProcessEnd(bool outsideSteps);

}  // namespace zt::hostcore
