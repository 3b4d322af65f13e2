// Under a limit on the user's processes and threads (RLIMIT_NPROC) a thread the system refuses
// never hangs or fails a command: the thread pool and the listing's writer thread are done
// without, and the output is that of a run without the limit. A start-up thread refused stops the
// start with "cannot start a thread" and exit code 2. The limit binds only a user who is not root,
// so the plug-in runs as another user, which takes a test run as root.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "tests/support/fake_service.h"
#include "tests/support/host_config.h"
#include "tests/support/process_runner.h"
#include "tests/support/sample_data.h"

namespace support {
namespace {

// A user of this test process alone, who runs nothing else: the limit counts every process and
// thread the user has on the machine. Within the ids that every user namespace maps.
unsigned TestUser() { return 40000 + static_cast<unsigned>(getpid()) % 20000; }

// Workspaces large enough that each page of the listing is read and written on the thread pool.
constexpr int kWorkspaces = 450;
constexpr size_t kDescription = 3000;

Reply LargeWorkspacePage(const RecordedRequest& request) {
  const auto [limit, offset] = RequestedPage(request);
  std::string items;
  for (long i = offset; i < kWorkspaces && i < offset + limit; ++i) {
    const std::string n = std::to_string(i);
    if (!items.empty()) items += ",";
    items += R"({"id":"ws-)" + n + R"(","name":"n)" + n + R"(","description":")" +
             std::string(kDescription, static_cast<char>('a' + i % 26)) + R"(","tags":["a:)" + n +
             R"(","b"],"status":"ACTIVE","workspace_status":{"frozen":)" +
             (i % 2 ? "true" : "false") + "}}";
  }
  return JsonReply(200, R"({"offset":)" + std::to_string(offset) + R"(,"limit":)" +
                            std::to_string(limit) + R"(,"count":)" + std::to_string(kWorkspaces) +
                            R"(,"workspaces":[)" + items + "]}");
}

class ProcessLimitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (geteuid() != 0) {
      GTEST_SKIP() << "only root can start the plug-in as another user under a process limit";
    }
    WriteHostConfig(home_.path(), SignedIn());
    // The user reads and saves the host's configuration.
    for (const std::string& path : {home_.path(), home_.Join("config.json")}) {
      ASSERT_EQ(chown(path.c_str(), TestUser(), TestUser()), 0) << path;
    }
    service_.Route("GET", "/v1/workspaces", LargeWorkspacePage);
    options_.env = ServiceEnvironment(home_.path(), service_.BaseUrl());
    options_.user = TestUser();
    options_.time_limit = std::chrono::seconds(30);  // a wait for a thread never ends
  }

  // A run under the limit. The leak checker of an instrumented program stops the other threads
  // from a thread of its own, which the limit refuses too: it is left out.
  RunResult RunLimited(unsigned long processes) {
    RunOptions limited = options_;
    limited.process_limit = processes;
    std::string& sanitizer = limited.env["ASAN_OPTIONS"];
    if (!sanitizer.empty()) sanitizer += ':';
    sanitizer += "detect_leaks=0";
    return RunProcess(limited);
  }

  TempDir home_;
  FakeService service_;
  RunOptions options_;
};

// 1 is the main thread alone; 2 adds the start-up's timer thread; from 3 up some of the pool's
// threads start, or the writer thread, and the rest are refused.
TEST_F(ProcessLimitTest, AListingPrintsUnderAProcessLimitWhatItPrintsWithout) {
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"workspace", "list", "--output", "json"}, {"workspace", "list"}}) {
    SCOPED_TRACE(args.back());
    options_.args = args;
    const RunResult unlimited = RunProcess(options_);
    ASSERT_EQ(unlimited.exit_code, 0) << unlimited.err;
    ASSERT_EQ(unlimited.err, "");
    ASSERT_NE(unlimited.out.find("ws-" + std::to_string(kWorkspaces - 1)), std::string::npos);
    for (unsigned long processes : {2, 3, 4, 6, 9}) {
      SCOPED_TRACE(processes);
      const RunResult r = RunLimited(processes);
      EXPECT_FALSE(r.timed_out);
      EXPECT_EQ(r.exit_code, 0);
      EXPECT_EQ(r.err, "");
      EXPECT_TRUE(r.out == unlimited.out) << r.out.substr(0, 200);
    }
  }
}

TEST_F(ProcessLimitTest, AStartUpThreadRefusedStopsTheStartWithExitCode2) {
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"workspace", "list"}, {"SendMetadata"}}) {
    SCOPED_TRACE(args[0]);
    options_.args = args;
    const RunResult r = RunLimited(1);
    EXPECT_FALSE(r.timed_out);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "cannot start a thread: Resource temporarily unavailable\n");
    EXPECT_EQ(r.exit_code, 2);
  }
  EXPECT_TRUE(service_.Requests().empty());
}

}  // namespace
}  // namespace support
