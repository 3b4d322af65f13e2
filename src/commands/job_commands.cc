/*
 * Carries out the `job` subcommands: it declares them, turns options or a request file into
 * service calls and shows what comes back. Running and listing build a request object of their
 * own; reading, deleting and relaunching need just a job id, which shared helpers obtain and pass
 * to a callback. Values are settled first and the service is called last, so a missing value or a
 * failed file read ends a command before anything is sent. Logs uses no table printer and writes
 * its text straight to the UI's writer.
 */
#include "commands/job_commands.h"

#include <string>
#include <utility>
#include <vector>

#include "i18n/i18n.h"
#include "orbitra/api.h"
#include "orbitra/payloads_job.h"
#include "runtime/terminal/ui.h"
#include "utils/flags.h"
#include "utils/job_printer.h"

namespace commands {
namespace {

// What a job runs on when the user names nothing: the only kind of resource there is.
constexpr char kDefaultResource[] = "action";

}  // namespace

cli::Command OrbitraJobCommands::GetMetadata() const {
  using namespace utils;
  // The descriptions are keys for `i18n::T`, not sentences, so a new subcommand needs a text under
  // its key as well as a handler and an option list.
  cli::Command record = NewGroup(*this, TopLevelCommandNamed("job"));
  record.Subcommands = {
      NewLeaf(*this, "run",
              AutomationUsageLine(
                  {"job", "run", "--command-object COMMAND_OBJECT_TYPE",
                   "--command-object-id COMMAND_OBJECT_ID", "--command-name COMMAND_NAME",
                   "[--playbook-name PLAYBOOK_NAME]", "[--command-options COMMAND_OPTIONS]",
                   "[--input INPUT_VARIABLES_LIST]", "[--input-file INPUT_VARIABLES_FILE_PATH]",
                   "[--env ENV_VARIABLES_LIST]", "[--env-file ENV_VARIABLES_FILE_PATH]",
                   "[--output OUTPUT]", "[--file FILE_NAME]", "[--no-prompt]", "[--json]"}),
              i18n::T("env_job_create_command_description"), &OrbitraJobCommands::Create,
              {CommandObjectFlag, CommandObjectIDFlag, CommandNameFlag, PlaybookNameFlag,
               CommandOptionsFlag, InputsFlag, InputFileFlag, EnvVarFlag, EnvVarFileFlag,
               OutputFormatFlag, FileFlagForCreateJob, NoPromptFlag, JSONFlag}),
      NewLeaf(*this, "get",
              AutomationUsageLine({"job", "get", "--id JOB_ID", "[--profile PROFILE]",
                                   "[--output OUTPUT]", "[--json]", "[--no-prompt]"}),
              i18n::T("env_get_job_command_description"), &OrbitraJobCommands::Get,
              {JobIDFlagGet, ProfileFlag, OutputFormatFlag, JSONFlag, NoPromptFlag}),
      NewLeaf(
          *this, "list",
          AutomationUsageLine({"job", "list", "--resource-type RESOURCE_TYPE", "--id RESOURCE_ID",
                               "[--limit LIMIT]", "[--offset OFFSET]", "[--profile PROFILE]",
                               "[--output OUTPUT]", "[--all]", "[--json]", "[--no-prompt]"}),
          i18n::T("env_list_job_command_description"), &OrbitraJobCommands::List,
          {JobResourceTypeFlag, JobResourceIDFlag, JobLimitFlag, JobOffsetFlag, ProfileFlag,
           OutputFormatFlag, AllFlag, JSONFlag, NoPromptFlag}),
      NewLeaf(*this, "delete",
              AutomationUsageLine({"job", "delete", "--id JOB_ID", "[--force]", "[--no-prompt]"}),
              i18n::T("env_delete_job_command_description"), &OrbitraJobCommands::Delete,
              {JobIDFlagForDelete, ForceFlagForDelete, NoPromptFlag}),
      NewLeaf(*this, "update",
              AutomationUsageLine({"job", "update", "--id JOB_ID", "[--output OUTPUT]", "[--json]",
                                   "[--no-prompt]"}),
              i18n::T("env_update_job_command_description"), &OrbitraJobCommands::Update,
              {JobIDFlagPatch, OutputFormatFlag, JSONFlag, NoPromptFlag}),
      // The logs share the relaunch's id option, usage text included.
      NewLeaf(*this, "logs",
              AutomationUsageLine({"job", "logs", "--id JOB_ID", "[--log-prefix]", "[--log-header]",
                                   "[--no-prompt]"}),
              i18n::T("env_job_logs_command_description"), &OrbitraJobCommands::Logs,
              {JobIDFlagPatch, LogPrefixFlag, LogHeaderFlag, NoPromptFlag}),
  };
  return record;
}

// Builds the job in one of two ways and then submits it through the same call. Each failing step
// returns at once, so a job that is only partly filled is not sent.
base::Error OrbitraJobCommands::Create(cli::Context& context) const {
  orbitra::Job job;
  if (context.IsSet("file")) {
    // The file is the whole job: no prompt and no other option.
    if (base::Error err = ReadRequestFile(context.String("file"), job)) return err;
  } else {
    // The resource falls back to an action; the other two are required.
    base::Result<std::string> object = ValueOr(context, "command-object", kDefaultResource);
    // Even a value with a default comes back as a Result that can hold an error, so it is checked
    // before it is moved into the job below.
    if (!object.ok()) return object.error();
    base::Result<std::vector<std::string>> required = RequiredValues(
        context, {"command-object-id", "command-name"}, "required_flags_for_create_job_not_passed");
    if (!required.ok()) return required.error();
    job.CommandObject = std::move(*object);
    // The values are read by position, in the order the names were listed above; change the two
    // together. With `--command-object-id a1 --command-name plan`, index 0 is "a1" and index 1 is
    // "plan".
    job.CommandObjectId = (*required)[0];
    job.CommandName = (*required)[1];

    if (context.IsSet("command-options"))
      job.CommandOptions = context.StringSlice("command-options");
    // The playbook's name travels in the general CommandParameter field. When the option is absent
    // the field keeps its initial value.
    if (context.IsSet("playbook-name")) job.CommandParameter = context.String("playbook-name");
    // Both calls fill the job in place, each from a list option and a file option. An error in the
    // inputs returns before the environment options are looked at.
    if (base::Error err = ReadVariables(context, "input", "input-file", job.Inputs)) return err;
    if (base::Error err = ReadVariables(context, "env", "env-file", job.Settings)) return err;
  }
  // The job is submitted while Show's arguments are evaluated; Show then gets the outcome together
  // with the failure text and the table printer.
  return Show(context, api->CreateOrbitraJob(job), "failed_creating_job",
              utils::PrintOrbitraJobTable);
}

base::Error OrbitraJobCommands::Get(cli::Context& context) const {
  // Two pairs of fetch and printer are handed over, the detailed one first and the summary one
  // second. Each printer belongs to the fetch just before it, so change or move them as pairs.
  return ShowProfile(
      context, "required_flags_for_get_job_not_passed", "failed_getting_job",
      [this](const std::string& id) { return api->GetOrbitraJobDetailed(id); },
      utils::PrintOrbitraJobTable,
      [this](const std::string& id) { return api->GetOrbitraJobSummary(id); },
      utils::PrintOrbitraJobSummaryTable);
}

// Here `id` names the resource whose jobs are listed, not a job as in the other subcommands. The
// resource type falls back to "action", while a missing id has no default.
base::Error OrbitraJobCommands::List(cli::Context& context) const {
  // Both values are settled before the page is looked at.
  base::Result<std::string> type = ValueOr(context, "resource-type", kDefaultResource);
  if (!type.ok()) return type.error();
  base::Result<std::string> resource =
      RequiredValue(context, "id", "required_flags_for_get_all_jobs_not_passed");
  if (!resource.ok()) return resource.error();
  orbitra::ListJobReqPayload request;
  request.ResourceType = std::move(*type);
  request.ResourceID = std::move(*resource);
  // Profile has to be set before the ShowListPage call, because the choice of printer there reads
  // it.
  request.Profile = context.String("profile");
  // Present is on, whatever its value.
  request.IsAll = context.IsSet("all");
  // The callback completes `request` by reference once the page is known, so `request` must
  // outlive this call. The printer is picked before the callback runs: a profile of exactly "ids"
  // gives the table of ids, and any other value, the empty one included, gives the job table.
  return ShowListPage(
      context,
      [&](const ListPage& page) {
        request.Limit = page.limit;
        request.Offset = page.offset;
        return api->ListOrbitraJobs(request);
      },
      "failed_getting_all_jobs",
      request.Profile == "ids" ? utils::PrintJobIDListTable : utils::PrintJobListTable);
}

base::Error OrbitraJobCommands::Delete(cli::Context& context) const {
  // The texts are the question, the failure message and the success message, in that order, as for
  // inventories.
  return DeleteByID(context, "required_flags_for_delete_job_not_passed",
                    {"confirm_delete_job", "failed_deleting_job", "job_deleted"},
                    [this](const std::string& id) { return api->DeleteOrbitraJob(id); });
}

base::Error OrbitraJobCommands::Update(cli::Context& context) const {
  // Only the id is sent, since a relaunch takes no changed values from the command line. The
  // answer is shown with the same table as a newly submitted job.
  return ShowRecord(
      context, "required_flags_for_update_job_not_passed",
      [this](const std::string& id) { return api->UpdateOrbitraJob(id); }, "failed_updating_job",
      utils::PrintOrbitraJobTable);
}

base::Error OrbitraJobCommands::Logs(cli::Context& context) const {
  base::Result<std::string> id =
      RequiredValue(context, "id", "required_flags_for_get_job_logs_not_passed");
  // Without this return `*id` below would be read from a failed Result.
  if (!id.ok()) return id.error();
  // Each switch is on when its option is present, whatever its value.
  base::Result<std::string> log =
      api->GetOrbitraJobLogs(*id, context.IsSet("log-prefix"), context.IsSet("log-header"));
  // A failure returns before anything is written, so neither log text nor the closing OK appears.
  if (!log.ok()) return Fail("failed_getting_job_logs", log.error());
  // The text as the service sent it, on the stream the messages go to, so the order holds.
  runtime::terminal::WriteAll(ui->Writer(), *log + "\n");
  // The newline added to the log keeps this message on a line of its own even when the log does
  // not end with one; an empty log leaves one blank line.
  ui->Ok();
  return {};
}

}  // namespace commands
