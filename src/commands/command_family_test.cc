/*
 * Runs small made-up command families through the command line and compares the printed text, the
 * error text and the exit codes. `ThingCommands` is driven by a table of cases, each giving
 * arguments, typed input and switches that make one step fail. `ReplyCommands` hands a temporary
 * reply to the output step, and `CountedReply` counts destructions to show how long that reply
 * lives. In both, the runner passes in the references from which the family under test is made.
 */
#include "commands/command_family.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "base/json/json_writer.h"
#include "base/process/process_tuning.h"
#include "commands/command_line_runner.h"

namespace commands {
namespace {

// A reply whose destruction is counted in `*destroyed` (a moved-from one counts nothing), shown
// as the number 7.
struct CountedReply {
  CountedReply() = default;
  explicit CountedReply(int* counter) : destroyed(counter) {}
  // A copy shares the counter and counts its own destruction, so an extra copy on the way to the
  // output would raise the total.
  CountedReply(const CountedReply&) = default;
  // The counter moves along and the source is left with null, so a reply moved several times still
  // counts one destruction.
  CountedReply(CountedReply&& other) noexcept
      : destroyed(std::exchange(other.destroyed, nullptr)) {}
  CountedReply& operator=(const CountedReply&) = default;
  CountedReply& operator=(CountedReply&& other) noexcept {
    destroyed = std::exchange(other.destroyed, nullptr);
    return *this;
  }
  ~CountedReply() {
    if (destroyed != nullptr) ++*destroyed;
  }
  int* destroyed = nullptr;
};

}  // namespace
}  // namespace commands

namespace base {
// Placed between the two halves of `commands` because a specialization belongs in the template's
// namespace and must be declared before `Show` is instantiated for this type below.
template <>
struct JsonCodec<commands::CountedReply> {
  static KindName Kind() { return {"a number", "numbers"}; }
  static void Write(JsonWriter& out, const commands::CountedReply&) { out.Int(7); }
  // The tests only write replies, so decoding leaves the value untouched.
  static void Read(const Json&, commands::CountedReply&, JsonDecoder&) {}
  static bool IsEmpty(const commands::CountedReply&) { return false; }
};
}  // namespace base

namespace commands {
namespace {

// A family with the handler steps every real family takes.
struct ThingCommands : CommandFamily {
  // The three switches are read when `ShowThing` runs, from the copy of the family bound into the
  // command.
  bool service_fails = false;
  bool json_fails = false;
  bool table_fails = false;

  cli::Command GetMetadata() const {
    cli::Command group = TopLevel(NewGroup(*this, "thing", "tc orbitra thing", "Manage things."));
    // `-f` means the file in `show` and force in `delete`; each leaf has its own flag list, so the
    // two do not meet.
    group.Subcommands = {
        NewLeaf(*this, "show", "tc orbitra thing show --id ID --file FILE", "Show a thing.",
                &ThingCommands::ShowThing,
                {cli::StringFlag("id, i", "ID."), cli::StringFlag("file, f", "File."),
                 cli::BoolFlag("json, j", "JSON."), cli::StringFlag("output, o", "Format.")}),
        NewLeaf(*this, "delete", "tc orbitra thing delete", "Delete a thing.",
                &ThingCommands::Delete, {cli::BoolFlag("force, f", "Force.")}),
    };
    return group;
  }

  // The thing is a number, as the service would send it; NaN has no JSON form.
  base::Error ShowThing(cli::Context& context) const {
    if (!HasOptions(context, {"id", "file"})) return ShowUsage(context);
    base::Result<double> thing = json_fails ? std::nan("") : 7.0;
    // Replaces whatever was chosen above, so a service failure wins over `json_fails`.
    if (service_fails) thing = base::Error::New("service down");
    // `thing` is a named variable, so this takes the `Show` overload for a const result, and the
    // value is destroyed when the handler returns.
    return Show(context, thing, "failed_getting_workspace",
                [this](double, runtime::terminal::UI& out) {
                  // The lambda's return type is deduced, so both returns must give the same type.
                  // Being non-void, its error decides whether "OK" follows.
                  if (table_fails) return base::Error::New("cannot decode items");
                  out.Say("TABLE");
                  return base::Error();
                });
  }

  base::Error Delete(cli::Context& context) const {
    base::Result<bool> go = Confirm(context, "Delete the thing?");
    // Tested before `*go` is read, since a failed result holds an error and no answer.
    if (!go.ok()) return go.error();
    if (!*go) return {};
    SayDeleted("workspace_deleted");
    return {};
  }
};

// An option that takes a value shows "value" after both of its names, as in "--id value, -i
// value"; a switch such as `--json` shows the names alone.
const char kShowHelp[] =
    "NAME:\n   show - Show a thing.\n\n"
    "USAGE:\n   tc orbitra thing show --id ID --file FILE\n\n"
    "OPTIONS:\n   --id value, -i value\tID.\n   --file value, -f value\tFile.\n"
    "   --json, -j\tJSON.\n   --output value, -o value\tFormat.\n\n";
const std::string kFamilyIncorrectUsage =
    "Incorrect usage. Check the command syntax and retry your request.\n";
const std::string kFormatWarning =
    "Could not read the response. Please verify that your requested format is correct. If the "
    "problem persists, contact Torvane Cloud support\n";
// Ends without a line break because the echoed answer follows on the same line: "y\n" as input
// gives "Delete the thing? [y/N]> y".
const std::string kQuestion = "Delete the thing? [y/N]> ";

// The cases fill these fields by position, so one that sets `service_fails` must spell out all the
// fields before it, and a field inserted in the middle would shift the values of existing cases.
// `input` is what the user types: "\n" is an empty answer, "" is input that ends before one.
struct HandlerCase {
  const char* name;
  std::vector<std::string> args;
  std::string input;
  std::string out;
  std::string err = "";
  std::vector<int> exits = {};
  bool json_fails = false;
  bool table_fails = false;
  bool service_fails = false;
};

// GoogleTest finds this by the argument's namespace and prints the case name instead of the
// object's raw bytes.
void PrintTo(const HandlerCase& c, std::ostream* os) { *os << c.name; }

// A non-terminal input is echoed after the question.
class CommandFamilyTest : public ::testing::TestWithParam<HandlerCase> {};

TEST_P(CommandFamilyTest, HandlerStepsPrintWhatThePatternAsks) {
  const HandlerCase& c = GetParam();
  std::vector<std::string> args = {"thing"};
  args.insert(args.end(), c.args.begin(), c.args.end());
  CommandLineRun run =
      RunCommandLine(args, nullptr, c.input, [&c](cli::App& app, const CommandFamily& refs) {
        // The references fill the base part; the switches keep their default of false until set
        // below.
        ThingCommands family{refs};
        family.json_fails = c.json_fails;
        family.table_fails = c.table_fails;
        family.service_fails = c.service_fails;
        // Comes last because the handlers are bound to copies of `family` as it is now; a switch
        // set afterwards would not reach them.
        app.Commands = {family.GetMetadata()};
      });
  EXPECT_EQ(run.out, c.out);
  // Only the beginning is compared, so a case may leave out the end of a longer error text.
  EXPECT_EQ(run.err.substr(0, c.err.size()), c.err);
  // Needed beside the prefix check: an expected "" compares `substr(0, 0)`, which matches any
  // text, so this line is what requires an empty error output.
  EXPECT_EQ(run.err.empty(), c.err.empty());
  EXPECT_EQ(run.exits, c.exits);
}

// In the capitals case "JSON" differs from "json", so the warning comes first and then the table
// with "OK". In the service failure case `-j` changes nothing, since the failed result returns
// before an output form is selected. `--id=` passes the required check because the option is set,
// though empty. The last argument turns each case name into a test name, so names must be unique
// and free of blanks.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandFamilyTest,
    ::testing::Values(
        HandlerCase{"TableThenOk", {"show", "--id", "a", "--file", "f"}, "", "TABLE\nOK\n"},
        HandlerCase{"JsonOption", {"show", "-i", "a", "-f", "f", "--json"}, "", "7\n"},
        HandlerCase{
            "OutputExactlyJson", {"show", "-i", "a", "-f", "f", "--output", "json"}, "", "7\n"},
        HandlerCase{"OutputInCapitalsWarnsThenPrintsTheTable",
                    {"show", "-i", "a", "-f", "f", "--output", "JSON"},
                    "",
                    kFormatWarning + "TABLE\nOK\n"},
        HandlerCase{
            "JsonWinsOverOutput", {"show", "-i", "a", "-f", "f", "-j", "-o", "yaml"}, "", "7\n"},
        HandlerCase{"JsonThatCannotBeEncodedOnlyWarns",
                    {"show", "-i", "a", "-f", "f", "-j"},
                    "",
                    "Could not read the response. Please verify that your request is correct. If "
                    "the problem persists, contact Torvane Cloud support\n",
                    "",
                    {},
                    true},
        HandlerCase{"TablePrinterErrorEndsTheCommandWithoutOk",
                    {"show", "-i", "a", "-f", "f"},
                    "",
                    "",
                    "cannot decode items\n",
                    {1},
                    false,
                    true},
        HandlerCase{"ServiceFailureSaysTheFailedTextAndEnds",
                    {"show", "-i", "a", "-f", "f", "-j"},
                    "",
                    "",
                    "FAILED\nCould not get the workspace",
                    {1},
                    false,
                    false,
                    true},
        HandlerCase{"FirstRequiredOptionMissing",
                    {"show", "--file", "f"},
                    "",
                    kFamilyIncorrectUsage + kShowHelp},
        HandlerCase{"SecondRequiredOptionMissing",
                    {"show", "--id", "a"},
                    "",
                    kFamilyIncorrectUsage + kShowHelp},
        HandlerCase{
            "EmptyValuePassesTheRequiredCheck", {"show", "--id=", "--file", ""}, "", "TABLE\nOK\n"},
        HandlerCase{"ConfirmedDelete",
                    {"delete"},
                    "yes\n",
                    kQuestion + "yes\nSuccessfully deleted the workspace.\nOK\n"},
        HandlerCase{"DeclinedDelete", {"delete"}, "n\n", kQuestion + "n\nABORT\n"},
        HandlerCase{"EmptyAnswerDeclines", {"delete"}, "\n", kQuestion + "\nABORT\n"},
        HandlerCase{"UnreadableAnswer",
                    {"delete"},
                    "",
                    kQuestion + "\n",
                    "Could not read from input: ",
                    {1}},
        HandlerCase{"ForceSkipsTheQuestion",
                    {"delete", "--force"},
                    "",
                    "Successfully deleted the workspace.\nOK\n"},
        HandlerCase{"ForceFalseAsks",
                    {"delete", "--force=false"},
                    "y\n",
                    kQuestion + "y\nSuccessfully deleted the workspace.\nOK\n"}),
    [](const ::testing::TestParamInfo<HandlerCase>& info) { return info.param.name; });

// A family whose one command shows the reply of its request, as `workspace get` does.
struct ReplyCommands : CommandFamily {
  // Points to the test's local counter; the copies of the family bound into the command share it,
  // so it must outlive the run.
  int* destroyed = nullptr;

  cli::Command GetMetadata() const {
    return TopLevel(NewLeaf(*this, "reply", "tc orbitra reply", "Show a reply.",
                            &ReplyCommands::Get, {cli::BoolFlag("json, j", "JSON.")}));
  }

  base::Error Get(cli::Context& context) const {
    // The result is a temporary, so this takes the overload that moves it to the heap and passes
    // it to `base::KeepUntilExit`. The printer returns nothing, which `CallPrinter` turns into
    // success, so "OK" follows the table.
    return Show(context, base::Result<CountedReply>(CountedReply(destroyed)),
                "failed_getting_workspace",
                [](const CountedReply&, runtime::terminal::UI& out) { out.Say("TABLE"); });
  }
};

// The reply a handler hands to the output step outlives the command, in either form: destroying
// a large one would cost more than the rest of the command. Without the process tuning it is
// destroyed at once.
TEST(ShowTest, AReplyHandedOverIsShownAndKeptUntilExit) {
  for (bool json : {false, true}) {
    SCOPED_TRACE(json);
    // Declared inside the loop so that each output form starts counting from zero.
    int destroyed = 0;
    std::vector<std::string> args = {"reply"};
    if (json) args.push_back("--json");
    CommandLineRun run =
        RunCommandLine(args, nullptr, "", [&destroyed](cli::App& app, const CommandFamily& refs) {
          ReplyCommands family{refs};
          family.destroyed = &destroyed;
          app.Commands = {family.GetMetadata()};
        });
    EXPECT_EQ(run.out, json ? "7\n" : "TABLE\nOK\n");
    EXPECT_EQ(run.exits, std::vector<int>{});
    // The moves on the way leave sources that count nothing, so the total is 1 when the shown
    // reply is destroyed and 0 when it is kept.
    EXPECT_EQ(destroyed, base::ProcessTuned() ? 0 : 1);
  }
}

}  // namespace
}  // namespace commands
