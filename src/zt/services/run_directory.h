// Where the host program runs from, fixed once when the plug-in is loaded.
#pragma once

#include <string>

namespace zt {

// Takes the run directory and the executable name from the host process's
// executable path and makes the run directory the current directory, so
// relative paths resolve against the host's installation. Called once, first
// thing at load.
void FixRunDirectory();

// The directory of the host's executable, without a trailing backslash;
// empty when the path holds no backslash.
const std::string& RunDirectory();

// The executable's file name, the part after the last backslash.
const std::string& ExecutableName();

}  // namespace zt
