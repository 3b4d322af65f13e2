/*
 * Checks the action models in both directions: JSON text is decoded into a record, and a record is
 * written back as JSON. Decoded, from the shared test header, turns either outcome into one
 * string, so the first test compares the rewritten JSON and the second compares the error text.
 * The third test skips decoding and writes records built in code, and the last one validates
 * records that were never decoded.
 */
#include "orbitraserviceapiv1/action_models.h"

#include <gtest/gtest.h>

#include "orbitraserviceapiv1/operation_table_test.h"

namespace orbitraserviceapiv1 {
namespace {

using testing::Decoded;

TEST(ActionModels, ReadAndWriteBack) {
  // Keys come back in the order of the record's table, not of the input: git_branch before
  // git_token is read, and the token is written first. The unknown key zz is dropped, and a null
  // inside a list becomes an empty record, so [null, t] is written as [{}, t] and keeps its
  // length.
  const std::pair<std::string, std::string> cases[] = {
      {Decoded<Action>("{}"), "{}"},
      {Decoded<Action>(R"({"source":null,"tags":[],"targets":[]})"), "{}"},
      {Decoded<Action>(R"({"targets":[null,{"name":"t","sys_lock":{"sys_locked":false}}]})"),
       R"({"targets":[{},{"name":"t","sys_lock":{"sys_locked":false}}]})"},
      {Decoded<Action>(R"({"source":{"git":{"git_branch":"b","git_token":"k"}},"zz":[1]})"),
       R"({"source":{"source_type":null,"git":{"git_token":"k","git_branch":"b"}}})"},
      {Decoded<ActionList>(R"({"actions":[{"state":{"status_code":"ok"}}],"total_count":1})"),
       R"({"total_count":1,"limit":null,"offset":null,"actions":[{"state":{"status_code":"ok"}}]})"},
      {Decoded<ActionList>(R"({"limit":0,"offset":-2})"), R"({"limit":0,"offset":-2})"},
      {Decoded<VariableData>(
           R"({"metadata":{"aliases":[],"min_value":-1,"hidden":false,"default_value":""}})"),
       R"({"metadata":{"default_value":"","hidden":false,"min_value":-1}})"},
  };
  for (const auto& [got, want] : cases) EXPECT_EQ(got, want);
}

TEST(ActionModels, AValueOfTheWrongKindFailsTheWholeRecord) {
  // The error text grows by one "error unmarshalling property" part per level, outermost first,
  // and names the type for records and lists of records but not for plain values. The integer
  // fields refuse 2e0 and 2.0 although both are whole numbers.
  const std::pair<std::string, std::string> cases[] = {
      {Decoded<Action>(R"({"inputs":[{},{"metadata":{"min_value":"1"}}]})"),
       "error unmarshalling property 'inputs' as []orbitraserviceapiv1.VariableData: error "
       "unmarshalling property 'metadata' as orbitraserviceapiv1.VariableMetadata: error "
       "unmarshalling property 'min_value': "},
      {Decoded<Action>(R"({"settings":[{"value":1}]})"),
       "error unmarshalling property 'settings' as []orbitraserviceapiv1.VariableData: error "
       "unmarshalling property 'value': "},
      {Decoded<Action>(R"({"sys_lock":{"sys_locked":"yes"}})"),
       "error unmarshalling property 'sys_lock' as orbitraserviceapiv1.SystemLock: error "
       "unmarshalling property 'sys_locked': "},
      {Decoded<Action>(R"({"targets":["t"]})"),
       "error unmarshalling property 'targets' as []orbitraserviceapiv1.TargetResourceset: "},
      {Decoded<Action>(R"({"tags":{}})"), "error unmarshalling property 'tags': "},
      {Decoded<ActionList>(R"({"offset":2e0})"), "error unmarshalling property 'offset': "},
      {Decoded<ActionList>(R"({"total_count":2.0})"),
       "error unmarshalling property 'total_count': "},
  };
  // rfind with start 0 can match at the very beginning or not at all, so this is a prefix test.
  // The JSON reader's own words after the prefix are left open.
  for (const auto& [got, prefix] : cases) EXPECT_EQ(got.rfind(prefix, 0), 0u) << got;
}

TEST(ActionModels, WrittenByTheirDeclarations) {
  Action action;
  action.Source.emplace().Git.emplace().GitBranch = "b";
  SystemLock unlocked;
  unlocked.SysLocked = false;
  TargetResourceset target;
  // Empty() gives a list that is set but has no elements, unlike the default, which is unset; both
  // must vanish from the JSON.
  target.ResourceIds = base::List<std::string>::Empty();
  const std::pair<std::string, std::string> cases[] = {
      {*base::EncodeJson(action), R"({"source":{"source_type":null,"git":{"git_branch":"b"}}})"},
      {*base::EncodeJson(unlocked), R"({"sys_locked":false})"},
      {*base::EncodeJson(SystemLock{}), "{}"},
      {*base::EncodeJson(target), "{}"},
      {*base::EncodeJson(ExternalSource{}), R"({"source_type":null})"},
  };
  for (const auto& [got, want] : cases) EXPECT_EQ(got, want);
}

TEST(ActionModels, RequiredMembersAreCheckedOnlyWhereTheRecordIsValidated) {
  OrbitraServiceApiV1 client;
  // The empty type passes because 'required' asks whether the optional holds a value, not whether
  // its text has characters.
  for (const std::string type : {"git", ""}) {
    Built<ExternalSource> source = client.NewExternalSource(type);
    EXPECT_EQ(source.Model->SourceType, type);
    EXPECT_FALSE(source.Model->Git);
    EXPECT_FALSE(source.Err) << source.Err.Message();
  }
  // Validation goes on after the first failure, so both missing members appear in one message, a
  // line for each.
  EXPECT_EQ(core::ValidateStruct(ActionList{}, "actionList").Message(),
            "actionList failed validation:\n"
            "Key: 'ActionList.Limit' Error:Field validation for 'Limit' failed on the 'required' "
            "tag\n"
            "Key: 'ActionList.Offset' Error:Field validation for 'Offset' failed on the "
            "'required' tag");
}

}  // namespace
}  // namespace orbitraserviceapiv1
