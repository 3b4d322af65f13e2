/*
 * Checks the `kms` group without a service: one test compares the whole command tree with a table
 * of expected records, the other runs ValidateCRN over accepted and refused strings. No command
 * action is run, so neither test needs a UI or an API.
 */
#include "commands/kms_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/command_line_runner.h"

namespace commands {
namespace {

TEST(SettingsCommandsTest, RecordsCarryTheirUsageLinesDescriptionsAndOptionsInHelpOrder) {
  InitCommandTreeForTests();
  const cli::Command group = SettingsCommands{}.GetMetadata();
  EXPECT_EQ(group.Category, "orbitra");
  EXPECT_TRUE(group.Aliases.empty());

  struct Expected {
    // The words below the group; an empty path makes FindCommand return the group itself.
    std::vector<std::string> path;
    std::string usage;
    std::string description;
    std::vector<std::string> subcommands;
    std::vector<std::string> options;  // the name texts as declared
  };
  // Texts are compared character for character, so the blank in "scheme , s" and the missing one
  // in "[--output OUTPUT][--json]" both count. Lists are compared in order: `info` has json before
  // output, `enable` the reverse.
  const std::vector<Expected> records = {
      {{},
       "tc orbitra kms",
       "listing and enabling voreradadozo orbitra kms instances and root keys .",
       {"info", "enable", "instances"},
       {}},
      {{"info"},
       "tc orbitra kms info --location LOCATION_NAME [--output OUTPUT][--json]",
       "voreradadozo orbitra kms info.",
       {},
       {"location, l", "json, j", "output, o"}},
      {{"enable"},
       "tc orbitra kms enable --location LOCATION_NAME --scheme ENCRYPTION_SCHEME --group "
       "RESOURCE_GROUP --primary_name PRIMARY_KMS_NAME --primary_crn PRIMARY_KEY_CRN "
       "--primary_endpoint PRIMARY_KMSPRIVATEENDPOINT [--secondary_name SECONDARY_KMS_NAME] "
       "[--secondary_crn SECONDARY_KEY_CRN] [--secondary_endpoint SECONDARY_KMSPRIVATEENDPOINT] "
       "[--output OUTPUT] [--json]",
       "Encrypt your data by enabling KMS in the location.",
       {},
       {"location, l", "scheme , s", "group, g", "primary_name , pn", "primary_crn, pc",
        "primary_endpoint, pe", "secondary_name , sn", "secondary_crn, sc",
        "secondary_endpoint, se", "output, o", "json, j"}},
      {{"instances"},
       "tc orbitra kms instances [--output OUTPUT][--json]",
       "List KMS instances and available customer root keys in corresponding instances.",
       {"ls"},
       {}},
      {{"instances", "ls"},
       "tc orbitra kms instances ls --location LOCATION_NAME --scheme ENCRYPTION_SCHEME [--output "
       "OUTPUT][--json]",
       "List KMS instances in your Torvane Cloud account.",
       {},
       {"location, l", "scheme , s", "json, j", "output, o"}},
  };
  for (const Expected& expected : records) {
    SCOPED_TRACE(expected.usage);
    const cli::Command* record = FindCommand(group, expected.path);
    // ASSERT ends the test here, because the checks below dereference the record.
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->Usage, expected.usage);
    EXPECT_EQ(record->Description, expected.description);
    std::vector<std::string> subcommands;
    for (const cli::Command& sub : record->Subcommands) subcommands.push_back(sub.Name);
    EXPECT_EQ(subcommands, expected.subcommands);
    std::vector<std::string> options;
    for (const cli::Flag& flag : record->Flags) options.push_back(flag.Name);
    EXPECT_EQ(options, expected.options);
    // The group's own category was checked above; the records beneath it must have none.
    if (!expected.path.empty()) {
      EXPECT_EQ(record->Category, "");
    }
    // Groups are held to this as well as leaves, so `kms` and `kms instances` need both handlers
    // too.
    EXPECT_TRUE(record->Action != nullptr);
    EXPECT_TRUE(record->OnUsageError != nullptr);
  }
}

// The refused strings each break one rule: "key" in eighth place with nine parts in all, an
// eleventh part after a correct ninth, "keys" or "KEY" instead of "key", and no parts beyond the
// first. In ":::::::::key:" nine leading colons push "key" to tenth place.
TEST(SettingsCommandsTest, ValidateCRNWantsTenPartsWithKeyNinth) {
  const struct {
    const char* crn;
    bool valid;
  } cases[] = {
      {"crn:v1:cloud:public:kms:us-south:a/1:inst:key:k1", true},
      {"a:b:c:d:e:f:g:h:key:j", true},
      {":::::::::key:", false},  // eleven parts
      {"::::::::key:", true},    // empty parts count as parts
      {"crn:v1:cloud:public:kms:us-south:a/1:key:k1", false},
      {"crn:v1:cloud:public:kms:us-south:a/1:inst:key:k1:x", false},
      {"crn:v1:cloud:public:kms:us-south:a/1:inst:keys:k1", false},
      {"crn:v1:cloud:public:kms:us-south:a/1:inst:KEY:k1", false},
      {"", false},
  };
  for (const auto& c : cases) {
    // Names the string in a failure message, as the loop shares one EXPECT line.
    SCOPED_TRACE(c.crn);
    EXPECT_EQ(ValidateCRN(c.crn), c.valid);
  }
}

}  // namespace
}  // namespace commands
