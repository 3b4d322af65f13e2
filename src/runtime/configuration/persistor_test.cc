/*
 * Runs DiskPersistor and ReadConfigFile against real files and compares exact error texts,
 * contents, modes and owners. The load tests put something awkward at the path and check that it
 * is reported and still there afterwards. The save tests are rows of one table: root prepares a
 * folder, RunAs performs the save as the row's user, and the test process then inspects what is
 * left. Saves by another user happen in a forked child, because a process that has given up root
 * cannot take it back for the next row.
 */
#include "runtime/configuration/persistor.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <functional>
#include <optional>

#include "tests/support/host_config.h"

namespace runtime::configuration {
namespace {

// A document that holds its bytes as they are.
class TextDocument : public DataInterface {
 public:
  explicit TextDocument(std::string text) : text(std::move(text)) {}
  base::Result<std::string> Marshal() const override { return text; }
  base::Error Unmarshal(const std::string& bytes) override {
    // An empty file counts as undecodable, and testing for it first keeps bytes[0] off an empty
    // string. On failure `text` keeps its former value.
    if (bytes.empty() || bytes[0] != '{') return base::Error::New("not a document");
    text = bytes;
    return {};
  }
  std::string text;
};

// Follows symbolic links and keeps only the permission, set-id and sticky bits, so a regular
// file's 0100600 becomes 0600. If stat fails, the zeroed struct gives 0, which equals none of the
// modes expected in these tests.
unsigned ModeOf(const std::string& path) {
  struct stat st {};
  ::stat(path.c_str(), &st);
  return st.st_mode & 07777;
}

TEST(DiskPersistor, LoadOfAMissingFileCreatesDirectoryAndFileFromTheData) {
  support::TempDir dir;
  // Neither a nor b exists yet, so Load has to create both levels before it can write the file.
  const std::string path = dir.Join("a/b/config.json");
  DiskPersistor persistor(path);
  EXPECT_FALSE(persistor.Exists());
  TextDocument doc("{}");
  ASSERT_TRUE(persistor.Load(doc).ok());
  EXPECT_EQ(support::ReadFile(path), "{}");
  EXPECT_EQ(ModeOf(dir.Join("a/b")), 0700u);
  EXPECT_EQ(ModeOf(path), 0600u);
  EXPECT_TRUE(persistor.Exists());
}

TEST(DiskPersistor, UndecodableOrEmptyFileIsReportedAndLeftUntouched) {
  for (const std::string content : {"not json", ""}) {
    support::TempDir dir;
    support::WriteFile(dir.Join("config.json"), content);
    DiskPersistor persistor(dir.Join("config.json"));
    // The document begins with valid text that differs from the file, so a Load that wrote its
    // data over the bad file would show in the content comparison.
    TextDocument doc("{\"x\":1}");
    EXPECT_EQ(persistor.Load(doc).Message(), dir.Join("config.json") + ": not a document");
    EXPECT_EQ(support::ReadFile(dir.Join("config.json")), content);
  }
}

TEST(DiskPersistor, UnreadableFileIsReportedAndNeverWritten) {
  // A directory in the file's place cannot be read by any user, whereas mode bits would not stop a
  // test run as root.
  support::TempDir dir;
  ::mkdir(dir.Join("config.json").c_str(), 0700);
  DiskPersistor persistor(dir.Join("config.json"));
  TextDocument doc("{}");
  EXPECT_EQ(persistor.Load(doc).Message(), "read " + dir.Join("config.json") + ": Is a directory");
}

// Files that are not read as configuration: the load reports them without waiting or filling the
// memory, and leaves them as they are.
TEST(DiskPersistor, FilesThatAreNotRegularOrTooLargeAreRefusedWithoutReading) {
  struct Row {
    const char* name;
    std::function<void(const std::string& path)> make;
    std::string error;  // {path} stands for the file
  };
  const Row rows[] = {
      {"a FIFO with no writer", [](const std::string& path) { ::mkfifo(path.c_str(), 0600); },
       "read {path}: not a regular file"},
      {"a link to a device", [](const std::string& path) { ::symlink("/dev/zero", path.c_str()); },
       "read {path}: not a regular file"},
      {"a sparse file of 3 GiB",
       [](const std::string& path) {
         support::WriteFile(path, "{");
         // truncate extends the file without writing its blocks. The off_t matters: 3 << 30 is
         // 3221225472, too large for a 32-bit int. A failed ASSERT here leaves only the lambda,
         // and the row carries on.
         ASSERT_EQ(::truncate(path.c_str(), off_t{3} << 30), 0);
       },
       "read {path}: larger than 64 MiB"},
      {"one byte more than 64 MiB",
       [](const std::string& path) {
         support::WriteFile(path, "{");
         // 67108864 + 1 = 67108865 bytes, the smallest size that must be refused; the
         // ReadConfigFile test below covers exactly 67108864.
         ASSERT_EQ(::truncate(path.c_str(), (off_t{64} << 20) + 1), 0);
       },
       "read {path}: larger than 64 MiB"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    support::TempDir dir;
    const std::string path = dir.Join("config.json");
    row.make(path);
    struct stat before {};
    // lstat describes the link itself in the device row, so replacing the link with a file would
    // show as a changed inode or size.
    ASSERT_EQ(::lstat(path.c_str(), &before), 0);
    DiskPersistor persistor(path);
    TextDocument doc("{}");
    std::string expected = row.error;
    // 6 is the length of "{path}". Each row of this table contains it; without it, find would give
    // npos and replace would throw.
    expected.replace(expected.find("{path}"), 6, path);
    EXPECT_EQ(persistor.Load(doc).Message(), expected);
    struct stat after {};
    ASSERT_EQ(::lstat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_size, before.st_size);
  }
}

TEST(ReadConfigFile, AFileOfTheLimitIsReadWholeAndAMissingOneNamesOperationAndPath) {
  support::TempDir dir;
  const std::string path = dir.Join("config.json");
  support::WriteFile(path, "{");
  ASSERT_EQ(::truncate(path.c_str(), off_t{64} << 20), 0);
  auto whole = ReadConfigFile(path);
  ASSERT_TRUE(whole.ok()) << whole.error().Message();
  EXPECT_EQ(whole->size(), std::size_t{64} << 20);
  // The length 2 is needed because a string built from the bare literal would stop at the zero
  // byte. The second byte comes from the extended part of the file, which reads as zeros.
  EXPECT_EQ(whole->substr(0, 2), std::string("{\0", 2));
  EXPECT_EQ(ReadConfigFile(dir.Join("missing.json")).error().Message(),
            "open " + dir.Join("missing.json") + ": No such file or directory");
}

// The size that fstat gives is not trusted alone: /proc/self/pagemap reports 0 bytes and reads
// on for as long as the address space goes.
TEST(ReadConfigFile, TheReadItselfStopsAtTheLimit) {
  if (::access("/proc/self/pagemap", R_OK) != 0) GTEST_SKIP() << "no /proc/self/pagemap";
  // The smaller limit keeps the read short and also shows that the message is worked out from the
  // argument: 1 << 20 bytes appear as 1 MiB, not as the usual 64.
  EXPECT_EQ(ReadConfigFile("/proc/self/pagemap", std::size_t{1} << 20).error().Message(),
            "read /proc/self/pagemap: larger than 1 MiB");
}

// The account the unprivileged rows run as.
constexpr uid_t kNobody = 65534;
constexpr gid_t kNogroup = 65534;

struct Owner {
  uid_t uid;
  gid_t gid;
};

// Unlike ModeOf, this looks at a link itself and not at its target.
Owner OwnerOf(const std::string& path) {
  struct stat st {};
  ::lstat(path.c_str(), &st);
  return {st.st_uid, st.st_gid};
}

// Runs `body` in a child process as `uid` (root when 0) and hands back what it returns; nullopt
// when the machine cannot change users.
std::optional<std::string> RunAs(uid_t uid, gid_t gid, const std::function<std::string()>& body) {
  // Nothing is switched for uid 0: the body runs in this process as whoever runs the test. The
  // caller must therefore be root already, which the save test makes sure of before its first row.
  if (uid == 0) return body();
  if (::geteuid() != 0) return std::nullopt;
  int pipe_fds[2];
  if (::pipe(pipe_fds) != 0) return std::nullopt;
  pid_t child = ::fork();
  // The child leaves through _exit, which skips exit handlers and the stdio buffers it copied from
  // the parent.
  if (child == 0) {
    ::close(pipe_fds[0]);
    // The child begins with a failure text marked by byte 1 and replaces it only once the switch
    // has succeeded; the parent turns that mark into nullopt, so `body` must not return text
    // starting with it. The literal is split because a hex escape takes every hex digit that
    // follows: "\x01cannot" would be read as \x01ca.
    std::string out =
        "\x01"
        "cannot change user";
    // Groups go first and the user last, since without root the process could no longer change its
    // groups. Setting the real, effective and saved ids together leaves no way back to root.
    if (::setgroups(0, nullptr) == 0 && ::setresgid(gid, gid, gid) == 0 &&
        ::setresuid(uid, uid, uid) == 0) {
      out = body();
    }
    (void)!::write(pipe_fds[1], out.data(), out.size());
    ::_exit(0);
  }
  ::close(pipe_fds[1]);
  // The parent has closed its write end, without which read would never report the end. It drains
  // the pipe before waitpid, as a child with more output than the pipe holds would otherwise block
  // forever.
  std::string out;
  char buffer[4096];
  for (ssize_t n; (n = ::read(pipe_fds[0], buffer, sizeof buffer)) > 0;) out.append(buffer, n);
  ::close(pipe_fds[0]);
  ::waitpid(child, nullptr, 0);
  if (out.rfind('\001', 0) == 0) return std::nullopt;
  return out;
}

// One save of a configuration file under a fault: how the folder is prepared (as root), who
// saves, what the save reports ("" for success, {path} standing for the file) and what is left.
struct FaultRow {
  const char* name;
  std::function<void(const support::TempDir&, const std::string& path)> prepare;
  uid_t saver;
  std::string error;
  // Runs in the test process after the save, because an expectation that failed inside the forked
  // child would not reach the parent's test result.
  std::function<void(const support::TempDir&, const std::string& path)> check;
};

TEST(DiskPersistor, SavesUnderFaultsKeepOwnersAndLeaveWhatTheyMayNotReplace) {
  if (::geteuid() != 0) GTEST_SKIP() << "the rows set owners and change users";
  const std::string old_document = "{\"old\":1}";
  // Mode 0755 lets kNobody pass through the temporary directory to home. As the owner of home it
  // may create and rename files there whoever owns config.json, so a refusal in the rows below
  // comes from the file and not from the folder.
  auto own_folder = [](const support::TempDir& dir) {
    ::chmod(dir.path().c_str(), 0755);
    ::mkdir(dir.Join("home").c_str(), 0700);
    ::chown(dir.Join("home").c_str(), kNobody, kNogroup);
  };
  auto old_file = [&](const std::string& path, uid_t uid, gid_t gid, mode_t mode) {
    support::WriteFile(path, old_document);
    ::chown(path.c_str(), uid, gid);
    ::chmod(path.c_str(), mode);
  };
  auto untouched = [&](const support::TempDir&, const std::string& path) {
    EXPECT_EQ(support::ReadFile(path), old_document);
  };
  const FaultRow rows[] = {
      {"a save as root keeps the user's owner, group and mode",
       [&](const support::TempDir& dir, const std::string& path) {
         own_folder(dir);
         old_file(path, kNobody, kNogroup, 0640);
       },
       0, "",
       [](const support::TempDir&, const std::string& path) {
         EXPECT_EQ(support::ReadFile(path), "{}");
         // A file created by root belongs to root unless its owner is set, so these checks show
         // that the save carried the old owner and group over.
         EXPECT_EQ(OwnerOf(path).uid, kNobody);
         EXPECT_EQ(OwnerOf(path).gid, kNogroup);
         EXPECT_EQ(ModeOf(path), 0640u);
       }},
      {"a read-only file is not replaced",
       [&](const support::TempDir& dir, const std::string& path) {
         own_folder(dir);
         old_file(path, kNobody, kNogroup, 0400);
       },
       kNobody, "open {path}: Permission denied", untouched},
      {"another owner's file that the user cannot write is not replaced",
       [&](const support::TempDir& dir, const std::string& path) {
         own_folder(dir);
         // Mode 0644 leaves kNobody the read bit alone, so opening for writing fails.
         old_file(path, 0, 0, 0644);
       },
       kNobody, "open {path}: Permission denied", untouched},
      {"another owner's file whose owner cannot be kept is not replaced",
       [&](const support::TempDir& dir, const std::string& path) {
         own_folder(dir);
         // Mode 0666 lets the open succeed, so the save gets as far as chown, where an
         // unprivileged user cannot give a file to root.
         old_file(path, 0, 0, 0666);
       },
       kNobody, "chown {path}: Operation not permitted",
       [&](const support::TempDir& dir, const std::string& path) {
         untouched(dir, path);
         EXPECT_EQ(OwnerOf(path).uid, 0u);
       }},
      {"the user's own file in a group the user may not set is replaced with the user's group",
       [&](const support::TempDir& dir, const std::string& path) {
         own_folder(dir);
         ::chown(dir.Join("home").c_str(), kNobody, 0);
         // Folder and file both have group 0, which the saver does not belong to once RunAs has
         // emptied its groups. The kNogroup expected below is thus the saving process's own group:
         // a lost group is accepted, a lost owner is not.
         old_file(path, kNobody, 0, 0640);
       },
       kNobody, "",
       [](const support::TempDir&, const std::string& path) {
         EXPECT_EQ(support::ReadFile(path), "{}");
         EXPECT_EQ(OwnerOf(path).uid, kNobody);
         EXPECT_EQ(OwnerOf(path).gid, kNogroup);
         EXPECT_EQ(ModeOf(path), 0640u);
       }},
      {"a symbolic-link loop is not replaced by a document",
       [&](const support::TempDir& dir, const std::string& path) {
         // config.json points to loop.json and back. The save runs as root, so permissions play no
         // part in the refusal.
         own_folder(dir);
         ::symlink("loop.json", path.c_str());
         ::symlink("config.json", dir.Join("home/loop.json").c_str());
       },
       0, "open {path}: Too many levels of symbolic links",
       [](const support::TempDir&, const std::string& path) {
         struct stat st {};
         ASSERT_EQ(::lstat(path.c_str(), &st), 0);
         EXPECT_TRUE(S_ISLNK(st.st_mode));
       }},
      {"temporary files of killed saves are removed, one in use is kept",
       [&](const support::TempDir& dir, const std::string& path) {
         own_folder(dir);
         old_file(path, kNobody, kNogroup, 0600);
         // Three leftovers: an abandoned one of config.json, one of config.json that the loop
         // below locks, and one that belongs to other.json.
         support::WriteFile(dir.Join("home/.config.json.tmp-Ab12Cd"), "{\"half");
         support::WriteFile(dir.Join("home/.config.json.tmp-InUse1"), "{");
         support::WriteFile(dir.Join("home/.other.json.tmp-Ab12Cd"), "{");
         // Files of killed saves are older than a minute.
         const timespec old_times[2] = {{::time(nullptr) - 120, 0}, {::time(nullptr) - 120, 0}};
         // All three get the same age, so InUse1 can survive only through its lock and the
         // other.json file only through its name.
         for (const char* name :
              {".config.json.tmp-Ab12Cd", ".config.json.tmp-InUse1", ".other.json.tmp-Ab12Cd"}) {
           ::chown(dir.Join(std::string("home/") + name).c_str(), kNobody, kNogroup);
           ::utimensat(AT_FDCWD, dir.Join(std::string("home/") + name).c_str(), old_times, 0);
         }
       },
       kNobody, "",
       [](const support::TempDir& dir, const std::string& path) {
         EXPECT_EQ(support::ReadFile(path), "{}");
         EXPECT_FALSE(support::FileExists(dir.Join("home/.config.json.tmp-Ab12Cd")));
         EXPECT_TRUE(support::FileExists(dir.Join("home/.config.json.tmp-InUse1")));
         EXPECT_TRUE(support::FileExists(dir.Join("home/.other.json.tmp-Ab12Cd")));
       }},
  };
  for (const FaultRow& row : rows) {
    SCOPED_TRACE(row.name);
    support::TempDir dir;
    const std::string path = dir.Join("home/config.json");
    row.prepare(dir, path);
    // A save in progress elsewhere holds its temporary file locked.
    int in_use = ::open(dir.Join("home/.config.json.tmp-InUse1").c_str(), O_RDONLY);
    // Only the last row creates this file; elsewhere open gives -1. The lock belongs to this open
    // file description, so an attempt to lock the file through a separate open conflicts with it,
    // even in the forked child.
    if (in_use >= 0) ::flock(in_use, LOCK_EX);
    auto said = RunAs(row.saver, row.saver == 0 ? 0 : kNogroup, [&] {
      DiskPersistor persistor(path);
      return persistor.Save(TextDocument("{}")).Message();
    });
    if (in_use >= 0) ::close(in_use);
    if (!said) GTEST_SKIP() << "this machine cannot change users";
    std::string expected = row.error;
    // Rows that expect success have an empty error and no placeholder to replace.
    if (auto at = expected.find("{path}"); at != std::string::npos) expected.replace(at, 6, path);
    EXPECT_EQ(*said, expected);
    row.check(dir, path);
  }
}

TEST(DiskPersistor, LoadOfASymbolicLinkLoopFailsAndWritesNothing) {
  support::TempDir dir;
  const std::string path = dir.Join("config.json");
  ::symlink("loop.json", path.c_str());
  ::symlink("config.json", dir.Join("loop.json").c_str());
  DiskPersistor persistor(path);
  TextDocument doc("{}");
  // Load creates a file where none exists; a loop must not be taken for that case, although
  // following it leads to no file either.
  EXPECT_EQ(persistor.Load(doc).Message(), "open " + path + ": Too many levels of symbolic links");
  struct stat st {};
  ASSERT_EQ(::lstat(path.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
}

}  // namespace
}  // namespace runtime::configuration
