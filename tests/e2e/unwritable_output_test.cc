// Output that cannot be written, as a script meets it: standard output or standard error on a full
// device fails the run with one line naming the failure, a reader that closes its pipe early ends
// the run quietly, and the handshake's answer is written as it always was.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <string>
#include <vector>

#include "tests/support/fake_service.h"
#include "tests/support/host_config.h"
#include "tests/support/process_runner.h"
#include "tests/support/sample_data.h"

namespace support {
namespace {

class UnwritableOutputTest : public ::testing::Test {
 protected:
  UnwritableOutputTest() {
    WriteHostConfig(home_.path(), SignedIn());
    options_.env = ServiceEnvironment(home_.path(), service_.BaseUrl());
  }

  TempDir home_;
  FakeService service_;
  RunOptions options_;
};

TEST_F(UnwritableOutputTest, OutputOnAFullDeviceFailsTheRunWithOneLineNamingIt) {
  ServeSampleData(service_, 3);
  struct Row {
    const char* name;
    std::vector<std::string> args;
    std::string err;
    int exit_code;
  };
  const Row rows[] = {
      {"the listing's table on a full device",
       {"workspace", "list"},
       "orbitra: cannot write standard output: No space left on device\n",
       1},
      {"the listing's document on a full device",
       {"workspace", "list", "--output", "json"},
       "orbitra: cannot write standard output: No space left on device\n",
       1},
      {"the handshake's answer on a full device is not reported", {"SendMetadata"}, "", 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    RunOptions options = options_;
    options.args = row.args;
    options.stdout_path = "/dev/full";
    const RunResult r = RunProcess(options);
    EXPECT_EQ(r.out, "");  // nothing is captured from /dev/full
    EXPECT_EQ(r.err, row.err);
    EXPECT_EQ(r.exit_code, row.exit_code);
  }
}

// Standard error on a full device: a run that writes nothing there succeeds as before, and one
// whose failure report is lost still fails.
TEST_F(UnwritableOutputTest, StandardErrorOnAFullDeviceFailsOnlyARunThatWritesThere) {
  ServeSampleData(service_, 3);
  options_.args = {"workspace", "list"};
  const RunResult table = RunProcess(options_);
  ASSERT_EQ(table.exit_code, 0) << table.err;
  ASSERT_TRUE(table.out.ends_with("OK\n")) << table.out;

  options_.stderr_path = "/dev/full";
  const RunResult listed = RunProcess(options_);
  EXPECT_EQ(listed.out, table.out);
  EXPECT_EQ(listed.exit_code, 0);

  options_.args = {"workspace", "get", "--id", "ws-9"};
  service_.Route("GET", "/v1/workspaces/ws-9", JsonReply(404, R"({"error":"no such workspace"})"));
  const RunResult failed = RunProcess(options_);
  EXPECT_EQ(failed.out, "");
  EXPECT_EQ(failed.exit_code, 1);
}

// A listing far larger than a pipe holds, read as `| head -c 40` reads it. With SIGPIPE's default
// action the write that meets the closed pipe ends the process by that signal; where the parent
// ignores SIGPIPE the write fails with EPIPE and the run ends with 1. Neither says anything.
TEST_F(UnwritableOutputTest, AReaderThatClosesThePipeEarlyEndsTheRunQuietly) {
  ServeSampleData(service_, 5000);
  options_.args = {"workspace", "list"};
  options_.time_limit = std::chrono::seconds(200);  // an instrumented build on a busy machine
  const RunResult whole = RunProcess(options_);
  ASSERT_EQ(whole.exit_code, 0) << whole.err;
  ASSERT_GT(whole.out.size(), size_t{256} << 10);  // four times what a pipe holds

  struct Row {
    bool ignore_sigpipe;
    int exit_code;
  };
  for (const Row& row : {Row{false, 128 + SIGPIPE}, Row{true, 1}}) {
    SCOPED_TRACE(row.ignore_sigpipe ? "SIGPIPE ignored" : "SIGPIPE's default action");
    RunOptions options = options_;
    options.stdout_read_limit = 40;
    options.ignore_sigpipe = row.ignore_sigpipe;
    const RunResult r = RunProcess(options);
    EXPECT_EQ(r.out, whole.out.substr(0, 40));
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.exit_code, row.exit_code);
  }
}

}  // namespace
}  // namespace support
