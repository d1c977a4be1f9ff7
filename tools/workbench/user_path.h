// Paths a person gives the workbench (a plug-in, a file to send) are meant
// from the directory it was started in. A plug-in may move the process's
// current directory (this one does at load, as the host's plug-ins do), so
// a relative path is not left to the current directory.
#pragma once

#include <string>

namespace workbench {

// Notes the current directory as the start; called once, before any plug-in
// is loaded.
void NoteStartDirectory();
// `gbkPath` as a full path, a relative one taken from the start directory.
std::string FromStartDirectory(const std::string& gbkPath);

}  // namespace workbench
