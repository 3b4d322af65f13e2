#include "base/process/process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "base/process/standard_streams.h"

namespace base {
namespace {

TEST(ExitTest, CodesAreEightBitsWideAndAFailureStaysAFailure) {
  struct Row {
    long long code;
    int status;
  };
  for (const Row& row : {Row{0, 0}, Row{3, 3}, Row{255, 255}, Row{256, 1}, Row{257, 1},
                         Row{-1, 255}, Row{-256, 1}, Row{512, 1}, Row{1LL << 40, 1}}) {
    EXPECT_EQ(ExitStatus(row.code), row.status) << row.code;
  }
  EXPECT_EXIT(Exit(3), ::testing::ExitedWithCode(3), "");
  EXPECT_EXIT(Exit(256), ::testing::ExitedWithCode(1), "");
  EXPECT_EXIT(Exit(0), ::testing::ExitedWithCode(0), "");
}

TEST(ExitTest, StopWritesItsLineAndEndsWithTwo) {
  EXPECT_EXIT(Stop("Could not load asset"), ::testing::ExitedWithCode(2),
              "^Could not load asset\n$");
}

// Output that cannot be written fails the process with one line naming it; a reader that closed
// the pipe (SIGPIPE ignored) fails it without a line. A code that already fails is kept.
TEST(ExitTest, OutputThatCannotBeWrittenFailsTheProcess) {
  const auto full = [] {
    const int fd = ::open("/dev/full", O_WRONLY);
    ::dup2(fd, STDOUT_FILENO);
  };
  // The line naming the failure is lost with the stream it names.
  const auto full_error = [] {
    const int fd = ::open("/dev/full", O_WRONLY);
    ::dup2(fd, STDERR_FILENO);
    StandardError() << "FAILED";
  };
  const auto closed_pipe = [] {
    ::signal(SIGPIPE, SIG_IGN);
    int ends[2];
    if (::pipe(ends) != 0) std::_Exit(99);
    ::close(ends[0]);
    ::dup2(ends[1], STDOUT_FILENO);
  };
  const std::string no_space = "^orbitra: cannot write standard output: No space left on device\n$";
  struct Row {
    void (*redirect)();
    long long code;
    int status;
    std::string err;
  };
  const Row rows[] = {
      {+full, 0, 1, no_space},    {+full, 3, 3, no_space},    {+full_error, 0, 1, "^$"},
      {+closed_pipe, 0, 1, "^$"}, {+closed_pipe, 2, 2, "^$"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.code);
    EXPECT_EXIT(
        {
          row.redirect();
          StandardOutput() << "a table";
          Exit(row.code);
        },
        ::testing::ExitedWithCode(row.status), row.err);
  }
  EXPECT_EQ(FinishOutput(0), 0);
  EXPECT_EQ(FinishOutput(256), 1);
}

// A standard stream closed at start keeps its number from every file opened later and fails as
// output that cannot be written; standard input reads as its end.
TEST(StartProcessTest, AClosedStandardStreamKeepsItsNumberAndFailsAsUnwritableOutput) {
  struct Row {
    const char* name;
    int closed;
    void (*use)();
    int status;
    std::string err;
  };
  const Row rows[] = {
      {"standard output", STDOUT_FILENO, [] { StandardOutput() << "a table"; }, 1,
       "^orbitra: cannot write standard output: Bad file descriptor\n$"},
      {"standard error", STDERR_FILENO, [] { StandardError() << "FAILED"; }, 1, "^$"},
      {"standard input", STDIN_FILENO,
       [] {
         char byte;
         if (::read(STDIN_FILENO, &byte, 1) != 0) std::_Exit(98);  // end of input
       },
       0, "^$"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EXIT(
        {
          ::close(row.closed);
          StartProcess();
          if (::open("/dev/null", O_RDONLY) <= STDERR_FILENO) std::_Exit(99);
          row.use();
          Exit(0);
        },
        ::testing::ExitedWithCode(row.status), row.err);
  }
}

// Past the file-size limit a write fails with EFBIG and is named; SIGXFSZ does not end the process.
TEST(StartProcessTest, AWritePastTheFileSizeLimitFailsAsUnwritableOutput) {
  EXPECT_EXIT(
      {
        ::dup2(::fileno(std::tmpfile()), STDOUT_FILENO);
        // The framework captures the child's standard error in a file: room for its line.
        rlimit limit{};
        limit.rlim_cur = 4096;
        limit.rlim_max = RLIM_INFINITY;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        StartProcess();
        StandardOutput() << std::string(8192, 'x');
        Exit(0);
      },
      ::testing::ExitedWithCode(1), "^orbitra: cannot write standard output: File too large\n$");
}

struct Ended {
  int status;
};

TEST(ExitTest, ATestHandlerReplacesTheEnding) {
  SetExitHandler([](int status) { throw Ended{status}; });
  try {
    Exit(-2);
    ADD_FAILURE() << "Exit returned";
  } catch (const Ended& ended) {
    EXPECT_EQ(ended.status, 254);
  }
  SetExitHandler(nullptr);
}

}  // namespace
}  // namespace base
