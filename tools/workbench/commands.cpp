#include "workbench/commands.h"

#include "hostcore/exit_codes.h"
#include "workbench/console.h"
#include "workbench/text_file.h"
#include "workbench/user_path.h"
#include "zt/text/text.h"

namespace workbench {

using namespace zt::hostcore;
namespace {

struct Context {
  Session& session;
  StandIns& host;
  bool usage = false;  // the command failed for a wrong argument
};

using Run = bool (*)(Context&, const std::string& args);

// Rows are filled by position with the two flags side by side, so a swapped pair still compiles.
// The arguments text drives checks as well as help: empty means none are accepted, a leading [
// means optional, and anything else means required unless rawArguments is set.
struct Command {
  const char* names;  // the first is the one shown; "|" separates aliases
  const char* arguments;
  const char* help;
  bool whileSettingsOpen;  // false: the settings window's loop is on the stack
  bool rawArguments;       // the rest of the line as typed, blanks included
  Run run;
};

// Blanks as lines are read: ASCII white space and the full-width blank.
std::size_t BlankWidth(std::string_view line, std::size_t at) {
  static constexpr std::string_view kFullWidthBlank = "\xA1\xA1";
  // At the last byte substr yields a single byte, so the comparison fails without reading past the
  // end. The caller keeps at below line.size(), since line[at] is read next.
  if (line.substr(at, 2) == kFullWidthBlank) return 2;
  return std::string_view(" \t\r\n\v\f").find(line[at]) != std::string_view::npos ? 1 : 0;
}

// Walked character by character: a trail byte is never taken for a blank.
std::string_view WithoutBlanks(std::string_view line) {
  std::size_t start = std::string_view::npos;
  std::size_t end = 0;
  for (std::size_t at = 0; at < line.size();) {
    std::size_t blank = BlankWidth(line, at);
    std::size_t width = blank ? blank : zt::text::CharWidth(line, at);
    if (!blank) {
      if (start == std::string_view::npos) start = at;
      end = at + width;
    }
    at += width;
  }
  return start == std::string_view::npos ? std::string_view() : line.substr(start, end - start);
}

bool Help(Context&, const std::string&) {
  ShowHelp();
  return true;
}

bool Load(Context& c, const std::string& args) {
  return c.session.Load(args.empty() ? c.session.PluginPath() : FromStartDirectory(args));
}

bool Exports(Context& c, const std::string&) {
  return c.session.Reach(Stage::Loaded) && c.session.ShowExports();
}

bool Register(Context& c, const std::string&) { return c.session.Register(); }

// Shown also when the record is unusable: that is when it is needed most.
bool Record(Context& c, const std::string&) {
  bool registered = c.session.Reach(Stage::Registered);
  // ShowRecord stands left of && so that a failed registration cannot skip it; the command still
  // fails in that case.
  return c.session.ShowRecord() && registered;
}

bool Start(Context& c, const std::string&) { return c.session.Start(); }

bool Send(Context& c, const std::string& args) { return c.session.Send(args); }

// A long body whole: a terminal cuts a typed line at 4,095 bytes.
bool SendFile(Context& c, const std::string& path) {
  bool whole = true;
  std::optional<std::string> body = ReadUtf8File(FromStartDirectory(path), whole);
  if (!body) {
    Complain("cannot read the file " + Quoted(path));
    return false;
  }
  if (!whole) {
    // The body is sent after the warning all the same, and the result is then that of Send.
    Say("warning: this file holds characters that GBK lacks, or is not UTF-8: the plug-in gets "
        "? for them");
  }
  return c.session.Send(*body);
}

bool Settings(Context& c, const std::string&) { return c.session.Settings(); }

bool End(Context& c, const std::string&) { return c.session.End(); }

bool Unload(Context& c, const std::string&) { return c.session.Unload(); }

bool Apis(Context& c, const std::string& filter) {
  std::size_t shown = 0;
  for (const ServedApi& api : ServedApis()) {
    if (!filter.empty() && zt::text::Find(api.name, filter) < 0) continue;
    std::string kinds;
    for (zt::HostKind kind : api.args)
      kinds += std::string(kinds.empty() ? "" : ", ") + KindName(kind);
    const int played = c.host.HostWords(api);
    Say(api.name + "(" + kinds + ") -> " + KindName(api.result) +
        (ListInferred(api.name) ? " [inferred]" : " [fixed]") + ", " +
        std::to_string(WordCount(api)) + " words" +
        (played == WordCount(api) ? "" : " (its function takes " + std::to_string(played) + ")") +
        ", answers " + c.host.AnswerShown(api));
    ++shown;
  }
  Say(std::to_string(shown) + " of " + std::to_string(ServedApis().size()) + " host APIs");
  return true;
}

bool Answer(Context& c, const std::string& args) {
  // Splits at the first space only, so a value may hold spaces itself. The arguments arrive
  // trimmed, so a name without a space after it means no value was given, and the default answer
  // is restored.
  std::size_t space = args.find(' ');
  std::string name = args.substr(0, space);
  if (space == std::string::npos) {
    if (!c.host.ResetAnswer(name)) {
      Complain(NoHostApiNamed(name));
      c.usage = true;
      return false;
    }
    Say(name + " answers " + c.host.AnswerShown(*FindServedApi(name)) + " again");
    return true;
  }
  std::string value = args.substr(space + 1);
  // Trimming makes an empty value look like a missing one, so two quote characters stand for the
  // empty text.
  if (value == "\"\"") value.clear();
  std::string why;
  if (!c.host.SetAnswer(name, value, why)) {
    Complain(why);
    c.usage = true;
    return false;
  }
  Say(name + " answers " + c.host.AnswerShown(*FindServedApi(name)));
  return true;
}

bool HostWords(Context& c, const std::string& args) {
  std::size_t space = args.find(' ');
  std::string name = args.substr(0, space);
  const ServedApi* api = FindServedApi(name);
  if (!api) {
    Complain(NoHostApiNamed(name));
    c.usage = true;
    return false;
  }
  const int listed = WordCount(*api);
  std::string words = space == std::string::npos ? std::to_string(listed) : args.substr(space + 1);
  std::string why;
  if (!c.host.SetHostWords(name, words, why)) {
    Complain(why);
    c.usage = true;
    return false;
  }
  const int played = c.host.HostWords(*api);
  Say(name + "'s host function takes " + std::to_string(played) + " words" +
      (played == listed ? ", as its list" : "; its list has " + std::to_string(listed)));
  return true;
}

bool Status(Context& c, const std::string&) {
  c.session.ShowStatus();
  return true;
}

// Never run: RunLine compares the row's pointer with this function and returns Outcome::Quit
// instead, leaving the session as it is.
bool Quit(Context&, const std::string&) { return true; }

const Command kCommands[] = {
    {"help|?", "", "this list", true, false, Help},
    {"load", "[PATH]", "load a plug-in DLL (the current one is ended and unloaded first)", false,
     false, Load},
    {"exports", "", "list the DLL's exports", true, false, Exports},
    {"register", "", "call 初始化 and check the registration record", false, false, Register},
    {"record", "", "print the registration record as the plug-in returned it", true, false, Record},
    {"start", "", "call _AppStart (the plug-in asks for its data directory)", true, false, Start},
    {"send", "TEXT",
     "pass TEXT, blanks included, through _OnPluginMessage and show what would "
     "be sent; not while the plug-in is ended",
     true, true, Send},
    {"send-file", "PATH", "the same with the whole of a UTF-8 file (its last line break dropped)",
     true, false, SendFile},
    {"settings", "", "call _ControlPanel: the settings window, until it is closed", true, false,
     Settings},
    {"end", "", "call _AppEnd; the plug-in gets no messages until /start", true, false, End},
    {"unload", "", "call _AppEnd if started, then _AppUnload, and unload the DLL", false, false,
     Unload},
    {"apis", "[TEXT]", "list the host APIs served (those whose name holds TEXT)", true, false,
     Apis},
    {"answer", "API [VALUE]", "make API answer VALUE (\"\" is the empty text), or its default",
     true, false, Answer},
    {"host-words", "API [WORDS]",
     "make API's host function take WORDS words off the stack, the key included, or "
     "its list's again",
     true, false, HostWords},
    {"status", "", "the plug-in, its stage, its data directory, unrequested API calls", true, false,
     Status},
    {"quit|exit", "", "end and unload the plug-in, leave the workbench", false, false, Quit},
};

// Compares whole names, case included. For "quit|exit" and the word "exit", the first pass cuts
// off five characters and the second compares the rest, which has no bar.
bool Matches(const Command& command, const std::string& word) {
  std::string_view names = command.names;
  while (!names.empty()) {
    std::size_t bar = names.find('|');
    if (names.substr(0, bar) == word) return true;
    if (bar == std::string_view::npos) break;
    names.remove_prefix(bar + 1);
  }
  return false;
}

std::string PrimaryName(const Command& command) {
  std::string_view names = command.names;
  return std::string(names.substr(0, names.find('|')));
}

// Arguments shown without brackets must be given; a message may be empty.
bool NeedsArguments(const Command& command) {
  // True for "PATH" and "API [VALUE]", false for "[PATH]" and for an empty text.
  return *command.arguments && *command.arguments != '[' && !command.rawArguments;
}

}  // namespace

void ShowHelp() {
  Say("Commands (at the prompt with a leading /; a line without / is sent as a message, as");
  Say("typed; a line of blanks only is dropped):");
  for (const Command& command : kCommands) {
    std::string usage = "  /" + PrimaryName(command);
    if (*command.arguments) usage += std::string(" ") + command.arguments;
    while (usage.size() < 24) usage += ' ';
    // Usage is padded to 24 characters, so the help texts line up; a longer usage would only push
    // its own help to the right.
    Say(usage + " " + command.help);
  }
  Say("");
  Say("Exit codes, the same for commands given on the command line and for a session typed or");
  Say("piped in:");
  for (const ExitCodeMeaning& exit : kExitCodes) {
    Say("  " + std::to_string(exit.code) + "  " + exit.meaning);
  }
}

Outcome RunLine(Session& session, StandIns& host, const std::string& line, bool plainIsMessage) {
  std::string_view rest = WithoutBlanks(line);
  if (rest.empty()) return Outcome::Done;
  Context context{session, host};
  if (rest[0] != '/' && plainIsMessage) {
    // Sends the untrimmed line, so blanks around a message reach the plug-in. A message that
    // begins with / has to go through /send.
    return session.Send(line) ? Outcome::Done : Outcome::Failed;
  }
  // The arguments are the rest of the line itself: its blanks may belong
  // to a message.
  std::size_t at = static_cast<std::size_t>(rest.data() - line.data());
  if (line[at] == '/') ++at;
  // For "/send  hi " the word is "send" and raw is " hi ": exactly one separator is dropped.
  // Commands without rawArguments get "hi" from the trimming below.
  std::size_t space = line.find_first_of(" \t", at);
  std::string word = line.substr(at, space == std::string::npos ? space : space - at);
  std::string raw = space == std::string::npos ? "" : line.substr(space + 1);
  for (const Command& command : kCommands) {
    if (!Matches(command, word)) continue;
    std::string args = command.rawArguments ? raw : std::string(WithoutBlanks(raw));
    if (!*command.arguments && !args.empty()) {
      Complain("/" + PrimaryName(command) + " takes no arguments");
      return Outcome::Usage;
    }
    if (NeedsArguments(command) && args.empty()) {
      Complain("/" + PrimaryName(command) + " needs " + command.arguments);
      return Outcome::Usage;
    }
    // Checked after the arguments, so a wrong call counts as Usage even while the window is open.
    // This one is Failed, since the same line can work later. It also comes before the Quit test,
    // which keeps /quit from leaving while the window's loop is running.
    if (session.InsideSettings() && !command.whileSettingsOpen) {
      Complain("/" + PrimaryName(command) + " has to wait until the settings window is closed");
      return Outcome::Failed;
    }
    if (command.run == Quit) return Outcome::Quit;
    if (command.run(context, args)) return Outcome::Done;
    return context.usage ? Outcome::Usage : Outcome::Failed;
  }
  Complain("unknown command " + Quoted("/" + word) + "; /help lists the commands");
  return Outcome::Usage;
}

}  // namespace workbench
