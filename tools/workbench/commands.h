// The workbench's commands, one table for the prompt, the one-shot command
// line and the help.
#pragma once

#include <string>

#include "workbench/session.h"
#include "workbench/stand_ins.h"

namespace workbench {

// Usage: an unknown command, or arguments for one that takes none.
enum class Outcome { Done, Failed, Usage, Quit };

// Runs one line: a command word with its arguments (a leading "/" is
// optional), or, with `plainIsMessage`, a line without "/" is a message,
// sent as typed, leading blanks included. A line of blanks only (any white
// space, the full-width blank too) is no message and is dropped. Unknown
// commands are reported, never fatal.
Outcome RunLine(Session& session, StandIns& host, const std::string& line, bool plainIsMessage);

// The commands, then the exit codes.
void ShowHelp();

}  // namespace workbench
