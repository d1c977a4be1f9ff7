#include "commands.h"

#include "console.h"
#include "text/text.h"

namespace workbench {
namespace {

struct Context {
  Session& session;
  StandIns& host;
};

using Run = bool (*)(Context&, const std::string& args);

struct Command {
  const char* names;  // the first is the one shown; "|" separates aliases
  const char* arguments;
  const char* help;
  bool whileSettingsOpen;  // false: the settings window's loop is on the stack
  Run run;
};

bool NoArguments(const std::string& args, const char* name) {
  if (args.empty()) return true;
  Complain(std::string(name) + " takes no arguments");
  return false;
}

bool Help(Context&, const std::string&) {
  ShowHelp();
  return true;
}

bool Load(Context& c, const std::string& args) {
  return c.session.Load(args.empty() ? c.session.PluginPath() : args);
}

bool Exports(Context& c, const std::string& args) {
  return NoArguments(args, "exports") && c.session.Reach(Stage::Loaded) && c.session.ShowExports();
}

bool Register(Context& c, const std::string& args) {
  return NoArguments(args, "register") && c.session.Register();
}

// Shown also when the record is unusable: that is when it is needed most.
bool Record(Context& c, const std::string& args) {
  if (!NoArguments(args, "record")) return false;
  bool registered = c.session.Reach(Stage::Registered);
  return c.session.ShowRecord() && registered;
}

bool Start(Context& c, const std::string& args) {
  return NoArguments(args, "start") && c.session.Start();
}

bool Send(Context& c, const std::string& args) { return c.session.Send(args); }

bool Settings(Context& c, const std::string& args) {
  return NoArguments(args, "settings") && c.session.Settings();
}

bool End(Context& c, const std::string& args) {
  return NoArguments(args, "end") && c.session.End();
}

bool Unload(Context& c, const std::string& args) {
  return NoArguments(args, "unload") && c.session.Unload();
}

bool Apis(Context& c, const std::string& filter) {
  std::size_t shown = 0;
  for (const ServedApi& api : ServedApis()) {
    if (!filter.empty() && text::Find(api.name, filter) < 0) continue;
    std::string kinds;
    for (ArgKind kind : api.args) kinds += std::string(kinds.empty() ? "" : ", ") + KindName(kind);
    Say(api.name + "(" + kinds + ") -> " + KindName(api.result) +
        (ListInferred(api.name) ? " [inferred]" : " [fixed]") + ", answers " +
        c.host.AnswerShown(api));
    ++shown;
  }
  Say(std::to_string(shown) + " of " + std::to_string(ServedApis().size()) + " host APIs");
  for (const std::string& name : UncoveredLocalOperations()) {
    Say("warning: not served, its host side is unknown to the workbench: " + name);
  }
  return true;
}

bool Answer(Context& c, const std::string& args) {
  std::size_t space = args.find(' ');
  std::string name = args.substr(0, space);
  if (name.empty()) {
    Complain("answer needs the name of a host API");
    return false;
  }
  if (space == std::string::npos) {
    if (!c.host.ResetAnswer(name)) {
      Complain("no host API is named " + Quoted(name));
      return false;
    }
    Say(name + " answers " + c.host.AnswerShown(*FindServedApi(name)) + " again");
    return true;
  }
  std::string value = args.substr(space + 1);
  if (value == "\"\"") value.clear();
  std::string why;
  if (!c.host.SetAnswer(name, value, why)) {
    Complain(why);
    return false;
  }
  Say(name + " answers " + c.host.AnswerShown(*FindServedApi(name)));
  return true;
}

bool Status(Context& c, const std::string& args) {
  if (!NoArguments(args, "status")) return false;
  c.session.ShowStatus();
  return true;
}

bool Quit(Context&, const std::string&) { return true; }

const Command kCommands[] = {
    {"help|?", "", "this list", true, Help},
    {"load", "[PATH]", "load a plug-in DLL (the current one is unloaded first)", false, Load},
    {"exports", "", "list the DLL's exports", true, Exports},
    {"register", "", "call 初始化 and check the registration record", false, Register},
    {"record", "", "print the registration record as the plug-in returned it", true, Record},
    {"start", "", "call _AppStart (the plug-in asks for its data directory)", true, Start},
    {"send", "TEXT", "pass TEXT through _OnPluginMessage and show what would be sent", true, Send},
    {"settings", "", "call _ControlPanel: the settings window, until it is closed", true,
     Settings},
    {"end", "", "call _AppEnd", true, End},
    {"unload", "", "call _AppUnload and unload the DLL", false, Unload},
    {"apis", "[TEXT]", "list the host APIs served (those whose name holds TEXT)", true, Apis},
    {"answer", "API [VALUE]", "make API answer VALUE (\"\" is the empty text), or its default",
     true, Answer},
    {"status", "", "the plug-in, its stage and its data directory", true, Status},
    {"quit|exit", "", "end and unload the plug-in, leave the workbench", false, Quit},
};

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

}  // namespace

void ShowHelp() {
  Say("Commands (at the prompt with a leading /; a line without / is sent as a message):");
  for (const Command& command : kCommands) {
    std::string usage = "  /" + PrimaryName(command);
    if (*command.arguments) usage += std::string(" ") + command.arguments;
    while (usage.size() < 24) usage += ' ';
    Say(usage + " " + command.help);
  }
}

Outcome RunLine(Session& session, StandIns& host, const std::string& line, bool plainIsMessage) {
  std::string trimmed = text::Trim(line);
  if (trimmed.empty()) return Outcome::Done;
  Context context{session, host};
  if (trimmed[0] != '/' && plainIsMessage) {
    return session.Send(line) ? Outcome::Done : Outcome::Failed;
  }
  if (trimmed[0] == '/') trimmed.erase(0, 1);
  std::size_t space = trimmed.find(' ');
  std::string word = trimmed.substr(0, space);
  std::string args = space == std::string::npos ? "" : text::Trim(trimmed.substr(space + 1));
  for (const Command& command : kCommands) {
    if (!Matches(command, word)) continue;
    if (session.InsideSettings() && !command.whileSettingsOpen) {
      Complain("/" + PrimaryName(command) + " has to wait until the settings window is closed");
      return Outcome::Failed;
    }
    if (command.run == Quit) return Outcome::Quit;
    return command.run(context, args) ? Outcome::Done : Outcome::Failed;
  }
  Complain("unknown command " + Quoted("/" + word) + "; /help lists the commands");
  return Outcome::Failed;
}

}  // namespace workbench
