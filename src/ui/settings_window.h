// The settings window, in which the user edits the tail. Every change of the
// tail is saved at once; closing the window is all there is to leaving it.
#pragma once

#include <cstdint>

#include "ui/settings_layout.h"

namespace zt {

// Shows the window modally on the calling thread and returns 0 once it has
// been closed or the thread was told to quit; the thread's other windows stay
// live meanwhile. While the window is open, a further call brings it forward
// and returns 0 at once.
int32_t OpenSettingsWindow(const MakerNames& maker);

}  // namespace zt
