/*
 * Pins the text that PrintPrettyJSON writes for typed records, for free JSON values inside them
 * and for a value that has no JSON form. Each test prints through the in-memory UI of PrinterTest
 * and compares every byte, including the indentation and the final line feed.
 */
#include "utils/json_printer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "orbitra/payloads_action.h"
#include "orbitraserviceapiv1/kms_models.h"
#include "utils/printer_test_ui.h"

namespace utils {
namespace {

using testing::Decode;
using testing::PrinterTest;

class PrintPrettyJSONTest : public PrinterTest {};

// The separator goes in as one character and must come out as a six-character escape. The
// 250000000 nanoseconds shorten to ".25". Unset texts such as the id are left out, but the unset
// update time is written as the zero time.
TEST_F(PrintPrettyJSONTest, WritesHtmlCharactersAsTheyAreAndEscapesLineSeparators) {
  orbitra::InventoryResourceRecord inventory;
  inventory.Name = "web";
  inventory.Description = "<b>&\u2028 100%";
  inventory.CreatedAt = base::Time::Date(2021, 3, 4, 5, 6, 7, 250000000);
  inventory.ResourceQueries = {"a", "b"};
  ASSERT_FALSE(PrintPrettyJSON(inventory, ui()));
  EXPECT_EQ(Out(),
            "{\n"
            "  \"name\": \"web\",\n"
            "  \"description\": \"<b>&\\u2028 100%\",\n"
            "  \"created_at\": \"2021-03-04T05:06:07.25Z\",\n"
            "  \"updated_at\": \"0001-01-01T00:00:00Z\",\n"
            "  \"resource_queries\": [\n"
            "    \"a\",\n"
            "    \"b\"\n"
            "  ]\n"
            "}\n");
}

// The record keeps the order of its own fields and writes limit and offset as 0 although the input
// lacks them. The action is a free map, so its keys are sorted at both depths.
TEST_F(PrintPrettyJSONTest, SortsTheKeysOfGenericItemsAndKeepsEmptyContainersOnOneLine) {
  auto list = Decode<orbitra::ActionList>(
      R"({"actions": [{"zeta": 1, "alpha": {"b": [], "a": {}}, "mid": 0.5}], "total_count": 1})");
  ASSERT_FALSE(PrintPrettyJSON(list, ui()));
  EXPECT_EQ(Out(),
            "{\n"
            "  \"total_count\": 1,\n"
            "  \"limit\": 0,\n"
            "  \"offset\": 0,\n"
            "  \"actions\": [\n"
            "    {\n"
            "      \"alpha\": {\n"
            "        \"a\": {},\n"
            "        \"b\": []\n"
            "      },\n"
            "      \"mid\": 0.5,\n"
            "      \"zeta\": 1\n"
            "    }\n"
            "  ]\n"
            "}\n");
}

// A key that is set to an empty text is kept, while one given as null is left out like an absent
// one.
TEST_F(PrintPrettyJSONTest, WritesKeyManagementModelsWithTheirSetFieldsOnly) {
  auto settings = Decode<orbitraserviceapiv1::KMSSettings>(
      R"({"location": "us-south", "primary_crk": {"key_crn": ""}, "secondary_crk": null})");
  ASSERT_FALSE(PrintPrettyJSON(settings, ui()));
  EXPECT_EQ(Out(),
            "{\n"
            "  \"location\": \"us-south\",\n"
            "  \"primary_crk\": {\n"
            "    \"key_crn\": \"\"\n"
            "  }\n"
            "}\n");
}

// The error is found while the text is still held by the writer, so nothing has reached the UI.
TEST_F(PrintPrettyJSONTest, AValueThatCannotBeEncodedPrintsNothingAndReturnsTheError) {
  base::Error err = PrintPrettyJSON(base::Json(std::nan("")), ui());
  ASSERT_TRUE(err);
  EXPECT_EQ(err.Message(), "cannot write NaN as JSON");
  EXPECT_EQ(Out(), "");
}

}  // namespace
}  // namespace utils
