#include "serverlibs/corev5/core.h"

#include <gtest/gtest.h>
#include <re2/re2.h>
#include <stdlib.h>
#include <time.h>

#include <mutex>
#include <optional>

#include "base/memory/no_destructor.h"
#include "core/datetime.h"

namespace serverlibs::corev5 {
namespace {

base::FixedClock& TestClock() {
  static base::NoDestructor<base::FixedClock> clock(base::Time::Date(2021, 3, 4, 5, 6, 7, 0, 0));
  return *clock;
}

std::vector<std::string_view>& LayoutsBefore() {
  static base::NoDestructor<std::vector<std::string_view>> layouts;
  return *layouts;
}

// The start-up runs once per process, as in the program.
void StartedUp() {
  static std::once_flag once;
  std::call_once(once, [] {
    setenv("TZ", "UTC", 1);
    tzset();
    LayoutsBefore() = core::AcceptedDateTimeLayouts();
    StartUp(TestClock());
  });
}

// And before every test of the program, as the plug-in runs it before the libraries are used:
// a test that runs the libraries' whole start-up first (ServerLibraries) would otherwise leave
// this one's clock and layouts unset, depending on the order the tests run in.
class StartedUpFirst : public ::testing::Environment {
 public:
  void SetUp() override { StartedUp(); }
};
[[maybe_unused]] ::testing::Environment* const kStartedUpFirst =
    ::testing::AddGlobalTestEnvironment(new StartedUpFirst);

TEST(CoreStartUp, AppendsTheRequestCoreLayoutsASecondTime) {
  StartedUp();
  const std::vector<std::string_view>& before = LayoutsBefore();
  ASSERT_EQ(before.size(), 18u);
  const std::vector<std::string_view> after = core::AcceptedDateTimeLayouts();
  ASSERT_EQ(after.size(), 26u);
  EXPECT_TRUE(std::equal(before.begin(), before.end(), after.begin()));
  EXPECT_TRUE(std::equal(before.begin() + 10, before.end(), after.begin() + 18));
  EXPECT_EQ(after.back(), "YYYY-MM-DD hh:mm:ss");

  // The first layout that fits still wins.
  EXPECT_EQ(core::FormatDateTime(*core::ParseDateTime("2021-03-04 05:06:07")),
            "2021-03-04T05:06:07.000Z");
  EXPECT_EQ(core::FormatDateTime(*core::ParseDateTime("2021-03-04T05:06:07.5+01:00")),
            "2021-03-04T04:06:07.500Z");
  EXPECT_FALSE(core::ParseDateTime("2021-03-04").ok());
}

TEST(CoreStartUp, NormalisesToTheSameInstantInUTC) {
  const base::Time plusOne = base::Time::Date(2021, 3, 4, 5, 6, 7, 0, 3600);
  const base::Time utc = NormalizeDateTimeUTC(plusOne);
  EXPECT_TRUE(utc.Equal(plusOne));
  EXPECT_EQ(utc.OffsetSeconds(), 0);
  EXPECT_EQ(utc.Civil().hour, 4);
}

struct Probe {
  std::optional<std::string> Name;
  static const core::Rules<Probe>& ValidationRules() {
    static const core::Rules<Probe> rules("Probe", {core::Required("Name", &Probe::Name)});
    return rules;
  }
};

TEST(CoreStartUp, MakesTheValidator) {
  StartedUp();
  ASSERT_NE(Validate, nullptr);
  EXPECT_EQ(Validate->Struct(Probe{}).Message(),
            "Key: 'Probe.Name' Error:Field validation for 'Name' failed on the 'required' tag");
  EXPECT_TRUE(Validate->Struct(Probe{std::string()}).ok());
}

TEST(CoreStartUp, ThePackageLoggerWritesOnlyErrorsToStandardError) {
  StartedUp();
  ASSERT_NE(sdkLogger, nullptr);
  EXPECT_EQ(sdkLogger->GetLogLevel(), LevelError);
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  sdkLogger->Warn("w %d", {1});
  sdkLogger->Info("i");
  sdkLogger->Debug("d");
  sdkLogger->Error("%d items", {3});
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "2021/03/04 05:06:07 [Error] 3 items\n");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST(CoreStartUp, PatternsMatchTheirTexts) {
  std::string inner;
  EXPECT_TRUE(RE2::PartialMatch("Get x: stopped after 10 redirects", redirectsErrorRe()));
  EXPECT_FALSE(RE2::PartialMatch("stopped after 10 redirects.", redirectsErrorRe()));
  EXPECT_TRUE(RE2::PartialMatch("unsupported protocol scheme \"ftp\"", schemeErrorRe()));
  // A reply in another protocol is no unsupported scheme: it may be retried.
  EXPECT_FALSE(RE2::PartialMatch(
      "cannot reach http://h/x: malformed reply: the first line is not an HTTP status line",
      schemeErrorRe()));
  EXPECT_TRUE(RE2::PartialMatch("a [b-c]\n[d]", re(), &inner));
  EXPECT_EQ(inner, "b-c");
}

}  // namespace
}  // namespace serverlibs::corev5
