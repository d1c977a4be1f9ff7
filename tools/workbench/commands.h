// The workbench's commands, one table for the prompt, the one-shot command
// line and the help.
#pragma once

#include <string>

#include "session.h"
#include "stand_ins.h"

namespace workbench {

enum class Outcome { Done, Failed, Quit };

// Runs one line: a command word with its arguments (a leading "/" is
// optional), or, with `plainIsMessage`, a line without "/" is a message to
// send. Unknown commands are reported, never fatal.
Outcome RunLine(Session& session, StandIns& host, const std::string& line, bool plainIsMessage);

void ShowHelp();

}  // namespace workbench
