/*
 * Turns a command name into a leaf command and carries it out. GetMetadata looks "actionType" up
 * in a table built once, whose entries pair a top-level command with a handler. Four of the
 * handlers wrap a function that makes one service call and go through RunAction, which checks
 * options, reads variable files, asks if the run is destructive and only then calls the service.
 * The "output" entry goes straight to OutputValues.
 */
#include "commands/plan_apply_commands.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "base/memory/no_destructor.h"
#include "i18n/i18n.h"
#include "orbitra/api.h"
#include "runtime/terminal/ui.h"
#include "utils/flags.h"
#include "utils/json_printer.h"
#include "utils/text.h"
#include "utils/tfvars.h"
#include "utils/workspace_printer.h"

namespace commands {
namespace {

using Handler = std::function<base::Error(const ActionCommand&, cli::Context&)>;

using Run = ActionCommand::Run;

// A run's handler: `destructive` runs take targets and ask before they start.
Handler RunHandler(Run run, bool destructive) {
  // Run is a plain function pointer, so the lambdas given for it must capture nothing. Pointer and
  // flag are copied into the closure, which therefore outlives this call.
  return [run, destructive](const ActionCommand& command, cli::Context& context) {
    return command.RunAction(context, run, destructive);
  };
}

// The command is held by reference, so what it refers to must live as long as the table.
struct RunRecord {
  const TopLevelCommand& command;  // name, usage line, description and options
  Handler handler;
};

// The five records, made on first use; `actionType` picks one.
const std::vector<RunRecord>& RunRecords() {
  using Strings = const std::vector<std::string>&;
  // Unnamed lambda parameters show what a run ignores: "plan" drops the targets, "refresh" drops
  // both lists, and "destroy" drops the variables although RunAction has read them.
  static const base::NoDestructor<std::vector<RunRecord>> records(std::vector<RunRecord>{
      {TopLevelCommandNamed("plan"),
       RunHandler([](orbitra::API& api, const std::string& id, Strings,
                     Strings variables) { return api.Plan(id, variables); },
                  false)},
      {TopLevelCommandNamed("apply"),
       RunHandler([](orbitra::API& api, const std::string& id, Strings targets,
                     Strings variables) { return api.Apply(id, targets, variables); },
                  true)},
      {TopLevelCommandNamed("refresh"), RunHandler([](orbitra::API& api, const std::string& id,
                                                      Strings, Strings) { return api.Refresh(id); },
                                                   false)},
      {TopLevelCommandNamed("destroy"),
       RunHandler([](orbitra::API& api, const std::string& id, Strings targets,
                     Strings) { return api.Destroy(id, targets); },
                  true)},
      {TopLevelCommandNamed("output"), &ActionCommand::OutputValues},
  });
  return *records;
}

}  // namespace

cli::Command ActionCommand::GetMetadata() const {
  for (const RunRecord& run : RunRecords()) {
    if (actionType == run.command.name) return NewLeaf(*this, run.command, run.handler);
  }
  return {};
}

base::Error ActionCommand::RunAction(cli::Context& context, Run run, bool destructive) const {
  if (!HasOptions(context, {"id"})) return ShowUsage(context);

  // The targets are the option's values as given, each one whole. An empty one (or one of blanks
  // only) would leave the service nothing to limit the run to, so it is refused before anything
  // is read or asked.
  std::vector<std::string> targets;
  // For a run that is not destructive the list stays empty, so the check below passes without a
  // look at any "target" option.
  if (destructive && context.IsSet("target")) targets = context.StringSlice("target");
  for (const std::string& target : targets) {
    if (utils::TrimSpace(target).empty()) return ShowUsage(context);
  }

  // Variable files are read before the question, so a file error ends the command without asking.
  base::Result<std::vector<std::string>> variables = utils::GetVarFiles(context, *ui);
  if (!variables.ok()) return variables.error();

  if (destructive) {
    base::Result<bool> confirmed = Confirm(context, i18n::T("confirm_action_execution"));
    if (!confirmed.ok()) return confirmed.error();
    // A declined question is not a failure: the command returns no error, and the service is not
    // called.
    if (!*confirmed) return {};
  }

  // The service call is an argument, so it is made before Show starts; Show receives its result,
  // good or failed.
  return Show(context, run(*api, context.String("id"), targets, *variables),
              "failed_executing_action", utils::PrintActionResultTable);
}

base::Error ActionCommand::OutputValues(cli::Context& context) const {
  if (!HasOptions(context, {"id"})) return ShowUsage(context);
  base::Result<std::vector<orbitra::OutputValues>> values = api->OutputValues(context.String("id"));
  if (!values.ok()) return Fail("failed_getting_workspace", values.error());
  // "json" is tested first, so it wins when "output" is set too. A warning about the response does
  // not turn into an error.
  if (context.IsSet("json")) {
    if (utils::PrintPrettyJSON(*values, *ui)) WarnUnreadableResponse();
    return {};
  }
  if (context.IsSet("output") && context.String("output") == "json") {
    if (utils::PrintPrettyJSON(*values, *ui)) ui->Warn(i18n::T("env_output_only_json"));
    return {};
  }
  // Without a request for JSON no values are printed. An "output" of "table" gives the warning and
  // then OK; no "output" at all gives the warning alone.
  ui->Warn(i18n::T("env_output_only_json"));
  if (context.IsSet("output")) ui->Ok();
  return {};
}

}  // namespace commands
