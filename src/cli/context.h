#pragma once
// The run context a handler receives: the parsed options of its command, the positional
// arguments, and the level of the command tree it runs at (the application or a group).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/errors/error.h"
#include "cli/command.h"
#include "cli/flag.h"
#include "cli/parse.h"

namespace cli {

struct App;

// A level of the command tree: the application's command list or one group's subcommands.
struct Level {
  const Command* group = nullptr;  // nullptr at the application level
  std::string full_name;           // "voreradadozo orbitra", "voreradadozo orbitra workspace"
  const std::vector<Command>* commands = nullptr;
};

class Context {
 public:
  Context(App& app, Level level, const Command* command, std::vector<Flag> flags,
          ParsedFlags parsed);

  // Whether the option (by any of its names) was given on the command line; an empty value
  // counts as given.
  bool IsSet(std::string_view name) const;
  // The option's text: the last value of a scalar option; a repeatable option's printed form
  // "[a b]"; the empty text when not given.
  std::string String(std::string_view name) const;
  // An integer option's last value, else its default.
  std::int64_t Int(std::string_view name) const;
  // A switch's value; false when not given.
  bool Bool(std::string_view name) const;
  // Every value of a repeatable option, in command-line order; empty when not given.
  std::vector<std::string> StringSlice(std::string_view name) const;

  // The positional arguments; after an option that could not be parsed, the words after it.
  const std::vector<std::string>& Args() const { return parsed_.rest; }
  // The command that runs; nullptr at a group's or the application's own level.
  const Command* command() const { return command_; }
  App& app() const { return *app_; }
  const Level& level() const { return level_; }

  // Shows help at this context's level: for the empty name the level's command list through the
  // subcommand help (the application's commands at the top level); for a command of the level
  // its help;
  // for any other name the application's command-not-found hook.
  base::Error ShowCommandHelp(std::string_view name);
  base::Error ShowAppHelp();

 private:
  const FlagState* Find(std::string_view name, const Flag** flag) const;

  App* app_;
  Level level_;
  const Command* command_;
  std::vector<Flag> flags_;
  ParsedFlags parsed_;
};

}  // namespace cli
