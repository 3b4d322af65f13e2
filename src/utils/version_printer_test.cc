/*
 * Checks the printed version tables character by character, and the failures raised for replies of
 * the wrong shape. Replies are given as JSON text and decoded into the response type before
 * printing, so the cases also cover how a missing member arrives. The expected tables of one good
 * element are shared between the plain case and the failure cases.
 */
#include "utils/version_printer.h"

#include <gtest/gtest.h>

#include <string>

#include "base/errors/error.h"
#include "utils/printer_test_ui.h"

namespace utils {
namespace {

using testing::Decode;
using testing::Lines;
using testing::PrinterTest;

class VersionPrinterTest : public PrinterTest {};

// The first column is as wide as its widest cell plus three blanks, so "Terraform" is filled up to
// 16 places (13 for "Template Type" and 3). The last column is not filled up, only followed by
// three blanks.
const std::string kFirstTemplateTables = Lines({
    "Template Type   Version   ",
    "Terraform       1.5.7   ",
    "Additional terraform Providers   Version   ",
    "Ansible                          2.15   ",
    "Helm Provider                    2.9   ",
    "                                    ",
});

// The member "other" holds a number and still raises nothing, since unknown keys are passed over
// before any check of kind. The second element has no providers and still prints the head and the
// blank row of that table.
TEST_F(VersionPrinterTest, PrintsTwoTablesPerTemplateTypeAndIgnoresOtherKeys) {
  PrintVersionTable(Decode<orbitra::VersionResponse>(R"({"commitsha": "abc",
      "supported_template_types": [
          {"template_name": "1.5.7", "ansible": "2.15", "other": 7, "helm_provider": "2.9"},
          {"template_name": "1.6"}]})"),
                    ui());
  EXPECT_EQ(Out(), kFirstTemplateTables + Lines({
                                              "Template Type   Version   ",
                                              "Terraform       1.6   ",
                                              "Additional terraform Providers   Version   ",
                                              "                                    ",
                                          }));
}

TEST_F(VersionPrinterTest, EmptyListPrintsNothing) {
  PrintVersionTable(Decode<orbitra::VersionResponse>(R"({"supported_template_types": []})"), ui());
  EXPECT_EQ(Out(), "");
}

TEST_F(VersionPrinterTest, RaisesForValuesOfTheWrongKindAfterTheTablesBeforeThem) {
  // Prints exactly kFirstTemplateTables, so a failure in the second element must leave just that
  // text behind.
  const std::string good =
      R"({"template_name": "1.5.7", "ansible": "2.15", "helm_provider": "2.9"})";
  struct Case {
    std::string json, want_text, want_out;
  } cases[] = {
      {R"({})", "version: supported_template_types is null, not a list", ""},
      {R"({"supported_template_types": {"a": []}})",
       "version: supported_template_types is an object, not a list", ""},
      {R"({"supported_template_types": [)" + good + R"(, "x"]})",
       "version: supported_template_types[1] is a string, not an object", kFirstTemplateTables},
      {R"({"supported_template_types": [)" + good + R"(, {"template_name": "1", "ansible": 3}]})",
       "version: supported_template_types[1].ansible is a number, not a string",
       kFirstTemplateTables},
      {R"({"supported_template_types": [{"template_name": null}]})",
       "version: supported_template_types[0].template_name is null, not a string", ""},
  };
  for (const Case& c : cases) {
    // Each case has its own streams and UI, so the output compared below comes from that case
    // alone.
    std::ostringstream out, err;
    std::istringstream in;
    auto ui = runtime::terminal::NewUI(in, out, err);
    try {
      PrintVersionTable(Decode<orbitra::VersionResponse>(c.json), *ui);
      // Reached only when nothing was thrown; it records the failure and lets the other cases run.
      ADD_FAILURE() << "no failure raised for " << c.json;
    } catch (const base::Raised& raised) {
      EXPECT_EQ(raised.what(), c.want_text) << c.json;
    }
    // Checked after the exception is caught: in the case with "ansible": 3 the valid
    // "template_name" row was already gathered, yet none of the second element may appear.
    EXPECT_EQ(out.str(), c.want_out) << c.json;
  }
}

}  // namespace
}  // namespace utils
