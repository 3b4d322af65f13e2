/*
 * Builds the record tree of the `workspace` group and runs its listing, creation, change, upload,
 * deletion and activity commands. GetMetadata ties subcommands to member handlers. A typical
 * handler checks its required options, reads and decodes an input file if it takes one, calls the
 * service through `api`, and gives the result to Show with a failure key and a table printer. List
 * is the exception: without a limit it collects pages through a page stream before printing.
 * Handlers keep no state of their own between runs; they share the family's `api` and `ui`.
 */
#include "commands/workspace_commands.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "cli/exit_error.h"
#include "i18n/i18n.h"
#include "orbitra/api.h"
#include "orbitra/workspace_page_source.h"
#include "runtime/terminal/ui.h"
#include "utils/flags.h"
#include "utils/readers.h"
#include "utils/workspace_page_stream.h"
#include "utils/workspace_printer.h"

namespace commands {

cli::Command WorkspaceCommands::GetMetadata() const {
  using namespace utils;
  cli::Command record = NewGroup(*this, TopLevelCommandNamed("workspace"));
  // The order here is the order of the group's subcommands, and the order within a flag list is
  // that subcommand's option order; the tests pin both. UsageLine puts nothing between its pieces,
  // so a blank appears only where a piece carries one: "[--output OUTPUT]" and "[--json]" come out
  // as "[--output OUTPUT][--json]". The six records at the end are built by members defined apart
  // from these handlers.
  record.Subcommands = {
      NewLeaf(*this, "new",
              UsageLine({" workspace ", "new ", "--file FILE_NAME ", "--state STATE_FILE_PATH ",
                         "[--github-token GITHUB_TOKEN]", "[--output OUTPUT]", "[--json]"}),
              i18n::T("env_create_command_description"), &WorkspaceCommands::Create,
              {FileFlagForCreate, StateFlagForCreate, GitTokenFlag, JSONFlag, OutputFormatFlag}),
      NewLeaf(
          *this, "update",
          UsageLine({" workspace ", "update ", "--id WORKSPACE_ID ", "--file FILE_NAME ",
                     "[--github-token GITHUB_TOKEN]", "[--output OUTPUT]", "[--json]"}),
          i18n::T("env_update_command_description"), &WorkspaceCommands::Update,
          {WorkspaceIDFlagForUpdate, FileFlagForUpdate, GitTokenFlag, JSONFlag, OutputFormatFlag}),
      NewLeaf(*this, "list",
              UsageLine({" workspace ", "list ", "[--limit LIMIT] ", "[--offset OFFSET] ",
                         "[--output] ", "[--region] ", "[--json]"}),
              i18n::T("env_list_command_description"), &WorkspaceCommands::List,
              {LimitFlag, OffsetFlag, JSONFlag, OutputFormatFlag, RegionFlag}),
      NewLeaf(
          *this, "get",
          UsageLine({" workspace ", "get ", "--id WORKSPACE_ID ", "[--output OUTPUT]", "[--json]"}),
          i18n::T("env_get_command_description"), &WorkspaceCommands::Get,
          {WorkspaceIDFlagForGet, JSONFlag, OutputFormatFlag}),
      NewLeaf(*this, "action",
              UsageLine({" workspace ", "action ", "--id WORKSPACE_ID ", "[--act-id ACTION_ID] ",
                         "[--output OUTPUT]", "[--json]"}),
              i18n::T("List all or a particular action performed on Workspace"),
              &WorkspaceCommands::Actions,
              {WorkspaceIDFlagForGetAction, ActionIDFlagForGet, JSONFlag, OutputFormatFlag}),
      NewLeaf(*this, "delete",
              UsageLine({" workspace ", "delete ", "--id WORKSPACE_ID ", "[--force]"}),
              i18n::T("env_delete_command_description"), &WorkspaceCommands::Delete,
              {WorkspaceIDFlagForDelete, ForceFlagForDelete}),
      NewLeaf(
          *this, "upload",
          UsageLine({" workspace ", "upload ", "--file FILE_NAME ", "--id WORKSPACE_ID ",
                     "--template TEMPLATE_ID ", "[--output OUTPUT]", "[--json]"}),
          i18n::T("env_upload_command_description"), &WorkspaceCommands::Upload,
          {WorkspaceIDFlagForUpload, TemplateIDFlag, UploadFileFlag, OutputFormatFlag, JSONFlag}),
      GetTFCommandMetadata(),
      GetTaintMetadata(),
      GetUntaintMetadata(),
      GetStateMetadata(),
      GetOutputMetadata(),
      GetImportMetadata(),
  };
  return record;
}

// Everything that can be refused locally is settled before CreateWorkspace is called, so a missing
// option, an unreadable file, undecodable input or an unsupported type ends the command with
// nothing sent.
base::Error WorkspaceCommands::Create(cli::Context& context) const {
  if (!HasOptions(context, {"file"})) return ShowUsage(context);

  base::Result<std::string> file = ReadInputFile(context.String("file"));
  if (!file.ok()) return file.error();
  // The state file is read before the workspace file is decoded; a state file that cannot be
  // read is a read failure like any other, so nothing is sent without the state asked for.
  std::string state;
  // Without `--state` the text stays empty, and the assignment to InitStateFile further down then
  // stores that empty text.
  if (context.IsSet("state")) {
    base::Result<std::string> content = ReadInputFile(context.String("state"));
    if (!content.ok()) return content.error();
    state = std::move(*content);
  }

  orbitra::WorkspaceCreateRequest request;
  // DecodeInput fills `request` in place; an error that tests true is a failure and is returned as
  // it is.
  if (base::Error err = DecodeInput(*file, request)) return err;
  // An unsupported Terraform version is refused before anything is sent; the command did not
  // run, so it ends with a failure code.
  const auto refuse_type = [this] {
    return Fail("invalid_payload_type", cli::NewExitError("", 1));
  };
  // Types occur in two places, the request's own list and the template entries, and both are
  // checked. One unsupported value in either is enough to refuse the whole request.
  for (const std::string& type : request.Type) {
    if (!utils::IsValidOrbitraType(type)) return refuse_type();
  }
  if (request.TemplateData.has_value()) {
    for (const orbitra::TemplateSourceDataRequest& entry : *request.TemplateData) {
      if (!utils::IsValidOrbitraType(entry.Type)) return refuse_type();
    }
    // The state goes to the first template entry alone. The emptiness check is needed because
    // front() on an empty vector is undefined.
    if (!request.TemplateData->empty()) request.TemplateData->front().InitStateFile = state;
  }

  return Show(context, api->CreateWorkspace(request, context.String("github-token")),
              "failed_creating_workspace", utils::PrintWorkspaceTable);
}

// Both options are required. The decoded request goes to the service without the type check that
// Create makes, and a read or decode error returns before the call.
base::Error WorkspaceCommands::Update(cli::Context& context) const {
  if (!HasOptions(context, {"id", "file"})) return ShowUsage(context);

  base::Result<std::string> file = ReadInputFile(context.String("file"));
  if (!file.ok()) return file.error();
  orbitra::WorkspaceUpdateRequest request;
  if (base::Error err = DecodeInput(*file, request)) return err;
  return Show(context,
              api->UpdateWorkspace(context.String("id"), request, context.String("github-token")),
              "failed_updating_workspace", utils::PrintWorkspaceTable);
}

// The limit picks one of three ways. Above the page maximum, such as 201, the usage is shown and
// nothing is fetched. From 0 up to the maximum, a single page is shown. A negative limit, which is
// also what an absent `--limit` yields, reads the whole listing page by page.
base::Error WorkspaceCommands::List(cli::Context& context) const {
  const int64_t limit = context.Int("limit");
  const int64_t offset = context.Int("offset");
  const std::string region = context.String("region");
  if (limit > utils::kMaxWorkspacePage) return ShowUsage(context);
  if (limit >= 0) {  // one page, or none for a limit of 0
    using Listing = orbitra::WorkspaceResponseList;
    // A limit of 0 makes an empty listing locally and sends it through the same Show call, so it
    // is printed like a fetched page but costs no request.
    const base::Result<Listing> page = limit == 0 ? base::Result<Listing>(Listing())
                                                  : api->ListAllWorkspaces(limit, offset, region);
    if (base::Error err =
            Show(context, page, "failed_getting_all_workspaces", utils::PrintWorkspaceListTable)) {
      return err;
    }
    // `page->Count` may be read only because Show has returned no error; a failed page must
    // already have left through the return above.
    utils::SayNextPage(limit, offset, page->Count, *ui);
    return {};
  }
  // The service client reads each page in place into the stream's records; any other `API` is
  // read through its ListAllWorkspaces.
  orbitra::ListedWorkspacePages listed(*api);
  // This casts across from one base class to another, so it succeeds only if the object behind
  // `api` also derives from WorkspacePageSource; otherwise it is null and the adapter is used.
  // `listed` is declared outside the choice because `source` may refer to it for the rest of the
  // function.
  auto* const reads_pages = dynamic_cast<orbitra::WorkspacePageSource*>(api);
  orbitra::WorkspacePageSource& source = reads_pages != nullptr ? *reads_pages : listed;
  using Form = utils::WorkspacePageStream::Form;
  // The form is fixed before reading, since the stream is constructed for either JSON or the
  // table.
  utils::WorkspacePageStream pages(JSONRequested(context) ? Form::kJSON : Form::kTable);
  // Reading finishes before printing starts. If the second page fails, the rows of the first are
  // therefore not shown, just the failure.
  if (base::Error err = pages.Read(source, offset, region)) {
    return Fail("failed_getting_all_workspaces", err);
  }
  // The same callable serves as both printers of PrintOutput, because the stream already knows its
  // form.
  const auto print = [&] { return pages.Print(*ui); };
  if (base::Error err = PrintOutput(context, print, print)) return err;
  pages.SayNextPage(*ui);
  return {};
}

base::Error WorkspaceCommands::Get(cli::Context& context) const {
  if (!HasOptions(context, {"id"})) return ShowUsage(context);
  return Show(context, api->ListWorkspace(context.String("id")), "failed_getting_workspace",
              utils::PrintWorkspaceTable);
}

// The three keys are the confirmation question, the failure and the success message. DeleteRecord
// supplies the id to the callback, so no option is read here.
base::Error WorkspaceCommands::Delete(cli::Context& context) const {
  return DeleteRecord(
      context, {"confirm_delete_workspace", "failed_deleting_workspace", "workspace_deleted"},
      [this](const std::string& id) { return api->DeleteWorkspace(id); });
}

// The file is handed over as a path and is not read here, unlike in Create and Update. The service
// call takes id, template, then file, which differs from the order of the option check.
base::Error WorkspaceCommands::Upload(cli::Context& context) const {
  if (!HasOptions(context, {"id", "file", "template"})) return ShowUsage(context);
  return Show(context,
              api->UploadTarToWorkspace(context.String("id"), context.String("template"),
                                        context.String("file")),
              "failed_uploading_workspace", utils::PrintUploadTarWorkspaceTable);
}

base::Error WorkspaceCommands::Actions(cli::Context& context) const {
  if (!HasOptions(context, {"id"})) return ShowUsage(context);
  const std::string id = context.String("id");
  // The presence of `--act-id` decides between one activity and the full list. Both ways share a
  // failure key but need different printers, as their results differ in type.
  if (context.IsSet("act-id")) {
    return Show(context, api->GetAction(id, context.String("act-id")), "failed_getting_workspace",
                utils::PrintAction);
  }
  return Show(context, api->ListActions(id), "failed_getting_workspace", utils::PrintAllActions);
}

}  // namespace commands
