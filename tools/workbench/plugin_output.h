// What a plug-in writes to standard output or error (printf, a C++
// runtime's last words before abort) is shown too, line by line, after
// "[plug-in output] " and through the output's mask like everything else.
#pragma once

namespace workbench {

// Before any plug-in is loaded: standard output and error of the process
// become a pipe the workbench reads; its own lines go where they went.
void CapturePluginOutput();
// Shows what is still in the pipe; for the moments before the process ends.
void FlushPluginOutput();

}  // namespace workbench
