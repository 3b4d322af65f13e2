#pragma once
// The command-line application: a name, a version, a tree of commands, and the writers and
// hooks through which it reports. `Run` dispatches one command line.
//
// What a run does:
// - no command word: the application help; `--help`/`-h` or the hidden `help` command show help
//   at every level; `--version`/`-v` prints "<name> version <version>";
// - a word that names no command: the command-not-found hook, and the run succeeds;
// - an option that cannot be parsed: the usage-error hook of the record at hand; without one,
//   "Incorrect Usage. <reason>", an empty line and the level's help on `Writer`, and the reason
//   comes back from `Run`;
// - an error returned by a handler (or a hook): its text and a line feed on `Stderr` (nothing for
//   an empty text), then `Exit` with 1 or the error's own `ExitError` code;
// - an exception raised inside a handler passes through unchanged.
#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include "base/errors/error.h"
#include "cli/command.h"
#include "cli/context.h"
#include "cli/exit_error.h"
#include "cli/flag.h"

namespace cli {

using CommandNotFoundFunc = std::function<void(Context&, const std::string& name)>;
using ExitFunc = std::function<void(int code)>;

struct App {
  App();

  std::string Name;
  std::string Usage;
  std::string Version;
  std::map<std::string, std::string> Metadata;
  std::vector<Command> Commands;
  std::ostream* Writer;     // help, the version line and the framework's usage messages
  std::ostream* ErrWriter;  // kept on the record; the framework writes its own texts to Writer
  std::ostream* Stderr;     // the process's standard error: the text of a command's error
  CommandNotFoundFunc CommandNotFound;
  OnUsageErrorFunc OnUsageError;  // for options ahead of the command name
  ExitFunc Exit;                  // base::Exit unless a test replaces it

  // Runs one command line; `args[0]` is the program's name. Returns only errors of the
  // application itself (an option ahead of the command name that cannot be parsed), or, when
  // `Exit` returns, the error that ended the command.
  base::Error Run(const std::vector<std::string>& args);
};

}  // namespace cli
