/*
 * Defines the "resource-query" subcommands and their handlers. Create and Update assemble a
 * QueryDefinition, either from a JSON file holding the request or from a name, an optional type
 * and a separate query file, and send it to the service. Get, List, Delete and RunQuery hand their
 * service call as a lambda to shared helpers, which supply the id or page to it. A file that
 * cannot be read ends the command before the service is called, and each handler builds its own
 * data, so nothing is carried from one to the next.
 */
#include "commands/resource_query_commands.h"

#include <utility>
#include <vector>

#include "i18n/i18n.h"
#include "orbitra/api.h"
#include "utils/flags.h"
#include "utils/resource_query_printer.h"

namespace commands {
namespace {

using QueryDefinition = orbitra::ResourceQueryDefinition;

// The messages name the required options in words, so a change to the names that Create or Update
// pass to RequiredValues calls for the same change here.
constexpr char kQueryCreateMissing[] =
    "Missing required fields(name, query-file) or pass complete payload in file";
constexpr char kQueryUpdateMissing[] =
    "Missing required fields(id, name, query-file) to update the resource query";
constexpr char kQueryGetMissing[] = "Missing required field 'id' to get the resource query";
constexpr char kQueryDeleteMissing[] = "Missing required field 'id' to delete the resource query";
constexpr char kQueryRunMissing[] = "Missing required field 'id' to run the resource query";

// Paired with kNoQueryError in ReadQueries: this is the failure text given to Fail, the other is
// the error it reports.
constexpr char kNoQuery[] =
    "Could not find any query from the file path specified. Check that the file path you entered "
    "is complete and contain some query correctly in JSON";
// Not a catalogue text: the same words in every language.
constexpr char kNoQueryError[] =
    "No query found. Add valid file containing atleast one query condition";

// The failure texts are chosen by operation, not by cause: a handler passes its text along with
// the call, before the outcome is known.
constexpr char kQueryCreateFailed[] =
    "Could not create the resource query. Please verify that your request is correct. If the "
    "problem persists, contact Torvane Cloud support";
constexpr char kQueryUpdateFailed[] =
    "Could not update the resource query. Please verify that your request is correct. If the "
    "problem persists, contact Torvane Cloud support";
// Also the failure of a run.
constexpr char kQueryGetFailed[] =
    "Could not get the resource query information. Please verify that your request is correct. "
    "If the problem persists, contact Torvane Cloud support";
constexpr char kQueryListFailed[] =
    "Could not get the list of resource query. Please verify that your request is correct. If "
    "the problem persists, contact Torvane Cloud support";
constexpr char kQueryDeleteFailed[] =
    "Could not delete the resource query. Please verify that your request is correct. If the "
    "problem persists, contact Cloud support";

}  // namespace

cli::Command OrbitraResourceQueryCommands::GetMetadata() const {
  using namespace utils;
  // Assigning the list below replaces any subcommands the group record already has. An option has
  // a value for a handler only if its leaf lists the flag: "get" carries ProfileFlag because Get
  // reads "profile", and "create" and "update" carry FileFlag because their handlers branch on
  // "file".
  cli::Command record = NewGroup(*this, TopLevelCommandNamed("resource-query"));
  // The query file is required although the lines show it in brackets; the file piece carries a
  // blank of its own.
  record.Subcommands = {
      NewLeaf(*this, "create",
              AutomationUsageLine({"resource-query", "create", "--name RESOURCE_QUERY_NAME",
                                   "[--type RESOURCE_QUERY_TYPE]", "[--query-file QUERY_FILE_PATH]",
                                   "[--file FILE_NAME ]", "[--output OUTPUT]", "[--no-prompt]"}),
              i18n::T("Create a Resource Query in Torvane Cloud Orbitra"),
              &OrbitraResourceQueryCommands::Create,
              {ResourceQueryNameFlag, ResourceQueryTypeFlag, QueryFileFlag, FileFlag,
               OutputFormatFlag, NoPromptFlag}),
      NewLeaf(
          *this, "update",
          AutomationUsageLine({"resource-query", "update", "--id ID", "--name RESOURCE_QUERY_NAME",
                               "[--type RESOURCE_QUERY_TYPE]", "[--query-file QUERY_FILE_PATH]",
                               "[--file FILE_NAME ]", "[--output OUTPUT]", "[--no-prompt]"}),
          i18n::T("Update a Resource Query in Torvane Cloud Orbitra with all new detail"),
          &OrbitraResourceQueryCommands::Update,
          {IDFlag, ResourceQueryNameFlag, ResourceQueryTypeFlag, QueryFileFlag, FileFlag,
           OutputFormatFlag, NoPromptFlag}),
      NewLeaf(*this, "get",
              AutomationUsageLine({"resource-query", "get", "--id ID", "[--profile PROFILE]",
                                   "[--output OUTPUT]", "[--no-prompt]"}),
              i18n::T("Get information about a resource query"), &OrbitraResourceQueryCommands::Get,
              {IDFlag, ProfileFlag, OutputFormatFlag, NoPromptFlag}),
      NewLeaf(*this, "list",
              AutomationUsageLine({"resource-query", "list", "[--limit LIMIT]", "[--offset OFFSET]",
                                   "[--output OUTPUT]"}),
              i18n::T("List all existing resource queries in targeted account"),
              &OrbitraResourceQueryCommands::List, {LimitFlag, OffsetFlag, OutputFormatFlag}),
      NewLeaf(*this, "delete",
              AutomationUsageLine(
                  {"resource-query", "delete", "--id ID", "[--force]", "[--no-prompt]"}),
              i18n::T("Delete a resource query from the Torvane Cloud Orbitra service"),
              &OrbitraResourceQueryCommands::Delete, {IDFlag, ForceFlagForDelete, NoPromptFlag}),
      NewLeaf(*this, "run",
              AutomationUsageLine(
                  {"resource-query", "run", "--id ID", "[--output OUTPUT]", "[--no-prompt]"}),
              i18n::T("Run a resource query to get output corresponding to the passed conditions"),
              &OrbitraResourceQueryCommands::RunQuery, {IDFlag, OutputFormatFlag, NoPromptFlag}),
  };
  return record;
}

base::Error OrbitraResourceQueryCommands::ReadQueries(const std::string& path,
                                                      QueryDefinition& record) const {
  // The file is read into a local list first, so a failed read or an empty list leaves the
  // definition as it was. On success the new list replaces the old one: two queries already there
  // and three in the file make three, not five.
  std::vector<orbitra::ResourceQuery> queries;
  // An Error tests true when it holds a failure, so this returns only then; the empty one returned
  // at the end means success.
  if (base::Error err = ReadRequestFile(path, queries)) return err;
  if (queries.empty()) return Fail(kNoQuery, base::Error::New(kNoQueryError));
  record.Queries = std::move(queries);
  return {};
}

base::Error OrbitraResourceQueryCommands::FillFromValues(cli::Context& context,
                                                         const std::string& name,
                                                         const std::string& query_file,
                                                         QueryDefinition& record) const {
  // Name and type are set before the queries are read, so after a failure the definition is half
  // filled and the caller must drop it, as Create and Update do by returning.
  record.Name = name;
  // Without "--type" the definition keeps the type it was constructed with.
  if (context.IsSet("type")) record.Type = context.String("type");
  return ReadQueries(query_file, record);
}

base::Error OrbitraResourceQueryCommands::Create(cli::Context& context) const {
  // Two exclusive sources fill this record. With "--file", the options "name", "type" and
  // "query-file" are not looked at; without it, name and query file are required.
  QueryDefinition record;
  if (context.IsSet("file")) {
    // The file is the whole request, sent as it is, even without a name or queries.
    if (base::Error err = ReadRequestFile(context.String("file"), record)) return err;
  } else {
    // The values are used by position, in the order of the names asked for: index 0 is the name,
    // index 1 the query file path. Reordering the names without the indexes would swap the two,
    // and both are strings, so it would still compile.
    base::Result<std::vector<std::string>> values =
        RequiredValues(context, {"name", "query-file"}, kQueryCreateMissing);
    if (!values.ok()) return values.error();
    if (base::Error err = FillFromValues(context, (*values)[0], (*values)[1], record)) return err;
  }
  return Show(context, api->CreateResourceQuery(record), kQueryCreateFailed,
              utils::PrintResourceQueryTable);
}

base::Error OrbitraResourceQueryCommands::Update(cli::Context& context) const {
  // All three are settled also with --file.
  base::Result<std::vector<std::string>> values =
      RequiredValues(context, {"id", "name", "query-file"}, kQueryUpdateMissing);
  // Returning here leaves both the query file and the request file unopened.
  if (!values.ok()) return values.error();
  // Refers into "values", which lives until the function returns. The id sent to the service is
  // this one, whatever the request file contains.
  const std::string& id = (*values)[0];
  QueryDefinition record;
  if (!context.IsSet("file")) {
    // The same path as Create without "--file", with the indexes one higher because the id takes
    // index 0.
    if (base::Error err = FillFromValues(context, (*values)[1], (*values)[2], record)) return err;
  } else {
    // The answers stand until a key of the file replaces them; the options are not read, and a
    // query file given as one is never opened.
    if (!context.IsSet("name")) record.Name = (*values)[1];
    // Only a path that did not come from the option is opened. If that file is unreadable or holds
    // no query the update stops here, even when the request file has queries of its own.
    if (!context.IsSet("query-file")) {
      if (base::Error err = ReadQueries((*values)[2], record)) return err;
    }
    // This read must come last, since it writes over the answers. If "web" was answered for the
    // name and the file has a name "db", "db" is sent; if the file has no name, "web" stays.
    if (base::Error err = ReadRequestFile(context.String("file"), record)) return err;
  }
  return Show(context, api->UpdateResourceQuery(id, record), kQueryUpdateFailed,
              utils::PrintResourceQueryTable);
}

base::Error OrbitraResourceQueryCommands::Get(cli::Context& context) const {
  // The lambda refers to "context" and this object without copying them, which holds as long as
  // ShowRecord calls it before returning. The profile is read only when the call is made.
  return ShowRecord(
      context, kQueryGetMissing,
      [&](const std::string& id) { return api->GetResourceQuery(id, context.String("profile")); },
      kQueryGetFailed, utils::PrintResourceQueryTable);
}

base::Error OrbitraResourceQueryCommands::List(cli::Context& context) const {
  // `list` defines no --profile: the profile read here is always empty.
  const std::string profile = context.String("profile");
  return ShowListPage(
      context,
      [&](const ListPage& page) {
        // Limit and offset come from ShowListPage, not from the options directly; the profile is
        // the local above, captured by reference.
        return api->ListResourceQuery(page.limit, page.offset, profile);
      },
      kQueryListFailed, utils::PrintResourceQueryListTable);
}

base::Error OrbitraResourceQueryCommands::Delete(cli::Context& context) const {
  // The braces hold, in order, the question with its "%s" placeholder, the failure text and the
  // success text. All three are strings, so a wrong order would go unnoticed by the compiler.
  return DeleteByID(context, kQueryDeleteMissing,
                    {"Do you really want to delete the resource query %s?", kQueryDeleteFailed,
                     "Successfully deleted the resource query"},
                    [this](const std::string& id) { return api->DeleteResourceQuery(id); });
}

base::Error OrbitraResourceQueryCommands::RunQuery(cli::Context& context) const {
  // Follows the same path as Get, except that no profile is read and the result goes to a printer
  // for runs.
  return ShowRecord(
      context, kQueryRunMissing,
      [this](const std::string& id) { return api->RunResourceQuery(id); }, kQueryGetFailed,
      utils::PrintRunResourceQueryTable);
}

}  // namespace commands
