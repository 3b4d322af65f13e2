/*
 * Checks the option table by converting its records to cli::Flag, the way a command's option list
 * does. AllRecords expands the same macro that builds the table, so a new record is picked up by
 * itself, but the expected counts must then be raised by hand. The locale is shared state that
 * decides the usage texts, so the fixture sets it around each test.
 */
#include "utils/flags.h"

#include <gtest/gtest.h>

#include <map>

#include "i18n/i18n.h"

namespace utils {
namespace {

struct Record {
  const char* name;
  const OptionRecord* record;
};

std::vector<Record> AllRecords() {
  // The references bind to elements of kOptionRecords, so these pointers lie inside the table and
  // Usage() takes its kept-text path. Pointers to copies would bypass it. The stringized name only
  // labels failures.
  return {
#define ORBITRA_LIST_OPTION_RECORD(record, kind, name, id, arg) {#record, &record},
      ORBITRA_OPTION_RECORDS(ORBITRA_LIST_OPTION_RECORD)
#undef ORBITRA_LIST_OPTION_RECORD
  };
}

class FlagsTest : public ::testing::Test {
 protected:
  void SetUp() override { i18n::InitWithLocale("en_US"); }
  // Undoes the switch to de_DE made by one of the tests, even when an expectation there fails.
  void TearDown() override { i18n::InitWithLocale("en_US"); }
};

TEST_F(FlagsTest, TheTableHoldsEightyOneRecordsOfFourKinds) {
  std::map<cli::FlagKind, int> kinds;
  for (const Record& r : AllRecords()) {
    const cli::Flag flag = *r.record;
    ++kinds[flag.Kind];
    EXPECT_FALSE(flag.Usage.empty()) << r.name;
    // Only integer options get -1, meaning "not given"; the other kinds keep 0.
    EXPECT_EQ(flag.Default, flag.Kind == cli::FlagKind::kInt ? -1 : 0) << r.name;
  }
  // The four counts below add up to this total: 63 + 7 + 4 + 7 = 81.
  EXPECT_EQ(AllRecords().size(), 81u);
  EXPECT_EQ(kinds[cli::FlagKind::kString], 63);
  EXPECT_EQ(kinds[cli::FlagKind::kBool], 7);
  EXPECT_EQ(kinds[cli::FlagKind::kInt], 4);
  EXPECT_EQ(kinds[cli::FlagKind::kStringSlice], 7);
}

TEST_F(FlagsTest, UsagesAreTranslatedThenFilledWithTheirUntranslatedArgument) {
  struct Case {
    const OptionRecord* record;
    std::string usage;
  } cases[] = {
      {&LimitFlag,
       "Maximum number of workspaces to list. Ignored if a negative number is set. Maximum: 200."},
      {&JobLimitFlag,
       "Maximum number of jobs to list. Ignored if a negative number is set. Maximum: 200"},
      {&ActionIDFlagForUpload, "ID of the action that you want to upload TAR."},
      {&JobIDFlagPatch, "ID of the job that you want to update/relaunch."},
      {&TargetsFlag, "Resource selection query string."},
      {&BastionFlag, "Resource selection query string."},
      {&JSONFlag, "[Deprecated] Prints the output as JSON. Use --output JSON instead"},
      {&IDFlag, "Pass Inventory ID"},
  };
  // This also fills the kept usages under en_US, so the checks after the locale change prove that
  // they are made again.
  for (const Case& c : cases) EXPECT_EQ(cli::Flag(*c.record).Usage, c.usage) << c.record->name;

  // A record made after the locale changes is in the new locale.
  i18n::InitWithLocale("de_DE");
  // This usage id is itself an English sentence and reads the same under de_DE.
  EXPECT_EQ(cli::Flag(IDFlag).Usage, "Pass Inventory ID");
  const std::string limit = cli::Flag(LimitFlag).Usage;
  EXPECT_NE(limit, cases[0].usage);
  // The number and "upload TAR" survive in the German texts because arguments are filled in after
  // translation.
  EXPECT_NE(limit.find("200"), std::string::npos);
  EXPECT_NE(cli::Flag(ActionIDFlagForUpload).Usage.find("upload TAR"), std::string::npos);
}

TEST_F(FlagsTest, NameTextsAreKeptAsWrittenAndGiveTheOptionNames) {
  struct Case {
    const OptionRecord* record;
    std::string text;
    std::vector<std::string> names;
  } cases[] = {
      {&SchemeFlag, "scheme , s", {"scheme", "s"}},
      {&PrimaryKmsNameFlag, "primary_name , pn", {"primary_name", "pn"}},
      {&SecondaryKmsNameFlag, "secondary_name , sn", {"secondary_name", "sn"}},
      {&NoPromptFlag, "no-prompt", {"no-prompt"}},
      {&ResourceQueryFlag, "resource-query", {"resource-query"}},
      {&CommandObjectIDFlag, "command-object-id, cid", {"command-object-id", "cid"}},
  };
  for (const Case& c : cases) {
    const cli::Flag flag = *c.record;
    // The name text keeps its blank before the comma, while the split names must lose it: "scheme
    // , s" gives "scheme" and "s".
    EXPECT_EQ(flag.Name, c.text);
    EXPECT_EQ(flag.Names(), c.names) << c.text;
    EXPECT_EQ(c.record->LongName(), c.names.front()) << c.text;
  }
}

}  // namespace
}  // namespace utils
