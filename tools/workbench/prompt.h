// The interactive prompt: lines typed (or piped) in are commands or
// messages. Input is read on a thread of its own and handed to the main
// thread through a window message, so commands also run while the plug-in's
// settings window keeps the main thread in its modal loop, as the host's own
// windows stay live then.
#pragma once

#include "workbench/session.h"
#include "workbench/stand_ins.h"

namespace workbench {

// Starts the plug-in, then runs lines until /quit or the end of the input;
// returns the exit code: 0, or 1 when the start or any line failed, whether
// a person types or a script is piped in. A person (input from a console,
// or `interactive` for a pipe a person types into) gets a banner and "> "
// prompts, and a warning for a line as long as a terminal cuts lines.
int RunPrompt(Session& session, StandIns& host, bool interactive);

}  // namespace workbench
