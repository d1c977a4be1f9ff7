// The host core's crash guard as the workbench uses it: reports after the
// plug-in's last output, and a plug-in that ends the process itself
// (ExitProcess, exit) reported as such, with kExitPluginEnded.
#pragma once

namespace workbench {

void GuardTheWorkbench();

}  // namespace workbench
