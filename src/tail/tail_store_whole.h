// The whole stored tail, however long. The ordinary load stops where the
// profile read does (10239 bytes); the settings window saves what it shows,
// so showing a cut tail would cut the file as soon as the window opens.
#pragma once

#include <string>

namespace zt {

// The tail in display form, as LoadTail gives it but never cut.
std::string LoadWholeTail();

}  // namespace zt
