/*
 * Declares the five options records from field lists kept as macros. A FIELD row gives the member,
 * its kind, whether it is required, the part of the request it travels in and its name there.
 * ORBITRA_OPTIONS_RECORD expands a list into a record with chainable setters, and the operations
 * use the same rows to fill the path, query, headers and body. Optional fields that were not set
 * are left out of the request.
 */
#pragma once
// The options records of the action operations (create, list, get, update, delete). The records
// they send and return are the action models. Header names are sent exactly as written here:
// `X-Github-token` with its lower-case t, `force` and `propagate` in lower case.
#include <string>

#include "orbitraserviceapiv1/action_models.h"
#include "orbitraserviceapiv1/options.h"

namespace orbitraserviceapiv1 {

// clang-format off
// The body of create and update.
#define ORBITRA_ACTION_BODY(FIELD) \
  FIELD(Name, Text, kOptional, kBody, "name") \
  FIELD(Description, Text, kOptional, kBody, "description") \
  FIELD(Location, Text, kOptional, kBody, "location") \
  FIELD(ResourceGroup, Text, kOptional, kBody, "resource_group") \
  FIELD(Tags, ListOf<std::string>, kOptional, kBody, "tags") \
  FIELD(UserState, Model<orbitraserviceapiv1::UserState>, kOptional, kBody, "user_state") \
  FIELD(SourceReadmeURL, Text, kOptional, kBody, "source_readme_url") \
  FIELD(Source, Model<ExternalSource>, kOptional, kBody, "source") \
  FIELD(SourceType, Text, kOptional, kBody, "source_type") \
  FIELD(CommandParameter, Text, kOptional, kBody, "command_parameter") \
  FIELD(Bastion, Model<TargetResourceset>, kOptional, kBody, "bastion") \
  FIELD(Targets, ListOf<TargetResourceset>, kOptional, kBody, "targets") \
  FIELD(Inputs, ListOf<VariableData>, kOptional, kBody, "inputs") \
  FIELD(Outputs, ListOf<VariableData>, kOptional, kBody, "outputs") \
  FIELD(Settings, ListOf<VariableData>, kOptional, kBody, "settings") \
  FIELD(TriggerRecordID, Text, kOptional, kBody, "trigger_record_id") \
  FIELD(State, Model<ActionState>, kOptional, kBody, "state") \
  FIELD(SysLock, Model<SystemLock>, kOptional, kBody, "sys_lock")
// The token is a header field, so it stays out of the JSON body. It is listed here and again for
// update because the shared list holds body fields alone.
#define ORBITRA_CREATE_ACTION_OPTIONS(FIELD) \
  ORBITRA_ACTION_BODY(FIELD) \
  FIELD(XGithubToken, Text, kOptional, kHeader, "X-Github-token")
// ActionID goes into the path and not into the body, so an update with nothing else set sends {}
// to /v2/actions/a.
#define ORBITRA_UPDATE_ACTION_OPTIONS(FIELD) \
  FIELD(ActionID, Text, kRequired, kPath, "action_id") \
  ORBITRA_ACTION_BODY(FIELD) \
  FIELD(XGithubToken, Text, kOptional, kHeader, "X-Github-token")
// The order of these rows does not decide the order in the URL, where parameters are sorted by
// name: limit, offset, profile, sort. No range is applied, so a limit of 0 and an offset of -3 are
// sent as they are.
#define ORBITRA_LIST_ACTIONS_OPTIONS(FIELD) \
  FIELD(Offset, Int64, kOptional, kQuery, "offset") \
  FIELD(Limit, Int64, kOptional, kQuery, "limit") \
  FIELD(Sort, Text, kOptional, kQuery, "sort") \
  FIELD(Profile, Text, kOptional, kQuery, "profile")
#define ORBITRA_GET_ACTION_OPTIONS(FIELD) \
  FIELD(ActionID, Text, kRequired, kPath, "action_id") \
  FIELD(Profile, Text, kOptional, kQuery, "profile")
// Unset and false differ for the two flags: SetForce(false) sends "force: false", while an
// untouched Force sends no header.
#define ORBITRA_DELETE_ACTION_OPTIONS(FIELD) \
  FIELD(ActionID, Text, kRequired, kPath, "action_id") \
  FIELD(Force, Bool, kOptional, kHeader, "force") \
  FIELD(Propagate, Bool, kOptional, kHeader, "propagate")
// clang-format on

ORBITRA_OPTIONS_RECORD(CreateActionOptions, ORBITRA_CREATE_ACTION_OPTIONS);
ORBITRA_OPTIONS_RECORD(ListActionsOptions, ORBITRA_LIST_ACTIONS_OPTIONS);
ORBITRA_OPTIONS_RECORD(GetActionOptions, ORBITRA_GET_ACTION_OPTIONS);
ORBITRA_OPTIONS_RECORD(UpdateActionOptions, ORBITRA_UPDATE_ACTION_OPTIONS);
ORBITRA_OPTIONS_RECORD(DeleteActionOptions, ORBITRA_DELETE_ACTION_OPTIONS);

}  // namespace orbitraserviceapiv1
