// The command-line framework as users meet it: help, version, unknown commands and options, and
// the exit codes of each, from the real binary with a signed-in host configuration.
#include <gtest/gtest.h>

#include "tests/support/host_config.h"
#include "tests/support/process_runner.h"

namespace support {
namespace {

// Runs the plug-in through a fixture that supplies its host configuration and environment, then
// compares standard output, standard error and exit code with fixed texts. The application help is
// pinned only by its start and end, so changes to the command list between them need no edit here.
// Where a test needs that middle part, it takes it from a fresh run without arguments.
const char kAppHelpStart[] =
    "NAME:\n   voreradadozo orbitra - Torvane Cloud Orbitra plug-in\n\n"
    "USAGE:\n   voreradadozo orbitra command [arguments...] [options...]\n\n"
    "COMMANDS:\n   workspace\t Create and manage workspaces.";
// The first four characters, three blanks and a line feed, also close the shorter command list,
// and `ShortTextsAndTheirExitCodes` relies on that length when it cuts this ending off.
const std::string kAppHelpEnd =
    "   \nEnter 'voreradadozo orbitra help [command]' for more information about a command.\n\n";
const char kVersionHelp[] =
    "NAME:\n   version - Report version information about the Torvane Cloud Orbitra CLI.\n\n"
    "USAGE:\n   tc orbitra version [--output OUTPUT][--json]\n\n"
    "OPTIONS:\n"
    "   --json, -j\t[Deprecated] Prints the output as JSON. Use --output JSON instead\n"
    "   --output value, -o value\tSpecify output format, only 'JSON' is supported\n\n";
const std::string kIncorrectUsage =
    "Incorrect usage. Check the command syntax and retry your request.\n";

class CliHelpTest : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so every test starts with its own configuration
  // folder. `home_` has to outlive each `Run`, because `env_` holds its path.
  CliHelpTest() {
    WriteHostConfig(home_.path(), SignedIn());
    env_ = MinimalEnvironment(home_.path());
    env_["VORERADADOZO_CONFIG_HOME"] = home_.path();
    env_["ORBITRA_SERVER_URL"] = "http://127.0.0.1:9";  // never reached by these commands
  }
  RunResult Run(const std::vector<std::string>& args) { return RunOrbitra(args, env_); }

  TempDir home_;
  std::map<std::string, std::string> env_;
};

// A `text` shorter than `start` needs no size check: `compare` clips the range to what is there,
// and the shorter piece then compares unequal.
bool StartsWith(const std::string& text, const std::string& start) {
  return text.compare(0, start.size(), start) == 0;
}
// The size check must come first. With a shorter `text` the subtraction would wrap round to a huge
// position and `compare` would throw `std::out_of_range`.
bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

TEST_F(CliHelpTest, ApplicationHelpWithoutArgumentsAndThroughEveryHelpForm) {
  const RunResult bare = Run({});
  EXPECT_EQ(bare.exit_code, 0);
  EXPECT_EQ(bare.err, "");
  EXPECT_TRUE(StartsWith(bare.out, kAppHelpStart)) << bare.out;
  EXPECT_TRUE(EndsWith(bare.out, kAppHelpEnd)) << bare.out;
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"help"}, {"--help"}, {"-h"}}) {
    const RunResult r = Run(args);
    // Comparing with the whole bare output also covers the middle of the help, which the start and
    // end checks above leave open.
    EXPECT_EQ(r.out, bare.out) << args[0];
    EXPECT_EQ(r.exit_code, 0) << args[0];
  }
}

TEST_F(CliHelpTest, UnknownOptionAheadOfTheCommandPrintsHelpAndTheErrorAndExitsOne) {
  const RunResult r = Run({"--nosuch", "version"});
  EXPECT_TRUE(StartsWith(
      r.out, std::string("Incorrect Usage. unknown option: --nosuch\n\n") + kAppHelpStart))
      << r.out;
  // The same error is expected twice on standard output, ahead of the help and again after it,
  // while standard error stays empty.
  EXPECT_TRUE(EndsWith(r.out, kAppHelpEnd + "unknown option: --nosuch\n")) << r.out;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.exit_code, 1);
}

TEST_F(CliHelpTest, ShortTextsAndTheirExitCodes) {
  struct Case {
    std::vector<std::string> args;
    std::string out;
    int exit_code;
  };
  // Exit codes differ by kind of mistake: an unregistered command still exits 0, while `version`
  // with an unknown option, or with `--output` lacking its value, exits 1.
  const Case cases[] = {
      {{"-v"}, "voreradadozo orbitra version 1.5.5\n", 0},
      {{"--version"}, "voreradadozo orbitra version 1.5.5\n", 0},
      {{"deploy"}, "'deploy' is not a registered command. See 'sk orbitra help'.\n", 0},
      {{"help", "deploy"}, "'deploy' is not a registered command. See 'sk orbitra help'.\n", 0},
      {{"version", "--help"}, kVersionHelp, 0},
      {{"help", "version"}, kVersionHelp, 0},
      {{"version", "--nosuch"}, kIncorrectUsage + kVersionHelp, 1},
      {{"version", "--output"}, kIncorrectUsage + kVersionHelp, 1},
  };
  // A top-level command with an option it does not know and nothing after it: the application's
  // command list through the group help, which ends with the line of three blanks.
  const std::string app_help = Run({}).out;
  // Removes the closing text but keeps its first 4 characters, the line of three blanks. Output
  // shorter than the closing text cannot pass unnoticed, since the assertion below stops the test
  // before the list is used.
  const std::string command_list = app_help.substr(0, app_help.size() - kAppHelpEnd.size() + 4);
  ASSERT_TRUE(EndsWith(command_list, "\n   \n")) << command_list;
  // Kept apart from `cases` because the expected text exists only after the run above. These usage
  // errors exit 0, unlike those of `version`.
  const Case listed[] = {
      {{"plan", "--verbose"}, kIncorrectUsage + command_list, 0},
      {{"apply", "--bogus"}, kIncorrectUsage + command_list, 0},
      {{"output", "--bogus"}, kIncorrectUsage + command_list, 0},
      {{"logs", "--id", "W", "--json"}, kIncorrectUsage + command_list, 0},
  };
  std::vector<Case> all(std::begin(cases), std::end(cases));
  all.insert(all.end(), std::begin(listed), std::end(listed));
  for (const Case& c : all) {
    const RunResult r = Run(c.args);
    EXPECT_EQ(r.out, c.out) << c.args[0];
    EXPECT_EQ(r.err, "") << c.args[0];
    EXPECT_EQ(r.exit_code, c.exit_code) << c.args[0];
  }
}

}  // namespace
}  // namespace support
