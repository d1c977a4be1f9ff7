// The interactive prompt: lines typed (or piped) in are commands or
// messages. Input is read on a thread of its own and handed to the main
// thread through a window message, so commands also run while the plug-in's
// settings window keeps the main thread in its modal loop, as the host's own
// windows stay live then.
#pragma once

#include "session.h"
#include "stand_ins.h"

namespace workbench {

// Runs until /quit or the end of the input; returns the exit code: 0, or 1
// when a command of a script failed. The prompt is interactive (shows "> ",
// starts the plug-in at once) when input comes from a console or when
// `interactive` says a person types into the pipe; otherwise the input is a
// script.
int RunPrompt(Session& session, StandIns& host, bool interactive);

}  // namespace workbench
