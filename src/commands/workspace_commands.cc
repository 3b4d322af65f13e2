#include "commands/workspace_commands.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/background.h"
#include "base/format.h"
#include "base/hash_set.h"
#include "base/json.h"
#include "base/process_tuning.h"
#include "base/record.h"
#include "base/waiting_work.h"
#include "cli/exit_error.h"
#include "i18n/i18n.h"
#include "orbitra/api.h"
#include "runtime/terminal/color.h"
#include "runtime/terminal/ui.h"
#include "utils/flags.h"
#include "utils/json_printer.h"
#include "utils/readers.h"
#include "utils/workspace_printer.h"

namespace commands {
namespace {

constexpr int64_t kMaxPageSize = 200;
// The most workspaces room is made for at once, whatever count the service claims.
constexpr int64_t kMaxReserved = 100000;

int64_t SaturatingAdd(int64_t a, int64_t b) {
  if (b > 0 && a > std::numeric_limits<int64_t>::max() - b) {
    return std::numeric_limits<int64_t>::max();
  }
  if (b < 0 && a < std::numeric_limits<int64_t>::min() - b) {
    return std::numeric_limits<int64_t>::min();
  }
  return a + b;
}

int64_t NotNegative(int64_t value) { return value < 0 ? 0 : value; }

}  // namespace

cli::Command WorkspaceCommands::GetMetadata() const {
  using namespace utils;
  cli::Command record = TopLevel(NewGroup(*this, "workspace", UsageLine({" workspace"}),
                                          i18n::T("workspace_command_description")));
  record.Aliases = {"ws"};
  if (topLevelOnly) return record;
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

base::Error WorkspaceCommands::Create(cli::Context& context) const {
  if (auto usage = RequireOptions(context, {"file"})) return *usage;

  base::Result<std::string> file = ReadInputFile(context.String("file"));
  if (!file.ok()) return file.error();
  // The state file is read before the workspace file is decoded; a state file that cannot be
  // read is a read failure like any other, so nothing is sent without the state asked for.
  std::string state;
  if (context.IsSet("state")) {
    base::Result<std::string> content = ReadInputFile(context.String("state"));
    if (!content.ok()) return content.error();
    state = std::move(*content);
  }

  orbitra::WorkspaceCreateRequest request;
  if (base::Error err = DecodeInput(*file, request)) return err;
  // An unsupported Terraform version is refused before anything is sent; the command did not
  // run, so it ends with a failure code.
  const auto refuse_type = [this] {
    return Fail("invalid_payload_type", cli::NewExitError("", 1));
  };
  for (const std::string& type : request.Type) {
    if (!utils::IsValidOrbitraType(type)) return refuse_type();
  }
  if (request.TemplateData.has_value()) {
    for (const orbitra::TemplateSourceDataRequest& entry : *request.TemplateData) {
      if (!utils::IsValidOrbitraType(entry.Type)) return refuse_type();
    }
    if (!request.TemplateData->empty()) request.TemplateData->front().InitStateFile = state;
  }

  return Show(context, api->CreateWorkspace(request, context.String("github-token")),
              "failed_creating_workspace", utils::PrintWorkspaceTable);
}

base::Error WorkspaceCommands::Update(cli::Context& context) const {
  if (auto usage = RequireOptions(context, {"id", "file"})) return *usage;

  base::Result<std::string> file = ReadInputFile(context.String("file"));
  if (!file.ok()) return file.error();
  orbitra::WorkspaceUpdateRequest request;
  if (base::Error err = DecodeInput(*file, request)) return err;
  return Show(context,
              api->UpdateWorkspace(context.String("id"), request, context.String("github-token")),
              "failed_updating_workspace", utils::PrintWorkspaceTable);
}

base::Error WorkspaceCommands::List(cli::Context& context) const {
  const int64_t offset = context.Int("offset");
  int64_t limit = context.Int("limit");
  const std::string region = context.String("region");

  if (limit > kMaxPageSize) return OnUsageError(context, base::Error(), true);

  using Listing = orbitra::WorkspaceResponseList;
  Listing list;
  bool all_pages = false;
  bool table_only = false;  // all pages, for the table: only `rows` are kept
  runtime::terminal::TableLines rows;
  // All pages, for JSON: only the workspaces' text is kept, written page by page where the whole
  // document's writer puts them (this writer is made inside the document's list of workspaces).
  base::JsonWriter written;
  int64_t hint_offset = NotNegative(offset);
  if (limit == 0) {
    // Nothing is asked for: an empty list, and no request.
  } else if (limit > 0) {
    base::Result<Listing> page = api->ListAllWorkspaces(limit, offset, region);
    if (!page.ok()) return Fail("failed_getting_all_workspaces", page.error());
    list = std::move(*page);
  } else {
    // Everything, page by page. A page that brings no workspace not already gathered ends the
    // loop too, so a service that ignores the offset cannot keep it going for ever.
    all_pages = true;
    limit = kMaxPageSize;
    int64_t position = offset;
    // The ids gathered so far, by a 64-bit hash of each: the pages' records are dropped as they
    // are printed, and a page counts as bringing nothing new only when every one of its ids is met
    // again.
    base::HashSet seen;
    // A table needs only its rows, the JSON form only its text: each page's workspaces become
    // rows or text and are dropped.
    table_only = !JSONRequested(context);
    if (!table_only) {
      base::JsonWriter head = utils::PrettyJSONWriter();
      Listing::Describe().WriteWith(head, list, &Listing::Resources, [&](base::JsonWriter& out) {
        out.BeginArray();
        written = out.Piece();
        out.EndArray();
      });
      written.KeepInBlocks();
    }
    // Two pages in turn: while one page's workspaces become rows or text, the next page is read
    // into the other (whose room it may keep). Taking their 400 records apart would cost more
    // than the rest of the command after the last page, so they are kept, reachable, until the
    // process ends (one command runs in a process).
    static auto* const kept_pages = new std::vector<std::unique_ptr<Listing[]>>();
    Listing* const pages = kept_pages->emplace_back(std::make_unique<Listing[]>(2)).get();
    // A page's rows are made on this thread while it waits for the next page (the reply takes
    // longer than the rows), or right after that page when the wait could not be used; its text
    // is written beside this thread, as it takes longer than the reply. Both declared after
    // everything their work touches, so that it is done with first on every way out.
    std::optional<base::WorkWhileWaiting> rows_work;
    base::Background writer;
    for (int turn = 0;; turn ^= 1) {
      Listing& page = pages[turn];
      const base::Error err = api->ListAllWorkspacesInto(kMaxPageSize, position, region, page);
      if (rows_work) {
        rows_work->Finish();
        rows_work.reset();
      }
      if (err) return Fail("failed_getting_all_workspaces", err);
      list.Offset = page.Offset;
      list.Limit = page.Limit;
      list.Count = page.Count;
      if (page.Resources.empty()) break;
      if (seen.empty() && page.Count > 0) {
        // Room for as many workspaces as the service says it holds, up to a bound, made once.
        const auto room = static_cast<size_t>(std::min<int64_t>(page.Count, kMaxReserved));
        seen.Reserve(room);
        // The rows, and the empty line the table ends with: one line more would move them all.
        if (table_only) rows.Reserve(room + 1, utils::kWorkspaceListColumns);
      }
      bool brought_new = false;
      for (const orbitra::WorkspaceResponse& workspace : page.Resources) {
        if (seen.Insert(std::hash<std::string_view>{}(workspace.ID))) brought_new = true;
      }
      if (!brought_new) break;
      if (table_only) {
        rows_work.emplace([&rows, &page] {
          for (const orbitra::WorkspaceResponse& workspace : page.Resources) {
            utils::AddWorkspaceListRow(rows, workspace);
          }
        });
      } else {
        list.Resources.mutable_items();  // set: written as a list, not as null
        writer.Run([&written, &page] { base::WriteJsonItems(written, page.Resources.items()); });
      }
      const int64_t next = SaturatingAdd(NotNegative(position), kMaxPageSize);
      if (next == position) break;  // the position cannot advance any further
      position = next;
      if (page.Count < position) break;
    }
    if (rows_work) rows_work->Finish();
    writer.Wait();
    hint_offset = NotNegative(position);
  }

  if (table_only) {
    if (base::Error err = PrintOutput(
            context, [] { return base::Error(); },
            [&] {
              utils::PrintWorkspaceListRows(std::move(rows), *ui);
              return base::Error();
            })) {
      return err;
    }
  } else if (all_pages) {
    // The document as the whole list's writer writes it, with the workspaces written page by
    // page in their list (null when no page brought any).
    const auto print_json = [&] {
      base::JsonWriter out = utils::PrettyJSONWriter();
      Listing::Describe().WriteWith(out, list, &Listing::Resources, [&](base::JsonWriter& at) {
        base::WriteJsonList(at, list.Resources, std::move(written));
      });
      return utils::PrintWrittenJSON(out, *ui);
    };
    if (base::Error err = PrintOutput(context, print_json, [] { return base::Error(); })) {
      return err;
    }
  } else if (base::Error err = Show(context, list, utils::PrintWorkspaceListTable)) {
    return err;
  }

  const int64_t next = SaturatingAdd(limit, hint_offset);
  if (next < list.Count) {
    const std::string text =
        base::Sprintf(i18n::T("listing_view_next"), SaturatingAdd(hint_offset, 1), next, list.Count,
                      base::Sprintf("--offset=%d", next));
    ui->Say(runtime::terminal::HeaderColor(text));
  }
  return {};
}

base::Error WorkspaceCommands::Get(cli::Context& context) const {
  if (auto usage = RequireOptions(context, {"id"})) return *usage;
  // A workspace can hold thousands of variables, resources and outputs: destroying its record
  // costs more than all the rest of the command's end.
  auto workspace = std::make_unique<base::Result<orbitra::WorkspaceResponse>>(
      api->ListWorkspace(context.String("id")));
  base::Error err =
      Show(context, *workspace, "failed_getting_workspace", utils::PrintWorkspaceTable);
  base::KeepUntilExit(std::move(workspace));
  return err;
}

base::Error WorkspaceCommands::Delete(cli::Context& context) const {
  return DeleteRecord(
      context, {"confirm_delete_workspace", "failed_deleting_workspace", "workspace_deleted"},
      [this](const std::string& id) { return api->DeleteWorkspace(id); });
}

base::Error WorkspaceCommands::Upload(cli::Context& context) const {
  if (auto usage = RequireOptions(context, {"id", "file", "template"})) return *usage;
  return Show(context,
              api->UploadTarToWorkspace(context.String("id"), context.String("template"),
                                        context.String("file")),
              "failed_uploading_workspace", utils::PrintUploadTarWorkspaceTable);
}

base::Error WorkspaceCommands::Actions(cli::Context& context) const {
  if (auto usage = RequireOptions(context, {"id"})) return *usage;
  const std::string id = context.String("id");
  if (context.IsSet("act-id")) {
    return Show(context, api->GetAction(id, context.String("act-id")), "failed_getting_workspace",
                utils::PrintAction);
  }
  return Show(context, api->ListActions(id), "failed_getting_workspace", utils::PrintAllActions);
}

}  // namespace commands
