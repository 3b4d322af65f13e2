/*
 * Checks how configurations combine and how log levels compare. The merge test runs a table of
 * cases, each with a destination, one or two configurations to lay over it and a check of the
 * outcome. The copy test then covers independence from the source, and the last test covers the
 * two log level queries.
 */
#include "objectstorage/arvex/config.h"

#include <gtest/gtest.h>

namespace objectstorage::arvex {
namespace {

using endpoints::S3UsEast1RegionalEndpoint;

TEST(ConfigTest, MergeInTakesExactlyWhatLaterConfigurationsSet) {
  struct Case {
    const char* name;
    Config dst;
    std::vector<std::optional<Config>> others;  // nothing: an absent entry
    std::function<void(const Config&)> check;
  };
  auto ssl_off = Config().WithDisableSSL(false);
  // Static storage lets the captureless check below name the clock, and keeps the raw pointer held
  // by the configurations valid.
  static const base::FixedClock fixed(base::Time::Unix(1));
  Config with_clock;
  with_clock.Clock = &fixed;
  const Case cases[] = {
      {"set false beats true",
       Config().WithDisableSSL(true),
       {ssl_off},
       [](const Config& c) { EXPECT_EQ(c.DisableSSL, std::optional<bool>(false)); }},
      {"absent entry skipped",
       Config().WithRegion("r0"),
       {std::nullopt, Config().WithMaxRetries(2)},
       [](const Config& c) {
         EXPECT_EQ(c.Region, std::optional<std::string>("r0"));
         EXPECT_EQ(c.MaxRetries, std::optional<std::int64_t>(2));
       }},
      {"later wins",
       Config(),
       {Config().WithRegion("r1"), Config().WithRegion("r2")},
       [](const Config& c) { EXPECT_EQ(c.Region, std::optional<std::string>("r2")); }},
      {"a clock is carried, an unset one skipped",
       Config(),
       {with_clock, Config()},
       [](const Config& c) { EXPECT_EQ(c.Clock, &fixed); }},
      {"unset leaves the destination",
       Config().WithLogLevel(LogDebug),
       {Config().WithRegion("r")},
       [](const Config& c) { EXPECT_EQ(c.LogLevel.Value(), LogDebug); }},
      {"enumeration 0 ignored",
       Config().WithS3UsEast1RegionalEndpoint(S3UsEast1RegionalEndpoint{2}),
       {Config().WithS3UsEast1RegionalEndpoint(S3UsEast1RegionalEndpoint{0})},
       [](const Config& c) {
         EXPECT_EQ(c.S3UsEast1RegionalEndpoint, S3UsEast1RegionalEndpoint{2});
       }},
      {"enumeration 1 replaces",
       Config().WithS3UsEast1RegionalEndpoint(S3UsEast1RegionalEndpoint{2}),
       {Config().WithS3UsEast1RegionalEndpoint(S3UsEast1RegionalEndpoint{1})},
       [](const Config& c) {
         EXPECT_EQ(c.S3UsEast1RegionalEndpoint, S3UsEast1RegionalEndpoint{1});
       }},
      {"LowerCaseHeaderMaps never merged",
       [] {
         Config c;
         c.LowerCaseHeaderMaps = false;
         return c;
       }(),
       {[] {
         Config c;
         c.LowerCaseHeaderMaps = true;
         return c;
       }()},
       [](const Config& c) { EXPECT_EQ(c.LowerCaseHeaderMaps, std::optional<bool>(false)); }},
  };
  // The cases are const, so each one merges into its own copy of the destination.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Config dst = c.dst;
    // An initializer_list has its length fixed in the source, so one and two entries need separate
    // calls. A case must therefore list one or two entries, and a sole entry must be present
    // because it is dereferenced unchecked; only the two-entry call turns an absent entry into a
    // null pointer.
    if (c.others.size() == 2) {
      dst.MergeIn({c.others[0] ? &*c.others[0] : nullptr, c.others[1] ? &*c.others[1] : nullptr});
    } else {
      dst.MergeIn({&*c.others[0]});
    }
    c.check(dst);
  }
}

// The source sets an explicit false, a function and LowerCaseHeaderMaps, so the copy has to keep
// the first two and lose the third.
TEST(ConfigTest, CopyIsEqualButIndependentAndDropsLowerCaseHeaderMaps) {
  Config source;
  source.WithRegion("r").WithDisableSSL(false).WithLogLevel(LogDebugWithHTTPBody);
  source.LowerCaseHeaderMaps = true;
  source.SleepDelay = [](std::chrono::nanoseconds) {};
  Config copy = source.Copy();
  EXPECT_EQ(copy.Region, source.Region);
  EXPECT_EQ(copy.DisableSSL, source.DisableSSL);
  EXPECT_EQ(copy.LogLevel.Value(), LogDebugWithHTTPBody);
  EXPECT_TRUE(static_cast<bool>(copy.SleepDelay));
  EXPECT_FALSE(copy.LowerCaseHeaderMaps.has_value());
  // Changing the copy afterwards must not reach back into the source.
  copy.WithRegion("other");
  EXPECT_EQ(source.Region, std::optional<std::string>("r"));
  // Given configurations are laid over the copy.
  Config over = Config().WithRegion("o");
  EXPECT_EQ(source.Copy({&over}).Region, std::optional<std::string>("o"));
}

// The rows expect Matches to go by bits and AtLeast by size. 0x101F matches the body level in
// spite of its extra bits, and 0x0002 alone does not. 0x2000 is large enough for AtLeast yet does
// not match, while 0x0FFF falls just short of LogDebug.
TEST(LogLevelTest, MatchesAndAtLeast) {
  struct Case {
    std::optional<LogLevelType> level;
    bool matches_body;
    bool at_least_debug;
  };
  const Case cases[] = {
      {0x1002, true, true},   {0x101F, true, true},         {0x1000, false, true},
      {0x0002, false, false}, {0x1001, false, true},        {0x2000, false, true},
      {0x0FFF, false, false}, {std::nullopt, false, false},
  };
  for (const Case& c : cases) {
    LogLevelSetting level;
    // An absent level leaves the setting untouched, which covers the unset state: it must fail
    // both queries.
    if (c.level) level = *c.level;
    EXPECT_EQ(level.Matches(LogDebugWithHTTPBody), c.matches_body) << level.Value();
    EXPECT_EQ(level.AtLeast(LogDebug), c.at_least_debug) << level.Value();
  }
}

}  // namespace
}  // namespace objectstorage::arvex
