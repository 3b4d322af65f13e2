// The member declarations of the action, inventory and resource-query payload records: key,
// member, and whether it is written always or only when set, in the order the service writes them.
#include "orbitra/payloads_action.h"

#include "base/memory/no_destructor.h"

namespace orbitra {
// Record tables: one member a line, as the wire format lists them.
// clang-format off

const base::Record<UserState>& UserState::Describe() {
  using R = UserState;
  // The table is built on the first call, and C++ guarantees that this happens once even when
  // several threads arrive together. `NoDestructor` keeps it from being destroyed at exit, so code
  // running during shutdown can still use it. The other tables in these functions are held the
  // same way. Here a record with neither `state` nor `set_by` set is still written with `set_at`.
  static const base::NoDestructor<base::Record<R>> record("UserState", {
      base::WhenSet("state", &R::State),
      base::WhenSet("set_by", &R::SetBy),
      base::Always("set_at", &R::SetAt),
  });
  // Yields the object inside the wrapper, so each caller gets a reference to the same table, valid
  // until the process ends; callers must not try to free it.
  return *record;
}

// Follows the pattern of `UserState`: the flag and the name may be left out, the time may not. A
// reader of the written text therefore cannot take the presence of `sys_locked_at` as a sign that
// a lock is held.
const base::Record<SystemLock>& SystemLock::Describe() {
  using R = SystemLock;
  static const base::NoDestructor<base::Record<R>> record("SystemLock", {
      base::WhenSet("sys_locked", &R::SysLocked),
      base::WhenSet("sys_locked_by", &R::SysLockedBy),
      base::Always("sys_locked_at", &R::SysLockedAt),
  });
  return *record;
}

const base::Record<BastionResourceDefinition>& BastionResourceDefinition::Describe() {
  using R = BastionResourceDefinition;
  // Neither member is obligatory, so a definition with only a host set is written with `host`
  // alone.
  static const base::NoDestructor<base::Record<R>> record("BastionResourceDefinition", {
      base::WhenSet("name", &R::Name),
      base::WhenSet("host", &R::Host),
  });
  return *record;
}

// With all five members written only when set, a source that names just a repository and a branch
// gives `git_repo_url` followed by `git_branch`, and nothing stands in for the token, folder or
// release.
const base::Record<ExternalSourceGit>& ExternalSourceGit::Describe() {
  using R = ExternalSourceGit;
  static const base::NoDestructor<base::Record<R>> record("ExternalSourceGit", {
      base::WhenSet("git_repo_url", &R::GitRepoUrl),
      base::WhenSet("git_token", &R::GitToken),
      base::WhenSet("git_repo_folder", &R::GitRepoFolder),
      base::WhenSet("git_release", &R::GitRelease),
      base::WhenSet("git_branch", &R::GitBranch),
  });
  return *record;
}

// Both members are written unconditionally, so `git` appears whatever value `source_type` has.
// `Action` has a `source_type` key of its own, which is written only when set; the two are
// separate members.
const base::Record<ExternalSource>& ExternalSource::Describe() {
  using R = ExternalSource;
  static const base::NoDestructor<base::Record<R>> record("ExternalSource", {
      base::Always("source_type", &R::SourceType),
      base::Always("git", &R::Git),
  });
  return *record;
}

// Every member here is optional. The table does not say whether a false `secure` or a zero
// `min_value` counts as set: that is settled by `WhenSet` and the member's type, so check those
// before relying on such a value being written.
const base::Record<VariableMetadata>& VariableMetadata::Describe() {
  using R = VariableMetadata;
  static const base::NoDestructor<base::Record<R>> record("VariableMetadata", {
      base::WhenSet("type", &R::Type),
      base::WhenSet("aliases", &R::Aliases),
      base::WhenSet("description", &R::Description),
      base::WhenSet("default_value", &R::DefaultValue),
      base::WhenSet("secure", &R::Secure),
      base::WhenSet("immutable", &R::Immutable),
      base::WhenSet("hidden", &R::Hidden),
      base::WhenSet("options", &R::Options),
      base::WhenSet("min_value", &R::MinValue),
      base::WhenSet("max_value", &R::MaxValue),
      base::WhenSet("min_length", &R::MinLength),
      base::WhenSet("max_length", &R::MaxLength),
      base::WhenSet("matches", &R::Matches),
      base::WhenSet("position", &R::Position),
      base::WhenSet("group_by", &R::GroupBy),
      base::WhenSet("source", &R::Source),
  });
  return *record;
}

// `metadata` is the one member written unconditionally: a variable with only a name and a value is
// written as `name`, `value`, `metadata`, in that order, even when no metadata was given.
const base::Record<VariableData>& VariableData::Describe() {
  using R = VariableData;
  static const base::NoDestructor<base::Record<R>> record("VariableData", {
      base::WhenSet("name", &R::Name),
      base::WhenSet("value", &R::Value),
      base::Always("metadata", &R::Metadata),
      base::WhenSet("link", &R::Link),
  });
  return *record;
}

// Carries the id of a job beside the code and the message; `ActionLiteState` has the other two
// keys but not `status_job_id`.
const base::Record<ActionState>& ActionState::Describe() {
  using R = ActionState;
  static const base::NoDestructor<base::Record<R>> record("ActionState", {
      base::WhenSet("status_code", &R::StatusCode),
      base::WhenSet("status_job_id", &R::StatusJobId),
      base::WhenSet("status_message", &R::StatusMessage),
  });
  return *record;
}

// A separate table rather than a reuse of `ActionState`, so a status key added to one does not
// appear in the other.
const base::Record<ActionLiteState>& ActionLiteState::Describe() {
  using R = ActionLiteState;
  static const base::NoDestructor<base::Record<R>> record("ActionLiteState", {
      base::WhenSet("status_code", &R::StatusCode),
      base::WhenSet("status_message", &R::StatusMessage),
  });
  return *record;
}

// Serves both as the payload of the create and patch calls and as the answer of the detailed get.
// Ten of its members are written unconditionally: the user state, source, bastion, bastion
// credential, state, system lock and four times. An `Action` with only `name` set is thus written
// with eleven members, not one.
const base::Record<Action>& Action::Describe() {
  using R = Action;
  // `&R::UserState` names the data member of `Action`, which has the same name as the record type
  // described above; the `R::` qualification selects the member.
  static const base::NoDestructor<base::Record<R>> record("Action", {
      base::WhenSet("name", &R::Name),
      base::WhenSet("description", &R::Description),
      base::WhenSet("location", &R::Location),
      base::WhenSet("resource_group", &R::ResourceGroup),
      base::WhenSet("tags", &R::Tags),
      base::Always("user_state", &R::UserState),
      base::WhenSet("source_readme_url", &R::SourceReadmeUrl),
      base::Always("source", &R::Source),
      base::WhenSet("source_type", &R::SourceType),
      base::WhenSet("command_parameter", &R::CommandParameter),
      base::Always("bastion", &R::Bastion),
      base::WhenSet("inventory", &R::Inventory),
      base::Always("bastion_credential", &R::BastionCredential),
      base::WhenSet("credentials", &R::Credentials),
      base::WhenSet("inputs", &R::Inputs),
      base::WhenSet("outputs", &R::Outputs),
      base::WhenSet("settings", &R::Settings),
      base::WhenSet("id", &R::Id),
      base::WhenSet("crn", &R::Crn),
      base::WhenSet("account", &R::Account),
      base::Always("source_created_at", &R::SourceCreatedAt),
      base::WhenSet("source_created_by", &R::SourceCreatedBy),
      base::Always("source_updated_at", &R::SourceUpdatedAt),
      base::WhenSet("source_updated_by", &R::SourceUpdatedBy),
      base::Always("created_at", &R::CreatedAt),
      base::WhenSet("created_by", &R::CreatedBy),
      base::Always("updated_at", &R::UpdatedAt),
      base::WhenSet("updated_by", &R::UpdatedBy),
      base::Always("state", &R::State),
      base::WhenSet("playbook_names", &R::PlaybookNames),
      base::Always("sys_lock", &R::SysLock),
  });
  return *record;
}

// The summary form has its own keys and order: it adds `namespace`, has a singular `playbook_name`
// where `Action` has `playbook_names`, and leaves out the source, inputs, outputs, settings and
// credentials. A member added to `Action` has to be added here separately if summaries are to
// carry it.
const base::Record<ActionLite>& ActionLite::Describe() {
  using R = ActionLite;
  static const base::NoDestructor<base::Record<R>> record("ActionLite", {
      base::WhenSet("name", &R::Name),
      base::WhenSet("description", &R::Description),
      base::WhenSet("id", &R::Id),
      base::WhenSet("crn", &R::Crn),
      base::WhenSet("location", &R::Location),
      base::WhenSet("resource_group", &R::ResourceGroup),
      base::WhenSet("namespace", &R::Namespace),
      base::WhenSet("tags", &R::Tags),
      base::WhenSet("playbook_name", &R::PlaybookName),
      base::Always("user_state", &R::UserState),
      base::Always("state", &R::State),
      base::Always("sys_lock", &R::SysLock),
      base::Always("created_at", &R::CreatedAt),
      base::WhenSet("created_by", &R::CreatedBy),
      base::Always("updated_at", &R::UpdatedAt),
      base::WhenSet("updated_by", &R::UpdatedBy),
  });
  return *record;
}

// `limit` and `offset` are written unconditionally, so a first page still shows its offset of 0,
// while `total_count` and `actions` may be absent. The two other list records below use the same
// frame with a different key for the entries.
const base::Record<ActionList>& ActionList::Describe() {
  using R = ActionList;
  static const base::NoDestructor<base::Record<R>> record("ActionList", {
      base::WhenSet("total_count", &R::TotalCount),
      base::Always("limit", &R::Limit),
      base::Always("offset", &R::Offset),
      base::WhenSet("actions", &R::Actions),
  });
  return *record;
}

const base::Record<ActionIdsResponse>& ActionIdsResponse::Describe() {
  using R = ActionIdsResponse;
  // The member is spelled `ID` here, while the other records in these tables that have an `id` key
  // use `Id`.
  static const base::NoDestructor<base::Record<R>> record("ActionIdsResponse", {
      base::WhenSet("id", &R::ID),
  });
  return *record;
}

// Only an outer wrapper: the query type, condition, selection and output are described by
// `ResourceQueryResponseRecordResponse` further down.
const base::Record<ResourceQueryResponseRecord>& ResourceQueryResponseRecord::Describe() {
  using R = ResourceQueryResponseRecord;
  static const base::NoDestructor<base::Record<R>> record("ResourceQueryResponseRecord", {
      base::WhenSet("response", &R::Response),
  });
  return *record;
}

// Defined from the enclosing namespace, so the return type and the function name both need the
// `v2::` prefix. The name given to the table leaves the namespace out, so by that name alone it
// cannot be told from another type called `TemplateRepoTarUploadResponse`.
const base::Record<v2::TemplateRepoTarUploadResponse>&
v2::TemplateRepoTarUploadResponse::Describe() {
  using R = v2::TemplateRepoTarUploadResponse;
  static const base::NoDestructor<base::Record<R>> record("TemplateRepoTarUploadResponse", {
      base::WhenSet("file_value", &R::FileValue),
      base::WhenSet("has_received_file", &R::HasReceivedFile),
      base::WhenSet("id", &R::Id),
  });
  return *record;
}

// The payload of both the create and the update call for inventories. It has no id, times or user
// names, and all its members are optional, so only what the caller filled in is written.
const base::Record<InventoryResourceDefinition>& InventoryResourceDefinition::Describe() {
  using R = InventoryResourceDefinition;
  static const base::NoDestructor<base::Record<R>> record("InventoryResourceDefinition", {
      base::WhenSet("name", &R::Name),
      base::WhenSet("description", &R::Description),
      base::WhenSet("location", &R::Location),
      base::WhenSet("resource_group", &R::ResourceGroup),
      base::WhenSet("inventories_ini", &R::InventoriesIni),
      base::WhenSet("resource_queries", &R::ResourceQueries),
  });
  return *record;
}

// Holds the six keys of `InventoryResourceDefinition` plus the id and the created and updated
// pairs. The two are independent tables, so a new definition key must be added here as well if
// answers should carry it.
const base::Record<InventoryResourceRecord>& InventoryResourceRecord::Describe() {
  using R = InventoryResourceRecord;
  static const base::NoDestructor<base::Record<R>> record("InventoryResourceRecord", {
      base::WhenSet("name", &R::Name),
      base::WhenSet("id", &R::Id),
      base::WhenSet("description", &R::Description),
      base::WhenSet("location", &R::Location),
      base::WhenSet("resource_group", &R::ResourceGroup),
      base::Always("created_at", &R::CreatedAt),
      base::WhenSet("created_by", &R::CreatedBy),
      base::Always("updated_at", &R::UpdatedAt),
      base::WhenSet("updated_by", &R::UpdatedBy),
      base::WhenSet("inventories_ini", &R::InventoriesIni),
      base::WhenSet("resource_queries", &R::ResourceQueries),
  });
  return *record;
}

// The same paging frame as `ActionList`, with the entries under `inventories`.
const base::Record<InventoryResourceRecordList>& InventoryResourceRecordList::Describe() {
  using R = InventoryResourceRecordList;
  static const base::NoDestructor<base::Record<R>> record("InventoryResourceRecordList", {
      base::WhenSet("total_count", &R::TotalCount),
      base::Always("limit", &R::Limit),
      base::Always("offset", &R::Offset),
      base::WhenSet("inventories", &R::Inventories),
  });
  return *record;
}

// All three members are optional, so a parameter without a description is written with just its
// name and value.
const base::Record<ResourceQueryParam>& ResourceQueryParam::Describe() {
  using R = ResourceQueryParam;
  static const base::NoDestructor<base::Record<R>> record("ResourceQueryParam", {
      base::WhenSet("name", &R::Name),
      base::WhenSet("value", &R::Value),
      base::WhenSet("description", &R::Description),
  });
  return *record;
}

// These three keys come back in `ResourceQueryResponseRecordResponse` with the output added; a
// renamed key has to be changed in both tables to keep question and answer alike.
const base::Record<ResourceQuery>& ResourceQuery::Describe() {
  using R = ResourceQuery;
  static const base::NoDestructor<base::Record<R>> record("ResourceQuery", {
      base::WhenSet("query_type", &R::QueryType),
      base::WhenSet("query_condition", &R::QueryCondition),
      base::WhenSet("query_select", &R::QuerySelect),
  });
  return *record;
}

// What the create and update calls for resource queries send: the caller's part only, without the
// id, times and user names that `ResourceQueryRecord` has.
const base::Record<ResourceQueryDefinition>& ResourceQueryDefinition::Describe() {
  using R = ResourceQueryDefinition;
  static const base::NoDestructor<base::Record<R>> record("ResourceQueryDefinition", {
      base::WhenSet("type", &R::Type),
      base::WhenSet("name", &R::Name),
      base::WhenSet("queries", &R::Queries),
  });
  return *record;
}

// `queries` comes last, after the id and the created and updated pairs, whereas in the definition
// it directly follows `name`. The two times are written even when nothing else is set.
const base::Record<ResourceQueryRecord>& ResourceQueryRecord::Describe() {
  using R = ResourceQueryRecord;
  static const base::NoDestructor<base::Record<R>> record("ResourceQueryRecord", {
      base::WhenSet("type", &R::Type),
      base::WhenSet("name", &R::Name),
      base::WhenSet("id", &R::Id),
      base::Always("created_at", &R::CreatedAt),
      base::WhenSet("created_by", &R::CreatedBy),
      base::Always("updated_at", &R::UpdatedAt),
      base::WhenSet("updated_by", &R::UpdatedBy),
      base::WhenSet("queries", &R::Queries),
  });
  return *record;
}

const base::Record<ResourceQueryRecordList>& ResourceQueryRecordList::Describe() {
  using R = ResourceQueryRecordList;
  // The entries' key is `ResourceQueries`, in mixed case unlike the snake-case keys of the other
  // tables. It is the literal name used on the wire, so bringing it into line with the rest would
  // change the written format.
  static const base::NoDestructor<base::Record<R>> record("ResourceQueryRecordList", {
      base::WhenSet("total_count", &R::TotalCount),
      base::Always("limit", &R::Limit),
      base::Always("offset", &R::Offset),
      base::WhenSet("ResourceQueries", &R::ResourceQueries),
  });
  return *record;
}

// One name and value pair of a query's output; either half is left out when it is not set.
const base::Record<ResourceQueryResponseRecordQueryOutput>&
ResourceQueryResponseRecordQueryOutput::Describe() {
  using R = ResourceQueryResponseRecordQueryOutput;
  static const base::NoDestructor<base::Record<R>> record("ResourceQueryResponseRecordQueryOutput", {
      base::WhenSet("name", &R::Name),
      base::WhenSet("value", &R::Value),
  });
  return *record;
}

// Repeats the three keys of `ResourceQuery` and puts `query_output` after them, so an answer shows
// the query together with what it found. All four are optional, so a query without output can be
// written with no `query_output` key at all.
const base::Record<ResourceQueryResponseRecordResponse>&
ResourceQueryResponseRecordResponse::Describe() {
  using R = ResourceQueryResponseRecordResponse;
  static const base::NoDestructor<base::Record<R>> record("ResourceQueryResponseRecordResponse", {
      base::WhenSet("query_type", &R::QueryType),
      base::WhenSet("query_condition", &R::QueryCondition),
      base::WhenSet("query_select", &R::QuerySelect),
      base::WhenSet("query_output", &R::QueryOutput),
  });
  return *record;
}

// clang-format on
}  // namespace orbitra
