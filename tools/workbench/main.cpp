// The workbench: a host of our own for plug-ins of this host contract. It
// loads a plug-in DLL, serves it the host's API table through recording
// stand-ins, checks its registration record and drives its lifecycle, either
// for one command given on the command line or at an interactive prompt.
#include <windows.h>
#include <shellapi.h>

#include <string>
#include <utility>
#include <vector>

#include "hostcore/crash_guard.h"
#include "hostcore/decimal.h"
#include "hostcore/exit_codes.h"
#include "workbench/commands.h"
#include "workbench/console.h"
#include "workbench/plugin_key.h"
#include "workbench/plugin_output.h"
#include "workbench/prompt.h"
#include "workbench/session.h"
#include "workbench/stand_ins.h"
#include "workbench/user_path.h"
#include "workbench/workbench_guard.h"
#include "zt/services/code_page.h"
#include "zt/services/scoped_win.h"
#include "zt/testhost/plugin_library.h"

using namespace zt::hostcore;

namespace {

using namespace workbench;

// Seconds an entry point may run, unless --time-limit says otherwise.
constexpr unsigned kDefaultTimeLimit = 20;

// ParseOptions fills this and Run reads it. Nothing here is checked against the host yet: the API
// names and values in `answers` and `hostWords` are plain text until StandIns takes or refuses
// them. When `lines` is empty, Run opens the prompt.
struct Options {
  std::string pluginPath;
  std::string dataDirectory;
  std::vector<std::pair<std::string, std::string>> answers;
  std::vector<std::pair<std::string, std::string>> hostWords;
  std::vector<std::string> lines;  // one-shot commands, in order
  bool help = false;
  bool interactive = false;
  bool strictPermissions = false;
  bool strict = false;  // also what a host takes but is a slip of the plug-in fails
  unsigned timeLimit = kDefaultTimeLimit;
};

// The default time limit and the largest word count are built into the text from their constants,
// so a change to either shows here by itself. The commands' own help follows from ShowHelp.
void ShowUsage() {
  Say("usage: workbench [--plugin DLL] [--data-dir DIR] [--answer API=VALUE]... [-e COMMAND]...");
  Say("                 [--host-words API=WORDS]... [--strict-permissions] [--strict]");
  Say("                 [--time-limit SECONDS]");
  Say("                 [--interactive] [COMMAND [ARGUMENTS]]");
  Say("");
  Say("Loads a plug-in (by default " ZT_PLUGIN_NAME
      ".dll next to the workbench) and plays the host");
  Say("for it. With a COMMAND, or commands given with -e, runs them and exits at the first that");
  Say("fails; without, loads, registers and starts the plug-in and reads commands and messages");
  Say("at a prompt, typed or piped in alike. --interactive: a person types into standard input");
  Say("although it is a pipe (prompts and a banner). --strict-permissions: refuse, as a host");
  Say("does, calls of host APIs the registration record did not request, and calls of the");
  Say("plug-in once _AppEnd has disabled it; they answer empty, and the session fails.");
  Say("--strict: as --strict-permissions, and an exception a handler let out (which the SDK");
  Say("contains and writes to the host's log) or a text handed over that looks like UTF-8");
  Say("fails the session too.");
  Say("--time-limit: seconds a call of the plug-in may take (default " +
      std::to_string(kDefaultTimeLimit) + ", 0 for none; its settings window has none).");
  Say("--host-words: API's host function takes WORDS 32-bit words off the stack (the key");
  Say("included, as the client's report counts them; 1 to " + std::to_string(kMostHostWords) +
      ") instead of its list's (/apis shows");
  Say("each list's count), as a host whose list differs: a plug-in on the SDK sees each call");
  Say("fail, and its client reports the operation once through 输出日志.");
  Say("");
  ShowHelp();
}

// Reads the wide command line and narrows each argument, since the rest of the program works on
// narrow GBK text. The loop starts at 1 to skip the program's name.
std::vector<std::string> Arguments() {
  int count = 0;
  zt::LocalMemory<wchar_t*> wide(CommandLineToArgvW(GetCommandLineW(), &count));
  std::vector<std::string> args;
  for (int i = 1; i < count; ++i) args.push_back(zt::Narrow(wide.Get()[i]));
  return args;
}

// Walks the arguments once, options first, then the command. On false the reason has been written
// and `options` may be half filled. Example: `-e /apis --strict hello world` gives the lines
// "/apis" and "hello world", with both strict flags set.
bool ParseOptions(const std::vector<std::string>& args, Options& options) {
  std::string command;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Once a command has begun, all that follows belongs to it, even what looks like an option:
    // `hello --strict` is the single line "hello --strict". Arguments are joined by one space
    // each, whatever spacing separated them.
    if (!command.empty()) {
      command += " " + arg;
      continue;
    }
    if (arg == "--help" || arg == "-h") {
      options.help = true;
      continue;
    }
    if (arg == "--interactive") {
      options.interactive = true;
      continue;
    }
    if (arg == "--strict-permissions" || arg == "--strict") {
      options.strictPermissions = true;
      // The "or" keeps `strict` set when --strict-permissions comes after --strict.
      options.strict = options.strict || arg == "--strict";
      continue;
    }
    bool takesValue = arg == "--plugin" || arg == "--data-dir" || arg == "--answer" ||
                      arg == "--host-words" || arg == "--time-limit" || arg == "-e";
    if (takesValue) {
      if (i + 1 >= args.size()) {
        Complain(arg + " needs a value");
        return false;
      }
      // The value is taken whatever it looks like, so `-e --help` queues the line "--help". When
      // repeated, --plugin, --data-dir and --time-limit keep the last value, while -e, --answer
      // and --host-words collect them all.
      const std::string& value = args[++i];
      if (arg == "--plugin") options.pluginPath = value;
      if (arg == "--data-dir") options.dataDirectory = value;
      if (arg == "-e") options.lines.push_back(value);
      if (arg == "--time-limit") {
        std::optional<long long> seconds = ParseDecimal(value);
        // The range is checked while the number is still signed: cast to unsigned first, -1 would
        // turn into a huge limit.
        if (!seconds || *seconds < 0 || *seconds > 86400) {
          Complain("--time-limit takes whole seconds from 0 (no limit) to 86400, not " +
                   Quoted(value));
          return false;
        }
        options.timeLimit = static_cast<unsigned>(*seconds);
      }
      if (arg == "--answer") {
        // Splits at the first "=", so a value may hold more of them: "A=b=c" gives "A" and "b=c".
        std::size_t eq = value.find('=');
        if (eq == std::string::npos) {
          Complain("--answer takes API=VALUE, not " + Quoted(value));
          return false;
        }
        options.answers.emplace_back(value.substr(0, eq), value.substr(eq + 1));
      }
      if (arg == "--host-words") {
        std::size_t eq = value.find('=');
        if (eq == std::string::npos) {
          Complain("--host-words takes API=WORDS, not " + Quoted(value));
          return false;
        }
        options.hostWords.emplace_back(value.substr(0, eq), value.substr(eq + 1));
      }
      continue;
    }
    // A lone "-" is no option and starts a command.
    if (arg.size() > 1 && arg[0] == '-') {
      Complain("unknown option " + Quoted(arg) + "; --help shows the usage");
      return false;
    }
    command = arg;
  }
  // The command runs after the -e lines, which can only stand before it.
  if (!command.empty()) options.lines.push_back(command);
  options.pluginPath = options.pluginPath.empty() ? zt::testkit::PluginPath()
                                                  : FromStartDirectory(options.pluginPath);
  return true;
}

// Stops at the first line that fails, leaving the rest unrun. Quit also skips the rest but counts
// as success. Close comes before Run reads the host's counters, so calls refused during closing
// are counted too.
int RunLines(Session& session, StandIns& host, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    Outcome outcome = RunLine(session, host, line, false);
    if (outcome == Outcome::Usage) return kExitUsage;
    if (outcome == Outcome::Failed) return kExitFailed;
    if (outcome == Outcome::Quit) break;
  }
  session.Close();
  return kExitDone;
}

int Run() {
  Options options;
  if (!ParseOptions(Arguments(), options)) return kExitUsage;
  // Help is shown only if the whole command line parsed: `--help --bogus` ends as a usage error.
  if (options.help) {
    ShowUsage();
    return 0;
  }
  std::string key = NewPluginKey();
  if (key.empty()) {
    Complain("the system gave no random bytes for the plug-in key");
    return kExitFailed;
  }
  // The mask is set before the key is handed to anything else, so no later line can show it.
  SetOutputMask(KeyMask(key));
  StandIns host(key, "");
  host.SetStrictPermissions(options.strictPermissions);
  for (const auto& [api, value] : options.answers) {
    std::string why;
    if (!host.SetAnswer(api, value, why)) {
      Complain(why);
      return kExitUsage;
    }
  }
  for (const auto& [api, words] : options.hostWords) {
    std::string why;
    if (!host.SetHostWords(api, words, why)) {
      Complain(why);
      return kExitUsage;
    }
  }
  SetTimeLimit(options.timeLimit);
  // Declared after `host`, which it uses, and so destroyed before it.
  Session session(host, options.pluginPath, options.dataDirectory);
  // `interactive` matters only to the prompt; with lines to run it is ignored.
  int code = options.lines.empty() ? RunPrompt(session, host, options.interactive)
                                   : RunLines(session, host, options.lines);
  // A host's refusal is the plug-in's failure, which a script must see.
  if (code == kExitDone && host.RefusedCalls() > 0) {
    Complain(std::to_string(host.RefusedCalls()) +
             " host API calls were refused: the registration record did not request them");
    code = kExitFailed;
  }
  // Reached with kExitDone only if the check above found nothing, so at most one of the two
  // refusals is reported.
  if (code == kExitDone && host.RefusedDisabledCalls() > 0) {
    Complain(std::to_string(host.RefusedDisabledCalls()) +
             " host API calls were refused: the plug-in made them once _AppEnd had disabled it");
    code = kExitFailed;
  }
  // What a host takes, although the plug-in does not work as meant.
  const std::pair<std::size_t, const char*> slips[] = {
      {host.HandlerExceptions(),
       " exceptions escaped the plug-in's handlers, contained by the SDK and written to the "
       "host's log"},
      {host.Utf8Texts(),
       " texts the plug-in handed over looked like UTF-8, where the host reads GBK"},
  };
  // Slips are reported even when the session has failed already. With 2 exceptions and no UTF-8
  // texts, one line appears: a warning that leaves the code alone, or under --strict an error that
  // turns kExitDone into kExitFailed. Any other code is kept.
  for (const auto& [count, what] : slips) {
    if (count == 0) continue;
    if (!options.strict) {
      Say("warning: " + std::to_string(count) + what + " (--strict fails the session for them)");
      continue;
    }
    Complain(std::to_string(count) + what);
    if (code == kExitDone) code = kExitFailed;
  }
  return code;
}

}  // namespace

// The order matters. The start directory is noted and output captured before Run can load a
// plug-in. The flush waits until Run has returned and its session is destroyed, so last output
// still appears. EndingOfOwnAccord comes last: until then, an end of the process is put down to
// the plug-in.
int main() {
  NoteStartDirectory();
  GuardTheWorkbench();
  CapturePluginOutput();
  int code = Run();
  FlushPluginOutput();
  EndingOfOwnAccord();
  return code;
}
