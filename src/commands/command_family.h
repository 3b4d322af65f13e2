#pragma once
// What every command family shares: the three references a command object holds, the group
// action, the usage-error hook, and the steps of a handler (required options, output selection,
// confirmation, the delete success message, usage lines). A handler reads as its steps:
//
//   base::Error WorkspaceCommands::Get(cli::Context& context) const {
//     if (!HasOptions(context, {"id"})) return ShowUsage(context);
//     return Show(context, api->ListWorkspace(context.String("id")), "failed_getting_workspace",
//                 utils::PrintWorkspaceTable);
//   }
//
// A family is a struct deriving from `CommandFamily`, made as a plain value from the three
// references (any of them absent while the tree is only described for the host), whose
// `GetMetadata()` builds its record with handlers and hooks bound to a copy of itself:
//
//   struct WorkspaceCommands : CommandFamily {
//     cli::Command GetMetadata() const;
//     base::Error Get(cli::Context& context) const;
//   };
//   cli::Command record = NewGroup(*this, TopLevelCommandNamed("workspace"));
//   record.Subcommands.push_back(NewLeaf(*this, "get", UsageLine({...}),
//       i18n::T("env_get_command_description"), &WorkspaceCommands::Get,
//       {utils::WorkspaceIDFlagForGet, utils::JSONFlag, utils::OutputFormatFlag}));
//
// Building records calls no operation of the references.
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/errors/error.h"
#include "base/errors/result.h"
#include "base/process/process_tuning.h"
#include "cli/app.h"
#include "commands/top_level.h"
#include "utils/json_printer.h"
#include "utils/readers.h"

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
  runtime::plugin::PluginContext* pluginContext = nullptr;  // kept; no handler reads it
  orbitra::API* api = nullptr;

  // The action of a group given no subcommand, or a word that names none: the usage error with
  // the group's subcommand list (exit code 0).
  base::Error Run(cli::Context& context) const;

  // The incorrect-usage line, then help: for a subcommand (or a handler's own usage error) the
  // help of the context's command, or the group's subcommand list at a group's level; for an
  // option of a leaf that could not be parsed, help for the first word left after it (the
  // level's command list when none is left, the command-not-found message for an unknown word).
  // The error argument is not used.
  base::Error OnUsageError(cli::Context& context, const base::Error& err, bool isSubcommand) const;

  // A handler's own usage error: the outcome of `OnUsageError` above for a subcommand, which is
  // a success when the help has been shown.
  base::Error ShowUsage(cli::Context& context) const {
    return OnUsageError(context, base::Error(), true);
  }

  // Whether every option is given; a handler shows its usage when one is missing:
  //
  //   if (!HasOptions(context, {"id", "file"})) return ShowUsage(context);
  template <class Names = std::initializer_list<std::string_view>>
  bool HasOptions(cli::Context& context, const Names& names) const {
    for (std::string_view name : names) {
      if (!context.IsSet(name)) return false;
    }
    return true;
  }

  // Says the translated failure text of `failed_key` and hands `err` back.
  base::Error Fail(std::string_view failed_key, base::Error err) const;

  // The input file at `path`, whole. One that cannot be read says "Could not read the file" and
  // gives its error.
  base::Result<std::string> ReadInputFile(const std::string& path) const;
  // `text` decoded as JSON into `request`. A failure says the could-not-read-JSON text and returns
  // the decoder's error.
  template <class T>
  base::Error DecodeInput(std::string_view text, T& request) const {
    if (base::Error err = utils::UnmarshalReader(text, request)) return FailDecoding(err);
    return {};
  }

  // The whole request read from the JSON file at `path`: both steps above.
  template <class T>
  base::Error ReadRequestFile(const std::string& path, T& request) const {
    base::Result<std::string> file = ReadInputFile(path);
    if (!file.ok()) return file.error();
    return DecodeInput(*file, request);
  }

  // `--json` given, or `--output` exactly "json".
  bool JSONRequested(cli::Context& context) const;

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

  // The output step for a value in hand: its JSON form, or `print_table(value, ui)` (returning
  // nothing or an error) and "OK", by the output selection.
  template <class T, class Printer>
  base::Error Show(cli::Context& context, const T& value, Printer&& print_table) const {
    return PrintOutput(
        context, [&] { return utils::PrintPrettyJSON(value, *ui); },
        [&] { return CallPrinter(print_table, value); });
  }
  // The output step for a service result: a failed one says the text of `failed_key` and returns
  // its error; a good one is shown as above.
  //
  //   return Show(context, api->ListWorkspace(id), "failed_getting_workspace",
  //               utils::PrintWorkspaceTable);
  template <class T, class Printer>
  base::Error Show(cli::Context& context, const base::Result<T>& result,
                   std::string_view failed_key, Printer&& print_table) const {
    if (!result.ok()) return Fail(failed_key, result.error());
    return Show(context, *result, print_table);
  }
  // The same for a result handed over, the reply of the command's request: once shown it is not
  // destroyed but kept until the process ends (base::KeepUntilExit). A command shows one reply
  // and ends, and destroying a large one (a workspace of thousands of variables, resources and
  // outputs) costs more than the rest of the command's end.
  template <class T, class Printer>
  base::Error Show(cli::Context& context, base::Result<T>&& result, std::string_view failed_key,
                   Printer&& print_table) const {
    auto shown = std::make_unique<base::Result<T>>(std::move(result));
    base::Error err = Show(context, std::as_const(*shown), failed_key, print_table);
    base::KeepUntilExit(std::move(shown));
    return err;
  }

  // The confirmation of destructive commands: true to go on. `--force` (its value) skips the
  // question; "no" or an empty answer warns "ABORT" and gives false; an unreadable answer gives
  // the prompt's error. `question` is already translated and filled.
  base::Result<bool> Confirm(cli::Context& context, const std::string& question) const;

  // After a successful delete: the translated message in the prompt colour, then "OK".
  void SayDeleted(std::string_view message_key) const;

  // The texts of a delete: the question (one "%s", filled with the id in the prompt colour), the
  // failure and the success message.
  struct DeleteTexts {
    std::string_view confirm_key;
    std::string_view failed_key;
    std::string_view deleted_key;
  };
  // The delete step: the confirmation (above), then `remove(id)`; a failure says its text and
  // returns the error, a success says the deleted message and "OK". A "no" sends nothing.
  //
  //   return ConfirmAndDelete(context, id, {"confirm_delete_workspace",
  //                           "failed_deleting_workspace", "workspace_deleted"},
  //                           [this](const std::string& id) { return api->DeleteWorkspace(id); });
  base::Error ConfirmAndDelete(cli::Context& context, const std::string& id,
                               const DeleteTexts& texts,
                               const std::function<base::Error(const std::string&)>& remove) const;
  // The delete of the record `--id` names: the usage error without the option, else the delete
  // step above.
  base::Error DeleteRecord(cli::Context& context, const DeleteTexts& texts,
                           const std::function<base::Error(const std::string&)>& remove) const {
    if (!HasOptions(context, {"id"})) return ShowUsage(context);
    return ConfirmAndDelete(context, context.String("id"), texts, remove);
  }

 private:
  base::Error FailDecoding(base::Error err) const;

  template <class Printer, class T>
  base::Error CallPrinter(Printer& print_table, const T& value) const {
    if constexpr (std::is_void_v<
                      std::invoke_result_t<Printer&, const T&, runtime::terminal::UI&>>) {
      print_table(value, *ui);
      return {};
    } else {
      return print_table(value, *ui);
    }
  }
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
// The top-level record of the table's `command`: name, alias, usage line, translated description
// and options, the plug-in's namespace as its category; no handler, hook or subcommand yet.
cli::Command NewTopLevelCommand(const TopLevelCommand& command);

// A handler of `family`, bound to a copy of it: a member function of the family, or any callable
// taking the family and the context.
template <class Family, class Handler>
cli::ActionFunc Bind(const Family& family, Handler handler) {
  return [family, handler](cli::Context& context) -> base::Error {
    return std::invoke(handler, family, context);
  };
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

// `record` made a group of `family`: its group action and usage-error hook bound to a copy of it.
template <class Family>
cli::Command AsGroup(const Family& family, cli::Command record) {
  record.Action = BindRun(family);
  record.OnUsageError = BindUsageError(family);
  return record;
}
// A group record of `family`, as above.
template <class Family>
cli::Command NewGroup(const Family& family, std::string name, std::string usage,
                      std::string description) {
  return AsGroup(family, NewCommand(std::move(name), std::move(usage), std::move(description)));
}
// The table's top-level group `command` of `family`, as above.
template <class Family>
cli::Command NewGroup(const Family& family, const TopLevelCommand& command) {
  return AsGroup(family, NewTopLevelCommand(command));
}

// `record` made a command of `family`: its handler (`nullptr` until the family has one; else as
// for `Bind`) and usage-error hook bound to a copy of it.
template <class Family, class Handler>
cli::Command AsLeaf(const Family& family, cli::Command record, Handler handler) {
  if constexpr (!std::is_null_pointer_v<Handler>) record.Action = Bind(family, std::move(handler));
  record.OnUsageError = BindUsageError(family);
  return record;
}
// A command record of `family`, as above, with its options in help order.
template <class Family, class Handler>
cli::Command NewLeaf(const Family& family, std::string name, std::string usage,
                     std::string description, Handler handler, std::vector<cli::Flag> flags = {}) {
  cli::Command record = NewCommand(std::move(name), std::move(usage), std::move(description));
  record.Flags = std::move(flags);
  return AsLeaf(family, std::move(record), std::move(handler));
}
// The table's top-level command `command` of `family` with `handler`, as above.
template <class Family, class Handler>
cli::Command NewLeaf(const Family& family, const TopLevelCommand& command, Handler handler) {
  return AsLeaf(family, NewTopLevelCommand(command), std::move(handler));
}

}  // namespace commands
