/*
 * Runs whole command lines against a small application and compares what it leaves behind: the
 * help and messages on one string stream, the error text on another, the exit codes and the
 * returned error. The fixture builds the command tree and replaces the streams and the exit
 * function, so a run neither prints nor ends the process. A table of cases drives most runs
 * through that fixture. The last test skips the application's dispatch and reads options from a
 * context built straight from parsed flags.
 */
#include "cli/app.h"

#include <gtest/gtest.h>

#include <sstream>

#include "cli/help.h"

namespace cli {
namespace {

// The fixture also registers fail, quiet, loud, raise and bare, which are hidden and so must not
// appear in this list.
const char kAppHelp[] =
    "NAME:\n   voreradadozo orbitra - Test plug-in\n\n"
    "USAGE:\n   voreradadozo orbitra command [arguments...] [options...]\n\n"
    "COMMANDS:\n   workspace\t Manage workspaces.\n   plan\t Plan a workspace.\n   \n";
const char kGroupHelp[] =
    "NAME:\n   voreradadozo orbitra workspace - Manage workspaces.\n\n"
    "USAGE:\n   voreradadozo orbitra workspace command [arguments...] [options...]\n\n"
    "COMMANDS:\n   get\t Get a workspace.\n   list\t List workspaces.\n   \n";
// A leaf's help is headed by its own name alone, while a group's is headed by the full path. The
// usage line is the record's Usage text as it stands.
const char kGetHelp[] =
    "NAME:\n   get - Get a workspace.\n\n"
    "USAGE:\n   tc orbitra workspace get --id WORKSPACE_ID\n\n"
    "OPTIONS:\n   --id value, -i value\tID of the workspace to get.\n"
    "   --json, -j\tPrints JSON.\n\n";
const char kListHelp[] =
    "NAME:\n   list - List workspaces.\n\nUSAGE:\n   tc orbitra workspace list\n\n";
// The command has no description, usage or options, so the headings stay with blanks after them
// and the options section drops out.
const char kBareHelp[] = "NAME:\n   bare - \n\nUSAGE:\n   \n\n";

// A small tree shaped like the plug-in's: a group with an alias and a hidden help, leaves with
// the family-style usage-error hook, and leaves that fail in each way a handler can.
class AppTest : public ::testing::Test {
 protected:
  AppTest() {
    app_.Name = "voreradadozo orbitra";
    app_.Usage = "Test plug-in";
    app_.Version = "1.5.5";
    app_.Writer = &out_;
    app_.ErrWriter = &out_;
    app_.Stderr = &err_;
    // Records the code and returns, so the run carries on and gives back the error that ended the
    // command; the cases check both.
    app_.Exit = [this](int code) { exits_.push_back(code); };
    app_.CommandNotFound = [this](Context&, const std::string& name) {
      out_ << "'" << name << "' is not a registered command.\n";
    };
    // Picks the help by isSubcommand. When true, it is the help of the running command, or the
    // level's list if the context has no command. When false, it is the help of the first word
    // left after the option that failed to parse, or the level's list if no word is left.
    OnUsageErrorFunc usage = [this](Context& context, const base::Error&, bool isSubcommand) {
      out_ << "Incorrect usage.\n";
      if (isSubcommand) {
        return context.ShowCommandHelp(context.command() ? context.command()->Name : "");
      }
      return context.ShowCommandHelp(context.Args().empty() ? "" : context.Args()[0]);
    };
    Command get;
    get.Name = "get";
    get.Usage = "tc orbitra workspace get --id WORKSPACE_ID";
    get.Description = "Get a workspace.";
    get.Flags = {StringFlag("id, i", "ID of the workspace to get."),
                 BoolFlag("json, j", "Prints JSON.")};
    get.OnUsageError = usage;
    // The hook is copied into this handler, since the local `usage` is gone by the time the
    // command runs. Passing true makes the hook show the help of get itself rather than look at
    // the leftover words.
    get.Action = [this, usage](Context& context) {
      if (!context.IsSet("id")) return usage(context, {}, true);
      out_ << "id=" << context.String("id") << " json=" << context.Bool("json") << "\n";
      return base::Error();
    };
    Command list;
    list.Name = "list";
    list.Usage = "tc orbitra workspace list";
    list.Description = "List workspaces.";
    list.OnUsageError = usage;
    Command workspace;
    workspace.Name = "workspace";
    workspace.Aliases = {"ws"};
    workspace.Usage = "tc orbitra workspace";
    workspace.Description = "Manage workspaces.";
    workspace.Category = "orbitra";
    workspace.OnUsageError = usage;
    // A group's context carries no command, so the hook shows the list of the group's subcommands.
    // The hook ignores the error passed to it and returns the result of showing the help, so Exit
    // is not called.
    workspace.Action = [usage](Context& context) {
      return usage(context, NewExitError("", 1), true);
    };
    // The records are copied here, so get and list must be complete before this line, as workspace
    // and plan must be before they go into Commands.
    workspace.Subcommands = {get, list};
    Command plan;
    plan.Name = "plan";
    plan.Usage = "tc orbitra plan";
    plan.Description = "Plan a workspace.";
    plan.OnUsageError = usage;
    app_.Commands = {workspace,
                     plan,
                     Hidden("fail", [](Context&) { return base::Error::New("boom"); }),
                     Hidden("quiet", [](Context&) { return NewExitError("", 3); }),
                     Hidden("loud", [](Context&) { return NewExitError("bye", 4); }),
                     Hidden("raise", [](Context&) -> base::Error { throw base::Raised("raised"); }),
                     Hidden("bare", nullptr)};
  }

  // An empty action is allowed: `bare` is given nullptr and serves to reach the parse failure of a
  // command that has no usage hook.
  static Command Hidden(std::string name, ActionFunc action) {
    Command command;
    command.Name = std::move(name);
    command.Hidden = true;
    command.Action = std::move(action);
    return command;
  }

  base::Error Run(std::vector<std::string> args) {
    // App::Run drops its first argument as the program's name, so without this the first word of a
    // case would be lost.
    args.insert(args.begin(), "orbitra");
    return app_.Run(args);
  }

  App app_;
  std::ostringstream out_;
  std::ostringstream err_;
  std::vector<int> exits_;
};

struct RunCase {
  const char* name;
  std::vector<std::string> args;
  std::string out;
  std::string err = "";
  std::vector<int> exits = {};
  // The message of the returned error. An empty text stands both for success and for an error
  // without a message, as in the case for `quiet`, where the exit code 3 tells them apart.
  std::string returned = "";
};

// Makes the test framework print a case by its name in its messages.
void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }

class AppRunTest : public AppTest, public ::testing::WithParamInterface<RunCase> {};

TEST_P(AppRunTest, PrintsAndEndsAsTheCommandLineAsks) {
  const RunCase& c = GetParam();
  base::Error returned = Run(c.args);
  EXPECT_EQ(out_.str(), c.out);
  EXPECT_EQ(err_.str(), c.err);
  EXPECT_EQ(exits_, c.exits);
  EXPECT_EQ(returned.Message(), c.returned);
}

// Printed by the fixture's hook. The framework's own report begins "Incorrect Usage. " and goes on
// with the reason, so the output shows which of the two handled the failure.
const std::string kIncorrect = "Incorrect usage.\n";

// The unknown-option cases turn on the words left after the bad option. For `workspace get
// --verbose list` the words left are {list}, so the hook shows the help of list; with `--id X`
// left, "--id" is looked up as a command and reaches the not-found hook; with nothing left, the
// group's list is shown. `plan --bad` also leaves nothing, but plan runs at the application level,
// so the application's list comes out.
INSTANTIATE_TEST_SUITE_P(
    Cases, AppRunTest,
    ::testing::Values(
        RunCase{"NoArgumentsShowTheApplicationHelp", {}, kAppHelp},
        RunCase{"HelpCommand", {"help"}, kAppHelp}, RunCase{"HelpOption", {"--help"}, kAppHelp},
        RunCase{"ShortHelpOption", {"-h"}, kAppHelp},
        RunCase{"VersionOption", {"--version"}, "voreradadozo orbitra version 1.5.5\n"},
        RunCase{"ShortVersionOption", {"-v"}, "voreradadozo orbitra version 1.5.5\n"},
        RunCase{"UnknownCommandRunsTheHook", {"deploy"}, "'deploy' is not a registered command.\n"},
        RunCase{"HelpForAnUnknownCommandRunsTheHook",
                {"help", "deploy"},
                "'deploy' is not a registered command.\n"},
        RunCase{"UnknownOptionAheadOfTheCommand",
                {"--nosuch", "plan"},
                std::string("Incorrect Usage. unknown option: --nosuch\n\n") + kAppHelp,
                "",
                {},
                "unknown option: --nosuch"},
        RunCase{"GroupWithoutSubcommandRunsItsAction", {"workspace"}, kIncorrect + kGroupHelp},
        RunCase{"GroupByAliasWithAnUnknownWord", {"ws", "deploy"}, kIncorrect + kGroupHelp},
        RunCase{"GroupHelpOption", {"workspace", "--help"}, kGroupHelp},
        RunCase{"GroupHelpCommand", {"workspace", "help"}, kGroupHelp},
        RunCase{"ApplicationHelpForAGroup", {"help", "workspace"}, kGroupHelp},
        RunCase{"GroupHelpCommandForASubcommand", {"workspace", "help", "get"}, kGetHelp},
        RunCase{"GroupOptionThatCannotBeParsed",
                {"workspace", "--bad", "get"},
                kIncorrect + kGroupHelp},
        RunCase{"CommandHelpOption", {"ws", "get", "-h"}, kGetHelp},
        RunCase{
            "HandlerReadsItsOptions", {"workspace", "get", "-i", "x", "--json"}, "id=x json=1\n"},
        RunCase{
            "HandlerReportsAMissingRequiredOption", {"workspace", "get"}, kIncorrect + kGetHelp},
        RunCase{"UnknownOptionWithNothingAfterIt",
                {"workspace", "get", "--verbose"},
                kIncorrect + kGroupHelp},
        RunCase{"UnknownOptionFollowedByAnOption",
                {"workspace", "get", "--verbose", "--id", "X"},
                kIncorrect + "'--id' is not a registered command.\n"},
        RunCase{"UnknownOptionFollowedByACommandName",
                {"workspace", "get", "--verbose", "list"},
                kIncorrect + kListHelp},
        RunCase{"MissingValueOfATopLevelCommand", {"plan", "--bad"}, kIncorrect + kAppHelp},
        RunCase{"CommandWithoutUsageHook",
                {"bare", "--x"},
                std::string("Incorrect Usage. unknown option: --x\n\n") + kBareHelp,
                "",
                {},
                "unknown option: --x"},
        RunCase{"HandlerErrorGoesToStandardErrorAndExitsOne", {"fail"}, "", "boom\n", {1}, "boom"},
        RunCase{"ExitErrorWithoutTextExitsWithItsCode", {"quiet"}, "", "", {3}},
        RunCase{"ExitErrorWithTextExitsWithItsCode", {"loud"}, "", "bye\n", {4}, "bye"}),
    [](const ::testing::TestParamInfo<RunCase>& info) { return info.param.name; });

// The exception leaves Run before any error is returned, so the exit function is never reached.
TEST_F(AppTest, RaisedFailurePassesThroughUnchanged) {
  EXPECT_THROW(Run({"raise"}), base::Raised);
  EXPECT_EQ(exits_, std::vector<int>{});
}

TEST_F(AppTest, InstalledTemplatesRenderEveryHelp) {
  // A copy: the templates in force are replaced below and put back for the later tests.
  // NOLINTNEXTLINE(performance-unnecessary-copy-initialization)
  const HelpTemplates saved = GetHelpTemplates();
  // The templates are shared by all applications in the process. The three texts are told apart by
  // their first word: no arguments use the first, a plain command the second and a group the
  // third.
  SetHelpTemplates({"app {{.Name}}\n", "command {{.Name}}\n", "group {{.Name}}: {{.Usage}}\n"});
  Run({});
  Run({"ws", "--help"});
  Run({"help", "plan"});
  // Put back before the check below, so a mismatch cannot leave the short templates in force.
  SetHelpTemplates(saved);
  EXPECT_EQ(out_.str(),
            "app voreradadozo orbitra\n"
            "group voreradadozo orbitra workspace: Manage workspaces.\n"
            "command plan\n");
}

TEST(ContextTest, ReadsOptionsByEitherNameWithTheirDefaults) {
  App app;
  const std::vector<Flag> flags = {StringSliceFlag("target, t", ""), IntFlag("limit, l", "", -1),
                                   IntFlag("offset, m", "", -1), StringFlag("id, i", "")};
  const std::vector<std::string> args = {"-t", "a", "--target", "b", "-m", "5", "--id="};
  // An empty level and no command are enough here, because the option readers look only at the
  // flags and their parsed states.
  Context context(app, Level{}, nullptr, flags, *ParseFlags(flags, args));
  EXPECT_EQ(context.StringSlice("target"), (std::vector<std::string>{"a", "b"}));
  // Both spellings feed one option, so "-t a --target b" gives two values, and reading it as text
  // joins them in brackets.
  EXPECT_EQ(context.String("t"), "[a b]");
  EXPECT_EQ(context.Int("offset"), 5);
  // Not given, so the default comes back; offset has the same default but reads 5 from "-m 5".
  EXPECT_EQ(context.Int("limit"), -1);
  EXPECT_FALSE(context.IsSet("l"));
  // "--id=" gives an empty value, which counts as given; only IsSet tells it from an option left
  // out.
  EXPECT_TRUE(context.IsSet("id"));
  EXPECT_EQ(context.String("id"), "");
  EXPECT_FALSE(context.IsSet("nosuch"));
  EXPECT_EQ(context.String("nosuch"), "");
}

}  // namespace
}  // namespace cli
