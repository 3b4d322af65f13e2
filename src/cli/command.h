#pragma once
// Command records of the command-line framework. A record with subcommands is a group: its
// action runs when it is given no subcommand or a word that names none of them.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/errors/error.h"
#include "cli/flag.h"

namespace cli {

class Context;

// A command's handler; success is the empty error.
using ActionFunc = std::function<base::Error(Context&)>;
// Called with the parse failure when an option of the command cannot be read (isSubcommand is
// true for a group), and by handlers for their own usage errors.
using OnUsageErrorFunc =
    std::function<base::Error(Context&, const base::Error& err, bool isSubcommand)>;

struct Command {
  std::string Name;
  std::vector<std::string> Aliases;
  // Read by the help templates; nothing in the plug-in sets it, so help shows no aliases even
  // for records that have them.
  std::string ShortName;
  std::string Usage;        // the usage line
  std::string Description;  // translated
  std::string Category;
  ActionFunc Action;
  OnUsageErrorFunc OnUsageError;
  std::vector<Command> Subcommands;
  std::vector<Flag> Flags;
  bool Hidden = false;

  // Whether `name` is the command's name or one of its aliases.
  bool HasName(std::string_view name) const;
  bool IsGroup() const { return !Subcommands.empty(); }
};

// The command of `commands` that `name` names (by name or alias), or nullptr.
const Command* FindCommand(const std::vector<Command>& commands, std::string_view name);

}  // namespace cli
