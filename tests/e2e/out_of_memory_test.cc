// Running out of memory is reported, never an abort: under an address-space limit set in the child
// (RLIMIT_AS) a start that cannot load a large core file or start its clean-up thread prints "out
// of memory" and exits with 2, and a command whose reply does not fit prints FAILED (localised)
// and "out of memory" and exits with 1. The sanitizer runtime reserves far more address space than
// any such limit allows, so an instrumented tree skips these; scripts/test runs them against the
// Release program.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/fake_service.h"
#include "tests/support/host_config.h"
#include "tests/support/process_runner.h"

#if defined(__SANITIZE_ADDRESS__)
#define ORBITRA_E2E_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORBITRA_E2E_SANITIZED 1
#endif
#endif

namespace support {
namespace {

// The tests and the program are built with the same options: an instrumented test program runs an
// instrumented plug-in.
#if defined(ORBITRA_E2E_SANITIZED)
constexpr bool kSanitizedProgram = true;
#else
constexpr bool kSanitizedProgram = false;
#endif

constexpr unsigned long kKiB = 1024;
constexpr unsigned long kMiB = 1024 * kKiB;

class OutOfMemoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (kSanitizedProgram) GTEST_SKIP() << "the sanitizer runtime cannot run under RLIMIT_AS";
    options_.env = ServiceEnvironment(home_.path(), service_.BaseUrl());
  }

  TempDir home_;
  FakeService service_;
  RunOptions options_;
};

// The handshake reads its locale through a store of its own and still answers under the limit
// that stops a normal run.
TEST_F(OutOfMemoryTest, ACoreFileTooLargeForMemoryStopsTheStartWithExitCode2) {
  HostConfig config = SignedIn();
  config.extra["Notes"] = std::string(60 * kMiB, 'n');  // under the 64 MiB file limit
  WriteHostConfig(home_.path(), config);
  options_.address_space_limit = 160000 * kKiB;

  options_.args = {"workspace", "list"};
  const RunResult run = RunProcess(options_);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "out of memory\n");
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_TRUE(service_.Requests().empty());

  options_.args = {"SendMetadata"};
  const RunResult handshake = RunProcess(options_);
  EXPECT_EQ(handshake.out,
            ReadFile(std::string(ORBITRA_SOURCE_DIR) + "/tests/e2e/plugin_metadata.json"));
  EXPECT_EQ(handshake.err, "");
  EXPECT_EQ(handshake.exit_code, 0);
}

// New threads get stacks of the stack limit's size: with a stack limit larger than the address
// space, the start-up's clean-up thread cannot start while everything else fits.
TEST_F(OutOfMemoryTest, AStartUpThreadThatCannotStartStopsTheStartWithExitCode2) {
  WriteHostConfig(home_.path(), SignedIn());
  options_.stack_limit = 256 * kMiB;
  options_.address_space_limit = 100 * kMiB;
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"workspace", "list"}, {"SendMetadata"}}) {
    SCOPED_TRACE(args[0]);
    options_.args = args;
    const RunResult r = RunProcess(options_);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "out of memory\n");
    EXPECT_EQ(r.exit_code, 2);
  }
  EXPECT_TRUE(service_.Requests().empty());
}

TEST_F(OutOfMemoryTest, AReplyTooLargeForMemoryFailsTheCommandWithExitCode1) {
  const std::string name(120 * kMiB, 'w');
  service_.Route("GET", "/v1/workspaces",
                 JsonReply(200, R"({"count":1,"limit":200,"offset":0,"workspaces":[{"id":"ws-1",)"
                                R"("name":")" +
                                    name + R"("}]})"));
  options_.address_space_limit = 160000 * kKiB;
  options_.args = {"workspace", "list"};
  struct Row {
    std::string locale;
    std::string err;
  };
  for (const Row& row :
       {Row{"", "FAILED\nout of memory\n\n"}, Row{"de_DE", "FEHLGESCHLAGEN\nout of memory\n\n"}}) {
    SCOPED_TRACE(row.locale);
    HostConfig config = SignedIn();
    config.locale = row.locale;
    WriteHostConfig(home_.path(), config);
    const RunResult r = RunProcess(options_);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, row.err);
    EXPECT_EQ(r.exit_code, 1);
  }
}

}  // namespace
}  // namespace support
