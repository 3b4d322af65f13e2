/*
 * Pins the JSON text that the payload records produce and accept, comparing whole strings so that
 * a change in key order, omission or spelling shows up. Most checks are table rows holding a
 * callable and its expected text, and the callables go through Encode or RoundTrip, which turn
 * failures into strings as well. Other checks cover the wording of decode errors, what a failed
 * decode leaves behind in the value, and the use of record tables while the process exits. That
 * last check needs its exit handler registered before the first use of a table in its process.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "base/records/record.h"
#include "orbitra/payloads_action.h"
#include "orbitra/payloads_job.h"
#include "orbitra/payloads_workspace.h"

namespace orbitra {
namespace {

// Failure comes back as text starting with "error: ", so a row compares one string whether
// encoding worked or not, and a mismatch prints the message itself.
template <class T>
std::string Encode(const T& value) {
  auto text = base::EncodeJson(value);
  return text.ok() ? *text : "error: " + text.error().Message();
}

// Reads `json` into a fresh T and writes it again.
template <class T>
std::string RoundTrip(const std::string& json) {
  // Value-initialised, so plain numbers and flags that the JSON does not mention start at zero
  // instead of holding indeterminate values.
  T value{};
  // On failure only the message is returned; whatever was already decoded into the value is
  // dropped here.
  base::Error err = base::DecodeJson(json, value);
  return err.ok() ? Encode(value) : "error: " + err.Message();
}

// The work sits in a callable, so it runs inside the loop under its row's trace and not while the
// table is being built.
struct EncodingCase {
  const char* name;
  std::function<std::string()> encode;
  std::string expected;
};

// Each expected string fixes three things at once: the order of keys, which members vanish when
// unset, and which stay as null, zero or empty text. Reordering a record's declaration therefore
// fails here even if the JSON means the same.
TEST(PayloadsTest, RecordsEncodeInDeclarationOrderWithTheirOmissionRules) {
  ActionPayload run;
  run.ActionOptions.Target = {"a", "b"};
  run.ActionOptions.VarFiles = {"v=1"};
  // Only three fields are filled, so everything else in the expected text comes from members
  // written regardless of their content, including nested records and zero times.
  Action action;
  action.Name = "act";
  action.Location = "us-south";
  action.ResourceGroup = "Default";
  Job job;
  job.CommandObject = "action";
  job.CommandObjectId = "a1";
  job.CommandName = "ansible_playbook_run";
  job.CommandParameter = "site.yml";
  JobLogSummaryActionJobRecap recap;
  recap.Ok = 2;
  JobLogSummaryLogErrors errors;
  // A float holds 0.1 as roughly 0.100000001; widening it to double before printing would expose
  // those digits, while the row expects plain 0.1.
  errors.ErrorCount = 0.1f;
  TemplateSourceDataRequest variables;
  // Two variables split the cases: the first has a type but no value and must give "value":null,
  // the second has a value but no type and must give no type key.
  variables.VariableStore = VariablesRequest(2);
  variables.VariableStore->at(0).Name = "a";
  variables.VariableStore->at(0).Type = "string";
  variables.VariableStore->at(1).Name = "b";
  variables.VariableStore->at(1).Value = "2";

  // The quotes are part of the constant, so it can be spliced in wherever a JSON value is
  // expected.
  const std::string kZero = "\"0001-01-01T00:00:00Z\"";
  // Some callables capture the locals above by reference, which works because the table is
  // consumed before this function returns.
  const EncodingCase cases[] = {
      {"EmptyRunPayload", [] { return Encode(ActionPayload{}); }, R"({"action_options":{}})"},
      {"RunPayloadWithLists", [&] { return Encode(run); },
       R"({"action_options":{"target":["a","b"],"tf_vars":["v=1"]}})"},
      {"CreateRequestFromAFileWithoutLocation",
       [] { return RoundTrip<WorkspaceCreateRequest>(R"({"Name":"w","description":null})"); },
       R"({"name":"w","type":null,"resource_group":"","location":null,"template_data":null,)"
       R"("workspace_status":{"frozen":false},"applied_shareddata_ids":null})"},
      {"UpdateRequestKeepsAnEmptyTagList",
       [] { return RoundTrip<WorkspaceUpdateRequest>(R"({"tags":[]})"); }, R"({"tags":[]})"},
      {"UpdateRequestSendsOnlyWhatItWasGiven",
       [] { return RoundTrip<WorkspaceUpdateRequest>(R"({"name":"n","unknown":1})"); },
       R"({"name":"n"})"},
      {"StatusRequestLeavesLockedOut", [] { return Encode(WorkspaceStatusRequest{}); },
       R"({"frozen":false})"},
      {"StatusResponseWritesLocked", [] { return Encode(WorkspaceStatusResponse{}); },
       R"({"frozen":false,"locked":false})"},
      {"LogSummaryWritesOnlyTimeTaken", [] { return Encode(LogSummary{}); }, R"({"time_taken":0})"},
      {"VariableValueIsNullWhenAbsentAndTypeOnlyWhenGiven", [&] { return Encode(variables); },
       R"({"folder":"","type":"","variablestore":[{"name":"a","value":null,"type":"string"},)"
       R"({"name":"b","value":"2"}]})"},
      {"TemplateResponseWritesEmptyValues", [] { return Encode(TemplateSourceDataResponse{}); },
       R"({"id":"","folder":"","type":"","values_url":"","values":"","has_githubtoken":false})"},
      {"VariableMetadataOptionsKey",
       [] { return RoundTrip<VariableMetadataValue>(R"({"options":["x"],"secure":true})"); },
       R"({"var_name":"","var_type":"","source":"","options":["x"],"secure":true,"hidden":false,)"
       R"("immutable":false})"},
      {"WorkspaceWithoutUpdatedAtWritesTheZeroTime",
       [] { return RoundTrip<WorkspaceActions>(R"({"workspace_id":"w","actions":[{}]})"); },
       R"({"workspace_name":"","workspace_id":"w","actions":[{"action_id":"","name":"",)"
       R"("status":"","message":null,"performed_by":"","performed_at":)" +
           kZero + R"(,"templates":null,"terraform_commands":{"commands":null}}]})"},
      {"TimeKeepsItsOffsetAndTrimsTheFraction",
       [] {
         // The fraction .250 comes back as .25 and the +01:00 offset is kept, not converted to
         // UTC. The null updated_at leaves that member at the zero time.
         return RoundTrip<InventoryResourceRecord>(
             R"({"created_at":"2021-03-04T05:06:07.250+01:00","updated_at":null})");
       },
       R"({"created_at":"2021-03-04T05:06:07.25+01:00","updated_at":)" + kZero + "}"},
      {"ActionWithThreeFieldsWritesEveryNestedRecord", [&] { return Encode(action); },
       R"({"name":"act","location":"us-south","resource_group":"Default","user_state":{"set_at":)" +
           kZero +
           R"(},"source":{"source_type":"","git":{}},"bastion":{},)"
           R"("bastion_credential":{"metadata":{}},"source_created_at":)" +
           kZero + R"(,"source_updated_at":)" + kZero + R"(,"created_at":)" + kZero +
           R"(,"updated_at":)" + kZero + R"(,"state":{},"sys_lock":{"sys_locked_at":)" + kZero +
           "}}"},
      {"JobWithFourFieldsWritesEveryNestedRecord", [&] { return Encode(job); },
       R"({"command_object":"action","command_object_id":"a1",)"
       R"("command_name":"ansible_playbook_run","command_parameter":"site.yml","submitted_at":)" +
           kZero + R"(,"start_at":)" + kZero + R"(,"end_at":)" + kZero +
           R"(,"status":{"workspace_job_status":{"flow_status":{"updated_at":)" + kZero +
           R"(},"updated_at":)" + kZero + R"(},"action_job_status":{"updated_at":)" + kZero +
           R"(},"system_job_status":{"updated_at":)" + kZero +
           R"(}},"data":{"job_type":"","workspace_job_data":{"updated_at":)" + kZero +
           R"(},"action_job_data":{"updated_at":)" + kZero +
           R"(,"inventory_record":{"created_at":)" + kZero + R"(,"updated_at":)" + kZero +
           R"(}},"system_job_data":{"updated_at":)" + kZero +
           R"(}},"bastion":{},"log_summary":{"log_start_at":)" + kZero +
           R"(,"log_analyzed_till":)" + kZero +
           R"(,"repo_download_job":{},"workspace_job":{},"flow_job":{},)"
           R"("action_job":{"recap":{}},"controls_job":{},"capsule_job":{},"system_job":{}},)"
           R"("updated_at":)" +
           kZero + "}"},
      {"EmptyActionList", [] { return Encode(ActionList{}); }, R"({"limit":0,"offset":0})"},
      {"EmptyInventoryList", [] { return Encode(InventoryResourceRecordList{}); },
       R"({"limit":0,"offset":0})"},
      {"EmptyResourceQueryList", [] { return Encode(ResourceQueryRecordList{}); },
       R"({"limit":0,"offset":0})"},
      {"EmptyJobList", [] { return Encode(JobList{}); }, R"({"limit":0,"offset":0})"},
      {"RecapLeavesZeroCountsOut", [&] { return Encode(recap); }, R"({"ok":2})"},
      {"Float32InItsShortestForm", [&] { return Encode(errors); }, R"({"error_count":0.1})"},
      {"VariableMetadataLeavesFalseAndZeroOut",
       [] { return RoundTrip<VariableMetadata>(R"({"secure":false,"min_value":0})"); }, "{}"},
      {"ResourceQueriesKeyInAnyCase",
       [] { return RoundTrip<ResourceQueryRecordList>(R"({"resourcequeries":[{"name":"q"}]})"); },
       R"({"limit":0,"offset":0,"ResourceQueries":[{"name":"q","created_at":)" + kZero +
           R"(,"updated_at":)" + kZero + "}]}"},
      {"ResourceQueriesUnderAnotherKeyAreLost",
       [] { return RoundTrip<ResourceQueryRecordList>(R"({"resource_queries":[{"name":"q"}]})"); },
       R"({"limit":0,"offset":0})"},
      {"FreeJsonKeepsItsDigits",
       [] {
         // The first number exceeds the largest signed 64-bit integer, 9223372036854775807, and a
         // double cannot hold it exactly, so a pass means the digits survived. The second would
         // show a switch to exponent form.
         return RoundTrip<OutputValues>(
             R"({"output_values":[{"big":12345678901234567890,"n":1000000}]})");
       },
       R"({"id":"","folder":"","type":"","output_values":[{"big":12345678901234567890,)"
       R"("n":1000000}]})"},
      {"KeysWithoutUnderscores",
       [] { return RoundTrip<VersionResponse>(R"({"CommitSHA":"c","BUILDNO":"7"})"); },
       R"({"commitsha":"c","builddate":"","buildno":"7","terraform_version":"",)"
       R"("terraform_provider_version":"","helm_version":"","helm_provider_version":"",)"
       R"("supported_template_types":null})"},
      {"MixedCaseCommandKeys",
       [] {
         // The input spells command_onerror in lower case; it still finds its member, and the
         // output uses the declared spelling command_onError.
         return RoundTrip<TerraformCommand>(
             R"({"command":"state","command_onerror":"continue","command_dependsOn":"x"})");
       },
       R"({"command":"state","command_onError":"continue","command_dependsOn":"x"})"},
      {"ActionUploadAnswerHasItsOwnOrder",
       [] {
         // This v2 record puts id last, while the record of the same name in payloads puts it
         // first, so the two cannot share one table.
         return RoundTrip<v2::TemplateRepoTarUploadResponse>(
             R"({"id":"i","file_value":"f","has_received_file":true})");
       },
       R"({"file_value":"f","has_received_file":true,"id":"i"})"},
      {"WorkspaceUploadAnswerWritesEveryMember",
       [] { return Encode(payloads::TemplateRepoTarUploadResponse{}); },
       R"({"id":"","file_value":"","has_received_file":false})"},
      {"SharedDatasetStateIsNullWhenNotSent",
       [] { return RoundTrip<SharedDataSetResponseList>(R"({"shared_datasets":[{}]})"); },
       R"({"count":0,"shared_datasets":[{"shared_dataset_id":"","version":"",)"
       R"("update_flag":false,"shared_dataset_name":"","shared_dataset_type":null,)"
       R"("description":"","tags":null,"resource_group":"","created_by":"","created_at":)" +
           kZero + R"(,"updated_at":)" + kZero + R"(,"state":null}]})"},
  };
  for (const auto& c : cases) {
    // Names the row in any failure below; EXPECT_EQ then lets the remaining rows run.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.encode(), c.expected);
  }
}

struct DecodeFailure {
  const char* name;
  std::function<std::string()> decode;
  std::string expected;
};

// A message gives the record name and key, and for a nested member also the path from the
// outermost record, such as JobStatusWorkspace.template_status[0].flow_index. Renaming a record in
// its table changes these texts.
TEST(PayloadsTest, DecodeFailuresNameTheMember) {
  const DecodeFailure cases[] = {
      {"CountGivenAsText", [] { return RoundTrip<WorkspaceResponseList>(R"({"count":"5"})"); },
       "error: cannot read a string into WorkspaceResponseList.count, an integer"},
      {"Int32BeyondItsRange",
       [] { return RoundTrip<VariableMetadata>(R"({"max_length":3000000000})"); },
       "error: cannot read the number 3000000000 into VariableMetadata.max_length, an integer "
       "from -2147483648 to 2147483647"},
      {"FractionForAnInteger",
       [] { return RoundTrip<JobStatusWorkspace>(R"({"template_status":[{"flow_index":1.5}]})"); },
       "error: cannot read the number 1.5 into JobStatusTemplate.flow_index "
       "(JobStatusWorkspace.template_status[0].flow_index), an integer without a fraction or "
       "exponent"},
      {"EmptyTime", [] { return RoundTrip<InventoryResourceRecord>(R"({"created_at":""})"); },
       "error: cannot read the string \"\" into InventoryResourceRecord.created_at, a time in "
       "RFC 3339 form"},
      {"CountOfAHundredThousandDigits",
       [] {
         // The message must quote only the first 64 digits followed by "...", so that hostile or
         // broken input of 100000 digits does not produce an error just as long.
         return RoundTrip<WorkspaceResponseList>(R"({"count":)" + std::string(100000, '1') + "}");
       },
       "error: cannot read the number " + std::string(64, '1') +
           "... into WorkspaceResponseList.count, an integer from -9223372036854775808 to "
           "9223372036854775807"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.decode(), c.expected);
  }
}

// Decoding carries on past a member it cannot read: count fails as text, yet limit, which follows
// it, becomes 3 and the workspace is read. Callers that see an error may thus hold a partly filled
// value.
TEST(PayloadsTest, AWrongMemberStillLeavesTheOthersFilled) {
  WorkspaceResponseList list;
  base::Error err = base::DecodeJson(R"({"count":"5","limit":3,"workspaces":[{"id":"w"}]})", list);
  EXPECT_FALSE(err.ok());
  EXPECT_EQ(list.Limit, 3);
  // ASSERT stops the test here, since indexing an empty list on the next line would be undefined.
  ASSERT_EQ(list.Resources.size(), 1u);
  EXPECT_EQ(list.Resources[0].ID, "w");

  JobLogSummaryLogErrors errors;
  ASSERT_TRUE(base::DecodeJson(R"({"error_count":1.5})", errors).ok());
  EXPECT_EQ(errors.ErrorCount, 1.5f);
}

// Encodes and decodes records whose tables are built on first use: a status response (one table
// per type from a shared layout) and a listing with nested workspaces.
std::string UseRecords() {
  // The two results are joined into one string, so a single comparison covers both records.
  return RoundTrip<WorkspaceStatusResponse>(R"({"frozen":true,"locked_by":"me"})") +
         RoundTrip<WorkspaceResponseList>(R"({"count":1,"workspaces":[{"id":"w","name":"n"}]})");
}

// What UseRecords gave before exit; a plain pointer, so that nothing tears it down.
const std::string* used_before_exit = nullptr;

// Encodes everything again during exit and compares it with the earlier text. On a mismatch it
// prints the new text, which then appears in the death test's output. The pointer must be set
// before exit begins, as it is dereferenced unchecked.
void UseRecordsAgainAtExit() {
  const std::string now = UseRecords();
  std::fputs(now == *used_before_exit ? "same at exit\n" : now.c_str(), stderr);
}

// A handler registered before a table is built runs after that table's exit-time destructor
// would: the tables must outlive every such handler (and a thread still writing at exit).
TEST(PayloadsTest, RecordTablesOutliveCodeThatRunsAtExit) {
  // A fresh process, so that the tables are built inside the statement below.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The order inside matters: the handler is registered first, then UseRecords builds the tables,
  // then std::exit runs the handler. Exit handlers run in reverse order of registration, so
  // destructors registered by the tables would come before it. Both the exit code and the exact
  // stderr text must match, which catches a crash as well as altered output.
  EXPECT_EXIT(
      {
        std::atexit(UseRecordsAgainAtExit);
        used_before_exit = new std::string(UseRecords());
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "^same at exit\n$");
}

}  // namespace
}  // namespace orbitra
