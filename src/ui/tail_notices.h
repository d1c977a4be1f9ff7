// What the settings window tells the user of the tail file, in GBK: why the
// box cannot be edited, why a change was not kept and what to do, how much
// of a long tail a message carries, and what is lost as the window closes.
#pragma once

#include <optional>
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

// A save of `tail` came back `why` (not Kept): the cause, the directory
// where it matters, and what to do. A tail too long for the profile service
// is named with its length and the length the service keeps, measured.
std::string UnsavedNotice(TailSave why, const std::string& tail);

// For a tail whose stored form is longer than a message carries: its length,
// what a message carries and the line where the cut falls; nullopt for one
// that a message carries whole.
std::optional<std::string> LongTailNotice(const std::string& tail);

// Asked as the user closes the window while a change, not kept for `why`,
// would be lost: OK closes, Cancel goes back to the window.
std::string ClosingQuestion(TailSave why);

}  // namespace zt
