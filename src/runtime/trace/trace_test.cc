/*
 * Exercises the setting's three outcomes with real files in a temporary directory and with
 * captured standard error. The expected texts are compared whole, so they also fix where line
 * feeds are added.
 */
#include "runtime/trace/trace.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "tests/support/host_config.h"

namespace runtime::trace {
namespace {

TEST(NewLogger, SettingChoosesOffStandardErrorOrAFile) {
  support::TempDir dir;
  struct Case {
    std::string setting;
    bool null_logger;
    bool closer;
  };
  const Case cases[] = {
      {"", true, false},     {"false", true, false}, {"False", true, false},
      {"true", false, true}, {"TRUE", false, true},  {dir.Join("Trace.LOG"), false, true},
  };
  for (const Case& c : cases) {
    auto logger = NewLogger(c.setting);
    // The two casts tell the kinds apart without naming a concrete class for the others: the
    // logger that is off has no `Close`.
    EXPECT_EQ(dynamic_cast<NullLogger*>(logger.get()) != nullptr, c.null_logger) << c.setting;
    EXPECT_EQ(dynamic_cast<Closer*>(logger.get()) != nullptr, c.closer) << c.setting;
  }
  EXPECT_TRUE(support::FileExists(dir.Join("Trace.LOG")));  // the case of the path is kept
  // Holds only on a file system that distinguishes case.
  EXPECT_FALSE(support::FileExists(dir.Join("trace.log")));
}

TEST(NewFileLogger, AppendsEntriesToAFileWithMode0600) {
  support::TempDir dir;
  const std::string path = dir.Join("trace.log");
  support::WriteFile(path, "earlier\n");
  chmod(path.c_str(), 0644);  // an existing file keeps its mode and content
  {
    auto logger = NewFileLogger(path);
    logger->Printf("%s=%d", {"a", 1});
    logger->Println({"b", 2});
    logger->Print({"c\n"});
    EXPECT_TRUE(logger->Close().ok());
  }
  // The first entry gains a line feed, while "c\n" keeps its single one.
  EXPECT_EQ(support::ReadFile(path), "earlier\na=1\nb 2\nc\n");
  const std::string fresh = dir.Join("fresh.log");
  // The temporary logger dies at the end of this statement, and its destructor closes the
  // descriptor.
  NewFileLogger(fresh)->Printf("x");
  struct stat st {};
  ASSERT_EQ(stat(fresh.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600);
}

TEST(NewFileLogger, AFileThatCannotBeOpenedIsReportedAndTracingGoesToStandardError) {
  support::TempDir dir;
  // Opening creates a file but not its missing directory, so this fails; the "%d" would show up
  // altered if the path were used as a format.
  const std::string path = dir.Join("missing/50%d.log");
  testing::internal::CaptureStderr();
  auto logger = NewFileLogger(path);
  logger->Printf("entry");
  EXPECT_TRUE(logger->Close().ok());  // closing never closes standard error
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err, "An error occurred when creating log file '" + path + "':\ncannot write " + path +
                     ": No such file or directory\n\nentry\n");
  // `F_GETFD` gives -1 for a closed descriptor.
  EXPECT_NE(fcntl(STDERR_FILENO, F_GETFD), -1);
}

// Relies on no earlier test in the same process having replaced the logger.
TEST(Logger, IsOffAfterStartUp) { EXPECT_NE(dynamic_cast<NullLogger*>(Logger().get()), nullptr); }

}  // namespace
}  // namespace runtime::trace
