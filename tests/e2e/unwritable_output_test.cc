// Output that cannot be written, as a script meets it: standard output or standard error on a full
// device, closed at start (`>&-`) or past the file-size limit (`ulimit -f`) fails the run with one
// line naming the failure, a reader that closes its pipe early ends the run quietly, and the
// handshake's answer is written as it always was.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdint>
#include <nlohmann/json.hpp>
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

  // A login whose access token has expired and whose refresh token the identity service takes.
  void WriteExpiredLogin() {
    HostConfig config = Expired();
    config.iam_endpoint = identity_.BaseUrl();
    config.iam_refresh_token = "old-refresh";
    WriteHostConfig(home_.path(), config);
  }
  // An expired login, renewed by the identity service with a fresh token pair; every renewal
  // brings the same pair.
  void ServeRefresh(const std::string& refresh_token = "new-refresh") {
    WriteExpiredLogin();
    const int64_t now = std::chrono::duration_cast<std::chrono::seconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    TokenClaims claims;
    claims.exp = now + 3600;
    identity_.Route("POST", "/identity/token",
                    JsonReply(200, nlohmann::ordered_json{{"access_token", MakeJwt(claims)},
                                                          {"refresh_token", refresh_token},
                                                          {"token_type", "Bearer"},
                                                          {"expiration", now + 3600}}
                                       .dump()));
  }
  std::string ConfigPath() const { return home_.Join("config.json"); }

  // With standard output as `options_` leaves it, unwritable: the listing's table and document
  // fail with the one line `failure`, and a failed write of the handshake's answer is not
  // reported.
  void ExpectListingsFailAndHandshakeAnswers(const std::string& failure) {
    ServeSampleData(service_, 3);
    struct Row {
      const char* name;
      std::vector<std::string> args;
      std::string err;
      int exit_code;
    };
    const Row rows[] = {
        {"the listing's table", {"workspace", "list"}, failure, 1},
        {"the listing's document", {"workspace", "list", "--output", "json"}, failure, 1},
        {"the handshake's answer is not reported", {"SendMetadata"}, "", 0},
    };
    for (const Row& row : rows) {
      SCOPED_TRACE(row.name);
      options_.args = row.args;
      const RunResult r = RunProcess(options_);
      EXPECT_EQ(r.out, "");  // nothing is captured from the unwritable stream
      EXPECT_EQ(r.err, row.err);
      EXPECT_EQ(r.exit_code, row.exit_code);
    }
  }

  TempDir home_;
  FakeService service_;
  FakeService identity_;
  RunOptions options_;
};

const char kClosedOutput[] = "orbitra: cannot write standard output: Bad file descriptor\n";

TEST_F(UnwritableOutputTest, OutputOnAFullDeviceFailsTheRunWithOneLineNamingIt) {
  options_.stdout_path = "/dev/full";
  ExpectListingsFailAndHandshakeAnswers(
      "orbitra: cannot write standard output: No space left on device\n");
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

// Started without standard output, the run fails as for any output that cannot be written: the
// listing is never written to a socket or file that took the descriptor's number.
TEST_F(UnwritableOutputTest, ClosedStandardOutputFailsTheRunWithOneLine) {
  options_.closed_descriptors = {1};
  ExpectListingsFailAndHandshakeAnswers(kClosedOutput);
}

// A trace file opened while standard output or standard error is closed never receives what was
// meant for the closed stream (the listing, the failure block): it holds what it holds when the
// stream is open.
TEST_F(UnwritableOutputTest, ATraceFileNeverTakesAClosedStandardStream) {
  ServeSampleData(service_, 3);
  struct Row {
    const char* name;
    std::vector<std::string> args;
    int closed;
  };
  const Row rows[] = {
      {"standard output closed for a listing", {"workspace", "list"}, 1},
      {"standard error closed for a failing command", {"workspace", "get", "--id", "ws-9"}, 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TempDir logs;
    RunOptions options = options_;
    options.args = row.args;
    options.env["VORERADADOZO_TRACE"] = logs.Join("open.log");
    const RunResult open = RunProcess(options);
    ASSERT_EQ(open.exit_code, row.closed == 1 ? 0 : 1) << open.err;
    const std::string& lost = row.closed == 1 ? open.out : open.err;
    ASSERT_TRUE(lost.ends_with(row.closed == 1 ? "OK\n" : "\n\n")) << lost;

    options.env["VORERADADOZO_TRACE"] = logs.Join("closed.log");
    options.closed_descriptors = {row.closed};
    const RunResult r = RunProcess(options);
    EXPECT_EQ(ReadFile(logs.Join("closed.log")), ReadFile(logs.Join("open.log")));
    EXPECT_EQ(r.exit_code, 1);
    if (row.closed == 1) {
      EXPECT_EQ(r.err, kClosedOutput);
    } else {
      EXPECT_EQ(r.out, open.out);
    }
  }
}

// The token pair a refresh brings is saved exactly as with standard output open, and nothing
// written to the closed stream lands in the new configuration.
TEST_F(UnwritableOutputTest, ARefreshWithStandardOutputClosedSavesTheRefreshedConfiguration) {
  ServeSampleData(service_, 3);
  options_.args = {"workspace", "list"};
  ServeRefresh();
  const RunResult open = RunProcess(options_);
  ASSERT_EQ(open.exit_code, 0) << open.err;
  const std::string refreshed = ReadFile(ConfigPath());

  WriteExpiredLogin();
  ASSERT_NE(ReadFile(ConfigPath()), refreshed);
  options_.closed_descriptors = {1};
  const RunResult r = RunProcess(options_);
  EXPECT_EQ(r.err, kClosedOutput);
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(ReadFile(ConfigPath()), refreshed);
  EXPECT_EQ(identity_.Requests().size(), 2u);
}

// Past the file-size limit a write fails with EFBIG instead of the process being killed by
// SIGXFSZ: the file holds the output up to the limit and the run names the failure.
TEST_F(UnwritableOutputTest, OutputPastTheFileSizeLimitFailsTheRunWithOneLine) {
  constexpr size_t kLimit = 16 << 10;
  ServeSampleData(service_, 400);
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"workspace", "list"}, {"workspace", "list", "--output", "json"}}) {
    SCOPED_TRACE(args.back());
    RunOptions options = options_;
    options.args = args;
    const RunResult whole = RunProcess(options);
    ASSERT_EQ(whole.exit_code, 0) << whole.err;
    ASSERT_GT(whole.out.size(), 2 * kLimit);

    TempDir files;
    options.stdout_path = files.Join("listing");
    WriteFile(options.stdout_path, "");
    options.file_size_limit = kLimit;
    const RunResult r = RunProcess(options);
    EXPECT_EQ(ReadFile(options.stdout_path), whole.out.substr(0, kLimit));
    EXPECT_EQ(r.err, "orbitra: cannot write standard output: File too large\n");
    EXPECT_EQ(r.exit_code, 1);
  }
}

// A refreshed configuration larger than the file-size limit is a failed save: the old file stays
// and the run says so, as for any save that fails.
TEST_F(UnwritableOutputTest, ARefreshWhoseSavePassesTheFileSizeLimitKeepsTheOldConfiguration) {
  ServeRefresh(std::string(8 << 10, 'r'));  // a document far above the limit
  const std::string before = ReadFile(ConfigPath());
  options_.args = {"-v"};
  options_.file_size_limit = 4 << 10;
  const RunResult r = RunProcess(options_);
  EXPECT_EQ(r.out, "configuration error: write " + ConfigPath() + ": File too large\n");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(ReadFile(ConfigPath()), before);
}

}  // namespace
}  // namespace support
