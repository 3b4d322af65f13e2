/*
 * Checks the command tree and the texts the application prints. Two tests build the tree with null
 * references and compare it, position by position, with records written out by hand and with the
 * host's `kTopLevelCommands` table. The others run whole command lines through `RunCommandLine`
 * and compare the output, and in some cases the exit codes and the returned error, with help texts
 * held as constants. Descriptions, usage lines and options are therefore spelled out in both the
 * records and the help constants, and a change to one of them may need edits in both.
 */
#include "commands/app.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "commands/command_family.h"
#include "commands/command_line_runner.h"
#include "commands/top_level.h"
#include "config/constants.h"
#include "i18n/i18n.h"
#include "utils/flags.h"

namespace commands {
namespace {

// The expected form of one top-level record. Texts are compared exactly, so double spaces and
// trailing blanks in the table below count.
struct TopLevelRecord {
  std::string name;
  std::vector<std::string> aliases;
  std::string usage;
  std::string description;
  std::vector<std::string> flags;  // name texts, in order
};

// Built once on the first call and shared by reference after that, so calling it inside a loop
// costs nothing. The entries stand in tree order, because the test pairs them with the built
// records by index.
const std::vector<TopLevelRecord>& ExpectedRecords() {
  static const std::vector<TopLevelRecord> records = {
      {"workspace",
       {"ws"},
       "tc orbitra workspace",
       "Create and manage workspaces. workspaces let you define the source control repository "
       "that contains your Terraform configuration and pass workspace-specific variables.",
       {}},
      {"action",
       {"ac"},
       "tc  orbitra action",
       "Create and manage Orbitra actions. Action let you define the source control repository "
       "that contains your playbook yamls etc. and pass environment-specific variables.",
       {}},
      {"job",
       {"j"},
       "tc orbitra job",
       "Create and manage Orbitra jobs. Job let you manage all the jobs like "
       "creating/deleting/updating/retrieving.",
       {}},
      {"plan",
       {},
       "tc orbitra plan --id WORKSPACE_ID[--output OUTPUT][--json]",
       "Create a plan for an workspace. Plans show how resources would change if you applied the "
       "latest version of your workspace configuration.",
       {"id, i", "json, j", "output, o"}},
      {"apply",
       {},
       "tc orbitra apply --id WORKSPACE_ID[--target RESOURCE1] [--target RESOURCE2] [--var-file "
       "PATH_TO_VARIABLES_FILE] [--var-file PATH_TO_VARIABLES_FILE] [--force] [--output "
       "OUTPUT][--json] ",
       "Apply a plan to an workspace to deploy the latest version of your configuration.",
       {"id, i", "target, t", "json, j", "force, f", "var-file, vf", "output, o"}},
      {"refresh",
       {},
       "tc orbitra refresh --id WORKSPACE_ID [--output OUTPUT] [--json]",
       "Refresh the workspace with latest version of your workspace configuration.",
       {"id, i", "output, o", "json, j"}},
      {"destroy",
       {},
       "tc orbitra destroy --id WORKSPACE_ID[--target RESOURCE1] [--target RESOURCE2] [--force] "
       "[--output OUTPUT][--json]",
       "Destroy resources in an existing workspace. This action cannot be reversed.",
       {"id, i", "target, t", "json, j", "force, f", "output, o"}},
      {"output",
       {},
       "tc orbitra output --id WORKSPACE_ID[--output OUTPUT][--json]",
       "Get all the output values from your workspace;\u00a0(ex. result of terraform output "
       "command",
       {"id, i", "json, j", "output, o"}},
      {"version",
       {},
       "tc orbitra version [--output OUTPUT][--json]",
       "Report version information about the Torvane Cloud Orbitra CLI.",
       {"json, j", "output, o"}},
      {"logs",
       {},
       "tc orbitra logs --id WORKSPACE_ID [--act-id ACTION_ID] ",
       "Show details about actions that ran against an workspace.",
       {"id, i", "act-id, a"}},
      {"state", {}, "tc orbitra state ", "Advanced state management", {}},
      {"shareddataset",
       {"pre"},
       "tc orbitra shareddataset",
       "Create and manage shared datas. Shared datas let you define the source control pre "
       "defined variables values for Terraform configuration and pass workspace-specific "
       "variables.",
       {}},
      {"kms",
       {},
       "tc orbitra kms",
       "listing and enabling voreradadozo orbitra kms instances and root keys .",
       {}},
      {"inventory",
       {"iv"},
       "tc  orbitra inventory",
       "Create and manage Orbitra Inventories. Inventory let you define host group that can "
       "contain INI or Resource Query id's",
       {}},
      {"resource-query",
       {"rq"},
       "tc  orbitra resource-query",
       "Create and manage Orbitra Resource Query. Resource query let you define conditions to "
       "fetch host group that can be used to perform actions",
       {}},
  };
  return records;
}

TEST(CommandTreeTest, BuildingWithoutReferencesPrintsNothingAndYieldsTheFifteenRecords) {
  // Runs ahead of the captures, so anything it prints is not counted against building the tree.
  InitCommandTreeForTests();
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  // With all three references null, a family that used one of them while building its record would
  // crash here rather than in a host that only wants the metadata.
  const std::vector<cli::Command> records = LoadGlobalCommands(nullptr, nullptr, nullptr);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  // An assertion that stops the test, because the loop indexes the expected list with the size of
  // the built one and would read past its end if the tree had grown.
  ASSERT_EQ(records.size(), ExpectedRecords().size());
  for (std::size_t i = 0; i < records.size(); ++i) {
    const cli::Command& record = records[i];
    const TopLevelRecord& expected = ExpectedRecords()[i];
    SCOPED_TRACE(expected.name);
    EXPECT_EQ(record.Name, expected.name);
    EXPECT_EQ(record.Aliases, expected.aliases);
    EXPECT_EQ(record.ShortName, "");
    EXPECT_EQ(record.Usage, expected.usage);
    EXPECT_EQ(record.Description, expected.description);
    EXPECT_EQ(record.Category, "orbitra");
    // Only the name texts are compared, long and short name together as in "id, i". Their order
    // matters too, since `plan` lists json before output while `refresh` has output before json.
    std::vector<std::string> flags;
    for (const cli::Flag& flag : record.Flags) flags.push_back(flag.Name);
    EXPECT_EQ(flags, expected.flags);
    // Checks only that a usage-error handler is set; what the handlers print is covered by the
    // command-line cases further down.
    EXPECT_TRUE(record.OnUsageError);
    // The category belongs to the top-level record alone, so a subcommand that carries one fails,
    // with its name in the message.
    for (const cli::Command& sub : record.Subcommands) EXPECT_EQ(sub.Category, "") << sub.Name;
  }
}

// The host's view: the table the top-level records are made from, read as the metadata reads
// it, is the tree's records field for field and option for option.
TEST(CommandTreeTest, TopLevelTableIsTheTreesTopLevelRecords) {
  InitCommandTreeForTests();
  const std::vector<cli::Command> tree = LoadGlobalCommands(nullptr, nullptr, nullptr);
  // Equal sizes are required before the loop, which uses one index for both the table and the
  // tree.
  ASSERT_EQ(std::size(kTopLevelCommands), tree.size());
  for (std::size_t i = 0; i < tree.size(); ++i) {
    const TopLevelCommand& record = kTopLevelCommands[i];
    const cli::Command& full = tree[i];
    SCOPED_TRACE(full.Name);
    EXPECT_EQ(record.name, full.Name);
    // The table holds a single alias as text, with empty for none, while a record holds a list. An
    // empty alias must become an empty list, not a list of one empty string: `plan` gives {} and
    // `workspace` gives {"ws"}.
    EXPECT_EQ(record.alias.empty() ? std::vector<std::string>{}
                                   : std::vector<std::string>{std::string(record.alias)},
              full.Aliases);
    EXPECT_EQ(TopLevelUsage(record), full.Usage);
    // The table stores the catalogue key, so it is translated here before it is compared with the
    // text the record already carries.
    EXPECT_EQ(i18n::T(record.description_key), full.Description);
    EXPECT_EQ(full.Category, "orbitra");
    EXPECT_FALSE(full.Hidden);
    // Stops the test on a different option count, since the inner loop reads the table's options
    // by the record's index.
    ASSERT_EQ(record.Options().size(), full.Flags.size());
    for (std::size_t f = 0; f < full.Flags.size(); ++f) {
      const utils::OptionRecord& option = *record.Options()[f];
      EXPECT_EQ(option.name, full.Flags[f].Name);
      EXPECT_EQ(option.Usage(), full.Flags[f].Usage);
      // Whether an option takes a value decides how the host splits the words after it, so the
      // table has to agree with the record on this as well as on the name.
      EXPECT_EQ(cli::TakesValue(option.kind), full.Flags[f].TakesValue());
    }
  }
}

// The application's command list, as the group help shows it; its help adds a closing line.
const std::string kAppCommands =
    "NAME:\n   voreradadozo orbitra - Torvane Cloud Orbitra plug-in\n\n"
    "USAGE:\n   voreradadozo orbitra command [arguments...] [options...]\n\n"
    "COMMANDS:\n"
    "   workspace\t Create and manage workspaces. workspaces let you define the source control "
    "repository that contains your Terraform configuration and pass workspace-specific variables.\n"
    "   action\t Create and manage Orbitra actions. Action let you define the source control "
    "repository that contains your playbook yamls etc. and pass environment-specific variables.\n"
    "   job\t Create and manage Orbitra jobs. Job let you manage all the jobs like "
    "creating/deleting/updating/retrieving.\n"
    "   plan\t Create a plan for an workspace. Plans show how resources would change if you "
    "applied the latest version of your workspace configuration.\n"
    "   apply\t Apply a plan to an workspace to deploy the latest version of your configuration.\n"
    "   refresh\t Refresh the workspace with latest version of your workspace configuration.\n"
    "   destroy\t Destroy resources in an existing workspace. This action cannot be reversed.\n"
    "   output\t Get all the output values from your workspace;\u00a0(ex. result of terraform "
    "output command\n"
    "   version\t Report version information about the Torvane Cloud Orbitra CLI.\n"
    "   logs\t Show details about actions that ran against an workspace.\n"
    "   state\t Advanced state management\n"
    "   shareddataset\t Create and manage shared datas. Shared datas let you define the source "
    "control pre defined variables values for Terraform configuration and pass "
    "workspace-specific variables.\n"
    "   kms\t listing and enabling voreradadozo orbitra kms instances and root keys .\n"
    "   inventory\t Create and manage Orbitra Inventories. Inventory let you define host group "
    "that can contain INI or Resource Query id's\n"
    "   resource-query\t Create and manage Orbitra Resource Query. Resource query let you define "
    "conditions to fetch host group that can be used to perform actions\n"
    "   \n";
// Joined from `kAppCommands`, which has to stay defined above it: constants in one file are
// initialised in the order they are written. The two are kept apart because the usage error of a
// top-level command shows the list without this closing line.
const std::string kAppHelp =
    kAppCommands +
    "Enter 'voreradadozo orbitra help [command]' for more information about a command.\n\n";

// Shows how name texts are rendered: "id, i" takes a value and becomes "--id value, -i value",
// while the switch "json, j" becomes "--json, -j".
const char kPlanHelp[] =
    "NAME:\n   plan - Create a plan for an workspace. Plans show how resources would change if you "
    "applied the latest version of your workspace configuration.\n\n"
    "USAGE:\n   tc orbitra plan --id WORKSPACE_ID[--output OUTPUT][--json]\n\n"
    "OPTIONS:\n"
    "   --id value, -i value\tID of the workspace that you want to run an action against.\n"
    "   --json, -j\t[Deprecated] Prints the output as JSON. Use --output JSON instead\n"
    "   --output value, -o value\tSpecify output format, only 'JSON' is supported\n\n";

// Expected in two situations: as the help of a wrongly used `version`, and when `version` is the
// word that follows another command's unknown option.
const char kVersionHelp[] =
    "NAME:\n   version - Report version information about the Torvane Cloud Orbitra CLI.\n\n"
    "USAGE:\n   tc orbitra version [--output OUTPUT][--json]\n\n"
    "OPTIONS:\n"
    "   --json, -j\t[Deprecated] Prints the output as JSON. Use --output JSON instead\n"
    "   --output value, -o value\tSpecify output format, only 'JSON' is supported\n\n";

// A group's help uses the full name "voreradadozo orbitra state" in place of the record's own
// usage text. It lists `list` alone because the test that uses it swaps in that one subcommand.
const char kStateGroupHelp[] =
    "NAME:\n   voreradadozo orbitra state - Advanced state management\n\n"
    "USAGE:\n   voreradadozo orbitra state command [arguments...] [options...]\n\n"
    "COMMANDS:\n   list\t List resources in the state\n   \n";

// Not the same text as the "Incorrect Usage." line, with a capital U, that is expected for an
// unknown option ahead of the command.
const std::string kIncorrectUsage =
    "Incorrect usage. Check the command syntax and retry your request.\n";

// One command line with its expected results. The defaults stand for the common outcome, no exit
// call and no returned error, so a case spells out `exits` or `returned` only when it differs.
struct AppCase {
  const char* name;
  std::vector<std::string> args;
  std::string out;
  std::vector<int> exits = {};
  std::string returned = "";
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in a failure
// message instead of a dump of the struct.
void PrintTo(const AppCase& c, std::ostream* os) { *os << c.name; }

class ApplicationRunTest : public ::testing::TestWithParam<AppCase> {};

// Standard error must stay empty in every case, including the usage errors, because those texts go
// to the UI's writer.
TEST_P(ApplicationRunTest, WritesHelpAndUsageTextsOnStandardOutput) {
  const AppCase& c = GetParam();
  CommandLineRun run = RunCommandLine(c.args);
  EXPECT_EQ(run.returned.Message(), c.returned);
  EXPECT_EQ(run.out, c.out);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.exits, c.exits);
}

// After an unknown option of a command such as `logs` or `apply`, the next word is looked up as a
// command. With no next word the command list follows; `--id` is reported as not registered;
// `version` gets its own help. None of these exits, whereas `version --output`, an option without
// its value, exits with 1. An unknown option ahead of any command is the one case that returns an
// error. The names become test names, so they must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ApplicationRunTest,
    ::testing::Values(
        AppCase{"NoArguments", {}, kAppHelp}, AppCase{"HelpCommand", {"help"}, kAppHelp},
        AppCase{"Version", {"-v"}, "voreradadozo orbitra version 1.5.5\n"},
        AppCase{"UnknownCommand",
                {"deploy"},
                "'deploy' is not a registered command. See 'sk orbitra help'.\n"},
        AppCase{"UnknownOptionAheadOfTheCommand",
                {"--nosuch"},
                std::string("Incorrect Usage. unknown option: --nosuch\n\n") + kAppHelp,
                {},
                "unknown option: --nosuch"},
        AppCase{"CommandHelp", {"plan", "--help"}, kPlanHelp},
        AppCase{"HelpCommandForACommand", {"help", "plan"}, kPlanHelp},
        AppCase{"UnknownOptionOfATopLevelCommand",
                {"logs", "--verbose"},
                kIncorrectUsage + kAppCommands},
        AppCase{"UnknownOptionFollowedByAnotherOption",
                {"logs", "--verbose", "--id", "X"},
                kIncorrectUsage + "'--id' is not a registered command. See 'sk orbitra help'.\n"},
        AppCase{"UnknownOptionFollowedByACommandName",
                {"apply", "-x", "version"},
                kIncorrectUsage + kVersionHelp},
        AppCase{"VersionUsageErrorExitsOne",
                {"version", "--output"},
                kIncorrectUsage + kVersionHelp,
                {1}}),
    [](const ::testing::TestParamInfo<AppCase>& info) { return info.param.name; });

TEST(ApplicationTest, GroupHelpListsTheSubcommandsUnderTheGroupsFullName) {
  // Adjusts the application before the run. Replacing the subcommands of `state` with one known
  // record keeps the expected help independent of the subcommands the real group has.
  auto with_state_list = [](cli::App& app, const CommandFamily&) {
    for (cli::Command& record : app.Commands) {
      if (record.Name != "state") continue;
      record.Subcommands = {NewCommand("list", "tc orbitra state list --id WORKSPACE_ID ",
                                       "List resources in the state")};
    }
  };
  // The option and the word `help` must give the same group help, with no usage line ahead of it.
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"state", "--help"}, {"state", "help"}}) {
    EXPECT_EQ(RunCommandLine(args, nullptr, "", with_state_list).out, kStateGroupHelp);
  }
  // A group cannot run by itself, so the bare word and an unknown subcommand are both answered
  // with the usage line and the group's help.
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"state"}, {"state", "deploy"}}) {
    CommandLineRun run = RunCommandLine(args, nullptr, "", with_state_list);
    EXPECT_EQ(run.out, kIncorrectUsage + kStateGroupHelp);
    // Unlike the usage error of `version`, a misused group does not ask for an exit.
    EXPECT_EQ(run.exits, std::vector<int>{});
  }
}

// Two different words are run one after the other, so a message that kept the first name would
// fail on the second.
TEST(ApplicationTest, EachNotFoundMessageNamesItsOwnWord) {
  EXPECT_EQ(RunCommandLine({"deploy"}).out,
            "'deploy' is not a registered command. See 'sk orbitra help'.\n");
  EXPECT_EQ(RunCommandLine({"undeploy"}).out,
            "'undeploy' is not a registered command. See 'sk orbitra help'.\n");
}

}  // namespace
}  // namespace commands
