#include "runtime/common/file_helpers/file_helpers.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <thread>
#include <utility>
#include <vector>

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
      // Killed mid-save by the parent: only the file on disk is checked, never a result.
      for (int i = 0;; ++i) (void)WriteFileAtomically(path, i % 2 == 0 ? second : first);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5 + 7 * round));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    const std::string content = support::ReadFile(path);
    EXPECT_TRUE(content == first || content == second)
        << "partial file of " << content.size() << " bytes";
  }
}

TEST(FileExists, AMissingPathDoesNotExist) {
  EXPECT_FALSE(FileExists("/nonexistent/config.json"));
  EXPECT_TRUE(FileExists("/"));
}

// Sets a file's modification time `seconds` into the past.
void Age(const std::string& path, int seconds) {
  const timespec times[2] = {{::time(nullptr) - seconds, 0}, {::time(nullptr) - seconds, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

std::vector<std::string> TemporaryFiles(const support::TempDir& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    const std::string name = entry.path().filename();
    if (name.find(".tmp-") != std::string::npos) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Two commands save the same file side by side: the second one's whole save, with its sweep of
// stale temporary files, runs while the first is between its flush and its rename. The first
// one's file is made to look abandoned (two minutes old), so only the lock it still holds keeps
// the sweep away from it.
TEST(WriteFileAtomically, ASaveBesideAnotherKeepsItsFileLockedUntilTheRename) {
  support::TempDir dir;
  const std::string path = dir.Join("config.json");
  ASSERT_TRUE(WriteFileAtomically(path, "old").ok());
  base::Error beside;
  auto first = WriteFileAtomically(path, "first", 0600, [&](const std::string& temp) {
    Age(temp, 120);
    beside = WriteFileAtomically(path, "second");
  });
  EXPECT_TRUE(beside.ok()) << beside.Message();
  EXPECT_TRUE(first.ok()) << first.Message();
  EXPECT_EQ(support::ReadFile(path), "first");  // the later rename wins
  EXPECT_TRUE(TemporaryFiles(dir).empty());
}

// A temporary file nobody holds is left alone while it is younger than a minute: it may be a save
// that has just begun, before its lock.
TEST(WriteFileAtomically, TheSweepRemovesOnlyTemporaryFilesOlderThanAMinute) {
  support::TempDir dir;
  const std::string path = dir.Join("config.json");
  const std::pair<const char*, int> files[] = {{".config.json.tmp-Fresh1", 0},
                                               {".config.json.tmp-Young1", 50},
                                               {".config.json.tmp-Stale1", 70},
                                               {".config.json.tmp-Stale2", 3600}};
  for (const auto& [name, age] : files) {
    support::WriteFile(dir.Join(name), "{");
    Age(dir.Join(name), age);
  }
  ASSERT_TRUE(WriteFileAtomically(path, "{}").ok());
  EXPECT_EQ(TemporaryFiles(dir),
            (std::vector<std::string>{".config.json.tmp-Fresh1", ".config.json.tmp-Young1"}));
}

// The ownership facts of one replace and what the fake `fchown` answers, call by call.
struct OwnerRow {
  const char* name;
  FileOwner old, made;
  gid_t user_group;
  std::vector<int> answers;  // errno values, 0 for success; missing ones succeed
  std::vector<std::pair<uid_t, gid_t>> calls;
  std::string error;
};

TEST(KeepOwnerAndGroup, TheUsersOwnFileKeepsAGroupWhereItMayAndAnotherUsersFileGoesBack) {
  constexpr uid_t kKeep = static_cast<uid_t>(-1);
  const OwnerRow rows[] = {
      {"same owner and group: nothing to change", {1000, 100}, {1000, 100}, 100, {}, {}, ""},
      {"root gives another user's file back to its owner and group",
       {1000, 100},
       {0, 0},
       0,
       {},
       {{1000, 100}},
       ""},
      {"another user's file is refused",
       {0, 0},
       {1000, 1000},
       1000,
       {EPERM},
       {{0, 0}},
       "chown P: Operation not permitted"},
      {"the user's own file keeps a group the user may set",
       {1000, 50},
       {1000, 1000},
       1000,
       {},
       {{kKeep, 50}},
       ""},
      {"the user's own file in a group the user may not set keeps the user's group",
       {1000, 0},
       {1000, 1000},
       1000,
       {EPERM},
       {{kKeep, 0}},
       ""},
      {"made in a set-group-ID directory, it is given the user's group",
       {1000, 0},
       {1000, 77},
       1000,
       {EPERM},
       {{kKeep, 0}, {kKeep, 1000}},
       ""},
      {"another failure is reported",
       {1000, 50},
       {1000, 1000},
       1000,
       {EROFS},
       {{kKeep, 50}},
       "chown P: Read-only file system"},
  };
  for (const OwnerRow& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<std::pair<uid_t, gid_t>> calls;
    auto change = [&](uid_t uid, gid_t gid) {
      calls.emplace_back(uid, gid);
      return calls.size() <= row.answers.size() ? row.answers[calls.size() - 1] : 0;
    };
    EXPECT_EQ(KeepOwnerAndGroup("P", row.old, row.made, row.user_group, change).Message(),
              row.error);
    EXPECT_EQ(calls, row.calls);
  }
}

}  // namespace
}  // namespace runtime::common::file_helpers
