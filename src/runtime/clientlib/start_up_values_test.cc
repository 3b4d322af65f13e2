/*
 * Checks that the shared error can be read through its abstract type, and that the trace loggers
 * create files with the right mode, report a failed open on standard error and stay off by
 * default.
 */
#include "runtime/clientlib/start_up_values.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "runtime/clientlib/skmerror.h"
#include "runtime/clientlib/trace.h"
#include "tests/support/host_config.h"

namespace runtime::clientlib {
namespace {

TEST(ClientLibrary, CodedErrorsShowCodeAndDescription) {
  EXPECT_EQ(ErrEmptyResponseBody().Message(), "EmptyResponseBody: empty response body");
  const auto* coded = ErrEmptyResponseBody().As<skmerror::Error>();
  ASSERT_NE(coded, nullptr);
  EXPECT_EQ(coded->Code(), "EmptyResponseBody");
  EXPECT_EQ(coded->Description(), "empty response body");
}

TEST(ClientLibrary, TraceFilesAreCreatedWithMode0644AndFailuresAreUntranslated) {
  support::TempDir dir;
  NewLogger(dir.Join("sdk.log"))->Printf("x");
  struct stat st {};
  ASSERT_EQ(stat(dir.Join("sdk.log").c_str(), &st), 0);
  // The process umask also applies: 022 leaves 0644 intact, while 077 would give 0600 and fail
  // here.
  EXPECT_EQ(st.st_mode & 0777, 0644);
  // Capture starts first because the failure is printed while the logger is being created. The
  // directory "no" does not exist, and opening a file does not create it.
  testing::internal::CaptureStderr();
  NewFileLogger(dir.Join("no/such.log"));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "An error occurred when creating log file '" + dir.Join("no/such.log") +
                "':\ncannot write " + dir.Join("no/such.log") + ": No such file or directory\n\n");
  EXPECT_NE(dynamic_cast<trace::NullLogger*>(Logger().get()), nullptr);
}

}  // namespace
}  // namespace runtime::clientlib
