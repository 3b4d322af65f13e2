// The probe as the tests run it: a separate process, results on standard output, usage errors on
// standard error.
#include <gtest/gtest.h>

#include "tests/support/process_runner.h"

namespace {

struct ProbeCase {
  const char* name;
  std::vector<std::string> args;
  std::optional<std::string> input;
  std::string out;
  std::string err;
  int exit_code;
};

support::RunResult RunProbe(const std::vector<std::string>& args,
                            std::optional<std::string> input = std::nullopt) {
  support::RunOptions options;
  options.program = OBJECTSTORAGE_PROBE;
  options.args = args;
  options.env = support::MinimalEnvironment("/nonexistent");
  options.input = std::move(input);
  return support::RunProcess(options);
}

TEST(ProbeTest, PrintsResultsAndRefusesBadUsage) {
  const std::string dump =
      "00000000  30 31 32 33 34 35 36 37  38 39 61 62 63 64 65 66  |0123456789abcdef|\n"
      "00000010  01" +
      std::string(48, ' ') + "|.|\n";
  const ProbeCase cases[] = {
      {"error", {"error", "A", "b"}, std::nullopt, "A: b\n", "", 0},
      {"error with cause", {"error", "A", "b", "x"}, std::nullopt, "A: b\ncaused by: x\n", "", 0},
      {"unmarshal error",
       {"unmarshal-error", "m"},
       "0123456789abcdef\x01",
       "UnmarshalError: m\n\t" + dump + "\n",
       "",
       0},
      {"user agent", {"user-agent", "N", "V", "A", "B", "--existing", "U"}, std::nullopt,
       "U N/V (A; B)\n", "", 0},
      {"user agent alone", {"user-agent", "N", "V"}, std::nullopt, "N/V\n", "", 0},
      {"missing argument",
       {"error", "A"},
       std::nullopt,
       "",
       "objectstorage_probe: usage: objectstorage_probe error CODE MESSAGE [CAUSE]\n",
       2},
      {"unknown flag",
       {"error", "A", "b", "--x", "1"},
       std::nullopt,
       "",
       "objectstorage_probe: error: unknown flag --x\n",
       2},
  };
  for (const ProbeCase& c : cases) {
    support::RunResult r = RunProbe(c.args, c.input);
    EXPECT_EQ(r.out, c.out) << c.name;
    EXPECT_EQ(r.err, c.err) << c.name;
    EXPECT_EQ(r.exit_code, c.exit_code) << c.name;
  }
}

TEST(ProbeTest, UnknownSubcommandIsAUsageError) {
  support::RunResult r = RunProbe({"frobnicate"});
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err.rfind("objectstorage_probe: unknown subcommand frobnicate\nusage:", 0), 0u);
}

}  // namespace
