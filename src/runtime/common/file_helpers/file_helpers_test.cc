#include "runtime/common/file_helpers/file_helpers.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "tests/support/host_config.h"

namespace runtime::common::file_helpers {
namespace {

unsigned ModeOf(const std::string& path) {
  struct stat st {};
  ::stat(path.c_str(), &st);
  return st.st_mode & 07777;
}

TEST(WriteFileAtomically, NewFileGetsMode0600AndExistingKeepsItsMode) {
  support::TempDir dir;
  const std::string path = dir.Join("config.json");
  ASSERT_TRUE(WriteFileAtomically(path, "one").ok());
  EXPECT_EQ(ModeOf(path), 0600u);
  ::chmod(path.c_str(), 0640);
  ASSERT_TRUE(WriteFileAtomically(path, "two").ok());
  EXPECT_EQ(support::ReadFile(path), "two");
  EXPECT_EQ(ModeOf(path), 0640u);
}

TEST(WriteFileAtomically, FollowsASymbolicLinkToItsTarget) {
  support::TempDir dir;
  support::WriteFile(dir.Join("real/config.json"), "old");
  ASSERT_EQ(::symlink("real/config.json", dir.Join("link.json").c_str()), 0);
  ASSERT_TRUE(WriteFileAtomically(dir.Join("link.json"), "new").ok());
  struct stat st {};
  ASSERT_EQ(::lstat(dir.Join("link.json").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(support::ReadFile(dir.Join("real/config.json")), "new");
}

TEST(WriteFileAtomically, ADirectoryInTheWayIsAnError) {
  support::TempDir dir;
  ::mkdir(dir.Join("config.json").c_str(), 0700);
  auto err = WriteFileAtomically(dir.Join("config.json"), "x");
  EXPECT_EQ(err.Message(), "open " + dir.Join("config.json") + ": Is a directory");
}

// A writer killed at any moment leaves either the old or the new complete document.
TEST(WriteFileAtomically, AProcessKilledWhileSavingLeavesACompleteFile) {
  support::TempDir dir;
  const std::string path = dir.Join("config.json");
  const std::string first(1 << 20, 'a');
  const std::string second(1 << 20, 'b');
  ASSERT_TRUE(WriteFileAtomically(path, first).ok());
  for (int round = 0; round < 8; ++round) {
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (int i = 0;; ++i) WriteFileAtomically(path, i % 2 == 0 ? second : first);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5 + 7 * round));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    const std::string content = support::ReadFile(path);
    EXPECT_TRUE(content == first || content == second)
        << "partial file of " << content.size() << " bytes";
  }
}

TEST(ReadFile, MissingFileNamesOperationAndPath) {
  auto result = ReadFile("/nonexistent/config.json");
  EXPECT_EQ(result.error().Message(), "open /nonexistent/config.json: No such file or directory");
  EXPECT_FALSE(FileExists("/nonexistent/config.json"));
}

}  // namespace
}  // namespace runtime::common::file_helpers
