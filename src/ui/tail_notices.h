// What the settings window tells the user of the tail file, in GBK: why the
// box cannot be edited, and why a change was not kept and what to do.
#pragma once

#include <string>

#include "tail/tail_store.h"

namespace zt {

// Another program keeps the file from being read at opening.
std::string UnreadNotice();
// The host gave no data directory.
std::string NoPlaceNotice();
// The file was changed outside the window: the key typed on the old view
// was not kept, and the box now shows the file.
std::string ChangedNotice();

// A save came back `why` (not Kept): the cause, the directory where it
// matters, and what to do.
std::string UnsavedNotice(TailSave why);

}  // namespace zt
