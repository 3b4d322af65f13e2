#pragma once
// What every command family shares: the three references a command object holds, the group
// action, the usage-error hook, and the steps of a handler (required options, output selection,
// confirmation, the delete success message, usage lines).
//
// A family is a struct deriving from `CommandFamily`, made as a plain value from the three
// references (any of them absent while the tree is only described for the host), whose
// `GetMetadata()` builds its record with handlers and hooks bound to a copy of itself:
//
//   struct WorkspaceCommands : CommandFamily {
//     cli::Command GetMetadata() const;
//     base::Error Get(cli::Context& context) const;
//   };
//   cli::Command record = TopLevel(NewGroup(*this, "workspace", UsageLine({" workspace"}),
//                                           i18n::T("workspace_command_description")));
//   record.Subcommands.push_back(NewLeaf(*this, "get", UsageLine({...}),
//       i18n::T("env_get_command_description"), &WorkspaceCommands::Get,
//       {utils::WorkspaceIDFlagForGet, utils::JSONFlag, utils::OutputFormatFlag}));
//
// Building records calls no operation of the references.
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/error.h"
#include "base/result.h"
#include "cli/app.h"

// The three references, declared here for every family and the application.
namespace runtime::terminal {
class UI;
}
namespace runtime::plugin {
class PluginContext;
}
namespace orbitra {
class API;
}

namespace commands {

struct CommandFamily {
  runtime::terminal::UI* ui = nullptr;
  runtime::plugin::PluginContext* sk = nullptr;  // kept; no handler reads it
  orbitra::API* orb = nullptr;

  // The action of a group given no subcommand, or a word that names none: the usage error with
  // the group's subcommand list (exit code 0).
  base::Error Run(cli::Context& context) const;

  // The incorrect-usage line, then help: for a subcommand (or a handler's own usage error) the
  // help of the context's command, or the group's subcommand list at a group's level; for an
  // option of a leaf that could not be parsed, help for the first word left after it (the
  // level's command list when none is left, the command-not-found message for an unknown word).
  // The error argument is not used.
  base::Error OnUsageError(cli::Context& context, const base::Error& err, bool isSubcommand) const;

  // The given-test for each option in order. At the first one not given: the usage error (the
  // pattern's `OnUsageError` above); its outcome is stored in `*outcome` and false is returned.
  bool RequireOptions(cli::Context& context, std::initializer_list<std::string_view> names,
                      base::Error* outcome) const;

  enum class OutputForm { kJSON, kTable };
  // `--json` given, or `--output` exactly "json": JSON. Any other `--output` value prints the
  // requested-format warning and then selects the table.
  OutputForm SelectOutput(cli::Context& context) const;

  // The output step of a handler: JSON through `print_json` (a failure to encode only warns), or
  // the table through `print_table` and "OK". A table printer's error is returned, without "OK".
  base::Error PrintOutput(cli::Context& context, const std::function<base::Error()>& print_json,
                          const std::function<base::Error()>& print_table) const;
  // The warning for a result that cannot be encoded as JSON.
  void WarnUnreadableResponse() const;

  // The confirmation of destructive commands: true to go on. `--force` (its value) skips the
  // question; "no" or an empty answer warns "ABORT" and gives false; an unreadable answer gives
  // the prompt's error. `question` is already translated and filled.
  base::Result<bool> Confirm(cli::Context& context, const std::string& question) const;

  // After a successful delete: the translated message in the prompt colour, then "OK".
  void SayDeleted(std::string_view message_key) const;
};

// "tc " and the plug-in name, then the pieces joined with nothing between them; each piece
// carries its own blanks (" workspace ", "get ", "--id WORKSPACE_ID ").
std::string UsageLine(std::initializer_list<std::string_view> pieces);
// The automation families' form: "tc ", the plug-in name and the pieces joined by single blanks,
// which puts two blanks after "tc".
std::string AutomationUsageLine(std::initializer_list<std::string_view> pieces);

// A record with the fields every family sets.
cli::Command NewCommand(std::string name, std::string usage, std::string description);
// The record made a top-level one: the plug-in's namespace as its category.
cli::Command TopLevel(cli::Command record);

// A handler of `family`, bound to a copy of it.
template <class Family>
cli::ActionFunc Bind(const Family& family, base::Error (Family::*handler)(cli::Context&) const) {
  return [family, handler](cli::Context& context) { return (family.*handler)(context); };
}
// The family's usage-error hook (its own, where it has one), bound to a copy of it.
template <class Family>
cli::OnUsageErrorFunc BindUsageError(const Family& family) {
  return [family](cli::Context& context, const base::Error& err, bool isSubcommand) {
    return family.OnUsageError(context, err, isSubcommand);
  };
}
// The family's group action, bound to a copy of it.
template <class Family>
cli::ActionFunc BindRun(const Family& family) {
  return [family](cli::Context& context) { return family.Run(context); };
}

// A group record of `family`: its group action and usage-error hook bound to a copy of it.
template <class Family>
cli::Command NewGroup(const Family& family, std::string name, std::string usage,
                      std::string description) {
  cli::Command record = NewCommand(std::move(name), std::move(usage), std::move(description));
  record.Action = BindRun(family);
  record.OnUsageError = BindUsageError(family);
  return record;
}
// A command record of `family` with its handler (none until the family has one) and usage-error
// hook bound to a copy of it and its options in help order.
template <class Family>
cli::Command NewLeaf(const Family& family, std::string name, std::string usage,
                     std::string description,
                     std::type_identity_t<base::Error (Family::*)(cli::Context&) const> handler,
                     std::vector<cli::Flag> flags = {}) {
  cli::Command record = NewCommand(std::move(name), std::move(usage), std::move(description));
  if (handler != nullptr) record.Action = Bind(family, handler);
  record.OnUsageError = BindUsageError(family);
  record.Flags = std::move(flags);
  return record;
}

}  // namespace commands
