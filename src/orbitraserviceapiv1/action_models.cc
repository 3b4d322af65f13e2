// The action models and the shared target, variable and lock models.
#include "orbitraserviceapiv1/action_models.h"

#include <memory>
#include <string>
#include <utility>

#include "base/memory/no_destructor.h"
#include "orbitraserviceapiv1/orbitra_service_api_v1.h"

namespace orbitraserviceapiv1 {

// Record tables: one member a line, as the wire format lists them.
// clang-format off

const base::Record<SystemLock>& SystemLock::Describe() {
  // Built on the first call and shared by later ones; C++ makes the initialisation of a
  // function-local static thread-safe. The returned reference stays valid after the call because
  // the record has static storage.
  static const base::NoDestructor<base::Record<SystemLock>> record("SystemLock", {
      Field("sys_locked", &SystemLock::SysLocked),
      Field("sys_locked_by", &SystemLock::SysLockedBy),
      Field("sys_locked_at", &SystemLock::SysLockedAt),
  });
  return *record;
}

const base::Record<UserState>& UserState::Describe() {
  // The compiler checks the member pointers but not the keys: a misspelt key still builds and
  // simply stops matching the JSON.
  static const base::NoDestructor<base::Record<UserState>> record("UserState", {
      Field("state", &UserState::State),
      Field("set_by", &UserState::SetBy),
      Field("set_at", &UserState::SetAt),
  });
  return *record;
}

// Has the same two keys as ActionLiteState below, but the two are distinct types with separate
// records, so a key added to one does not appear in the other.
const base::Record<ActionState>& ActionState::Describe() {
  static const base::NoDestructor<base::Record<ActionState>> record("ActionState", {
      Field("status_code", &ActionState::StatusCode),
      Field("status_message", &ActionState::StatusMessage),
  });
  return *record;
}

const base::Record<ActionLiteState>& ActionLiteState::Describe() {
  static const base::NoDestructor<base::Record<ActionLiteState>> record("ActionLiteState", {
      Field("status_code", &ActionLiteState::StatusCode),
      Field("status_message", &ActionLiteState::StatusMessage),
  });
  return *record;
}

const base::Record<ExternalSourceGit>& ExternalSourceGit::Describe() {
  static const base::NoDestructor<base::Record<ExternalSourceGit>> record("ExternalSourceGit", {
      Field("git_repo_url", &ExternalSourceGit::GitRepoURL),
      Field("git_token", &ExternalSourceGit::GitToken),
      Field("git_repo_folder", &ExternalSourceGit::GitRepoFolder),
      Field("git_release", &ExternalSourceGit::GitRelease),
      Field("git_branch", &ExternalSourceGit::GitBranch),
  });
  return *record;
}

// source_type is the one member declared with AlwaysField, and also the one that ValidationRules()
// requires. Keep the two in step when a member becomes required or stops being so.
const base::Record<ExternalSource>& ExternalSource::Describe() {
  static const base::NoDestructor<base::Record<ExternalSource>> record("ExternalSource", {
      AlwaysField("source_type", &ExternalSource::SourceType),
      Field("git", &ExternalSource::Git),
  });
  return *record;
}

// Value bounds and length bounds are separate pairs: min_value and max_value, then min_length and
// max_length. The keys differ from the C++ names only in style, so check each line's key against
// its member when adding one.
const base::Record<VariableMetadata>& VariableMetadata::Describe() {
  static const base::NoDestructor<base::Record<VariableMetadata>> record("VariableMetadata", {
      Field("type", &VariableMetadata::Type),
      Field("aliases", &VariableMetadata::Aliases),
      Field("description", &VariableMetadata::Description),
      Field("default_value", &VariableMetadata::DefaultValue),
      Field("secure", &VariableMetadata::Secure),
      Field("immutable", &VariableMetadata::Immutable),
      Field("hidden", &VariableMetadata::Hidden),
      Field("options", &VariableMetadata::Options),
      Field("min_value", &VariableMetadata::MinValue),
      Field("max_value", &VariableMetadata::MaxValue),
      Field("min_length", &VariableMetadata::MinLength),
      Field("max_length", &VariableMetadata::MaxLength),
      Field("matches", &VariableMetadata::Matches),
      Field("position", &VariableMetadata::Position),
      Field("group_by", &VariableMetadata::GroupBy),
      Field("source", &VariableMetadata::Source),
  });
  return *record;
}

const base::Record<VariableData>& VariableData::Describe() {
  static const base::NoDestructor<base::Record<VariableData>> record("VariableData", {
      Field("name", &VariableData::Name),
      Field("value", &VariableData::Value),
      Field("metadata", &VariableData::Metadata),
      Field("link", &VariableData::Link),
  });
  return *record;
}

// The caller-described part (name, type, query, credential) and the bookkeeping part (id, stamps,
// lock) share one record; nothing in this table marks which side fills in which key.
const base::Record<TargetResourceset>& TargetResourceset::Describe() {
  static const base::NoDestructor<base::Record<TargetResourceset>> record("TargetResourceset", {
      Field("name", &TargetResourceset::Name),
      Field("type", &TargetResourceset::Type),
      Field("description", &TargetResourceset::Description),
      Field("resource_query", &TargetResourceset::ResourceQuery),
      Field("credential", &TargetResourceset::Credential),
      Field("id", &TargetResourceset::ID),
      Field("created_at", &TargetResourceset::CreatedAt),
      Field("created_by", &TargetResourceset::CreatedBy),
      Field("updated_at", &TargetResourceset::UpdatedAt),
      Field("updated_by", &TargetResourceset::UpdatedBy),
      Field("sys_lock", &TargetResourceset::SysLock),
      Field("resource_ids", &TargetResourceset::ResourceIds),
  });
  return *record;
}

// Two sets of stamps sit side by side: the source_ ones for the action's source and the plain
// created_ and updated_ ones. They are easy to cross when editing. The source_type key here is
// also separate from the key of the same name inside ExternalSource.
const base::Record<Action>& Action::Describe() {
  static const base::NoDestructor<base::Record<Action>> record("Action", {
      Field("name", &Action::Name),
      Field("description", &Action::Description),
      Field("location", &Action::Location),
      Field("resource_group", &Action::ResourceGroup),
      Field("tags", &Action::Tags),
      Field("user_state", &Action::UserState),
      Field("source_readme_url", &Action::SourceReadmeURL),
      Field("source", &Action::Source),
      Field("source_type", &Action::SourceType),
      Field("command_parameter", &Action::CommandParameter),
      Field("bastion", &Action::Bastion),
      Field("targets", &Action::Targets),
      Field("inputs", &Action::Inputs),
      Field("outputs", &Action::Outputs),
      Field("settings", &Action::Settings),
      Field("trigger_record_id", &Action::TriggerRecordID),
      Field("id", &Action::ID),
      Field("crn", &Action::Crn),
      Field("account", &Action::Account),
      Field("source_created_at", &Action::SourceCreatedAt),
      Field("source_created_by", &Action::SourceCreatedBy),
      Field("source_updated_at", &Action::SourceUpdatedAt),
      Field("source_updated_by", &Action::SourceUpdatedBy),
      Field("created_at", &Action::CreatedAt),
      Field("created_by", &Action::CreatedBy),
      Field("updated_at", &Action::UpdatedAt),
      Field("updated_by", &Action::UpdatedBy),
      Field("state", &Action::State),
      Field("playbook_names", &Action::PlaybookNames),
      Field("sys_lock", &Action::SysLock),
  });
  return *record;
}

// A shorter form of Action. Fourteen of its fifteen keys are also keys of Action; the exception is
// playbook_name, singular, where Action has playbook_names. Code that moves between the two forms
// must handle that key on its own, and cannot get the inputs, outputs, settings or source from
// this one.
const base::Record<ActionLite>& ActionLite::Describe() {
  static const base::NoDestructor<base::Record<ActionLite>> record("ActionLite", {
      Field("name", &ActionLite::Name),
      Field("description", &ActionLite::Description),
      Field("id", &ActionLite::ID),
      Field("crn", &ActionLite::Crn),
      Field("location", &ActionLite::Location),
      Field("resource_group", &ActionLite::ResourceGroup),
      Field("tags", &ActionLite::Tags),
      Field("playbook_name", &ActionLite::PlaybookName),
      Field("user_state", &ActionLite::UserState),
      Field("state", &ActionLite::State),
      Field("sys_lock", &ActionLite::SysLock),
      Field("created_at", &ActionLite::CreatedAt),
      Field("created_by", &ActionLite::CreatedBy),
      Field("updated_at", &ActionLite::UpdatedAt),
      Field("updated_by", &ActionLite::UpdatedBy),
  });
  return *record;
}

// limit and offset use AlwaysField and are the two members that ValidationRules() requires;
// total_count and actions are neither.
const base::Record<ActionList>& ActionList::Describe() {
  static const base::NoDestructor<base::Record<ActionList>> record("ActionList", {
      Field("total_count", &ActionList::TotalCount),
      AlwaysField("limit", &ActionList::Limit),
      AlwaysField("offset", &ActionList::Offset),
      Field("actions", &ActionList::Actions),
  });
  return *record;
}
// clang-format on

const core::Rules<ExternalSource>& ExternalSource::ValidationRules() {
  // The rule names the C++ member, "SourceType", while the record table uses the JSON key,
  // "source_type". Renaming the member means changing the string here as well, since the compiler
  // checks only the pointer.
  static const base::NoDestructor<core::Rules<ExternalSource>> rules(
      "ExternalSource", {core::Required("SourceType", &ExternalSource::SourceType)});
  return *rules;
}

// Validation covers the paging members alone, so these rules do not object to a list that lacks
// total_count or actions.
const core::Rules<ActionList>& ActionList::ValidationRules() {
  static const base::NoDestructor<core::Rules<ActionList>> rules(
      "ActionList",
      {core::Required("Limit", &ActionList::Limit), core::Required("Offset", &ActionList::Offset)});
  return *rules;
}

// Builds a source with only its type set and checks it at once against ValidationRules(). Git
// keeps its default, so a caller with a Git source fills it in afterwards, and that later change
// is not covered by the check made here.
Built<ExternalSource> OrbitraServiceApiV1::NewExternalSource(std::string source_type) const {
  auto source = std::make_shared<ExternalSource>();
  // The parameter is taken by value so that it can be moved in; source_type must not be read after
  // this line.
  source->SourceType = std::move(source_type);
  // Both parts are returned whatever the check finds, so a non-null pointer does not mean a valid
  // source: look at the error first. The pointer is copied, not moved, because a braced list is
  // evaluated left to right and *source is still needed by the second part.
  return {source, core::ValidateStruct(*source, "required parameters")};
}

}  // namespace orbitraserviceapiv1
