/*
 * The fixture runs an account cache on a settable clock and a capturing log sink, so the stored
 * state and the exact log lines can both be compared. Its Lines() returns what was captured and
 * clears it, which tests also use to drop the output of their set-up. The last test leaves the
 * fixture aside and checks the process-wide start-up through real standard error.
 */
#include "serverlibs/shared/account_cache.h"

#include <gtest/gtest.h>
#include <re2/re2.h>
#include <stdlib.h>
#include <time.h>

#include <vector>

#include "serverlibs/shared/captured_sink_test.h"

namespace serverlibs::shared {
namespace {

// The caller's line number as N, so that the lines read as their text.
std::vector<std::string> Masked(const std::vector<std::string>& lines) {
  std::vector<std::string> masked;
  // Taken by value, so the sink keeps its unmasked originals.
  for (std::string line : lines) {
    RE2::GlobalReplace(&line, R"((shared/account_cache\.cc):\d+)", R"(\1:N)");
    masked.push_back(line);
  }
  return masked;
}

// The last argument is in nanoseconds: 123000000 shows up as ".123Z" in the expected lines.
const base::Time kT0 = base::Time::Date(2021, 3, 4, 5, 6, 7, 123000000);

// `rest` holds the members after "caller", without the closing brace.
std::string Line(std::string_view rest) {
  return R"({"level":"info","utc_date":"2021-03-04T05:06:07.123Z","caller":"shared/account_cache.cc:N",)" +
         std::string(rest) + "}\n";
}

// The configuration takes the addresses of `sink` and `clock`, so both must outlive the logger.
// The component field is attached by With and therefore comes before the fields of a single call
// in each line.
std::shared_ptr<Logger> CapturingLogger(Captured& sink, const base::Clock& clock) {
  Configuration c = newProductionConfig(LoggerConfig{});
  c.output = &sink;
  c.clock = &clock;
  return (*Build(c))->With({Field::String("component", "AccountCache")});
}

class AccountCacheTest : public ::testing::Test {
 protected:
  AccountCacheTest() {
    // Pins the local time zone for the process; tzset makes the C library take up the new value.
    setenv("TZ", "UTC", 1);
    tzset();
  }

  std::vector<std::string> Lines() {
    std::vector<std::string> lines = Masked(sink_.lines);
    sink_.lines.clear();
    return lines;
  }

  // The order matters: the store uses the clock, and the cache uses the store, the sink and the
  // clock. Members are built from top to bottom and destroyed in reverse.
  base::FixedClock clock_{kT0};
  Captured sink_;
  ExpiringCache store_{kAccountCacheExpiration, clock_};
  AccountCache cache_{store_, CapturingLogger(sink_, clock_)};
};

TEST_F(AccountCacheTest, ANeverStoredInstanceCRNIsAbsentAndSaidSo) {
  // A null context is accepted and leads to the cache's own logger, which writes to the sink.
  EXPECT_EQ(cache_.GetInstanceCRN(nullptr, "a1"), std::make_pair(std::string(), false));
  EXPECT_EQ(
      Lines(),
      (std::vector<std::string>{
          Line(R"("msg":"Entry GetInstanceCRN","component":"AccountCache","Account Key":"a1")"),
          Line(
              R"("msg":"Exit GetInstanceCRN","component":"AccountCache","instanceCRN":"","isPresent":false)"),
      }));
}

TEST_F(AccountCacheTest, DeletingTheRecordRemovesBothKeysInTwoSteps) {
  cache_.PutInstanceCRN(nullptr, "a1", "crn:v1:a1");
  cache_.PutAccountRecord(nullptr, "a1", AccountRecord{});
  // Reads the sink directly instead of through Lines(), so nothing is cleared yet.
  EXPECT_EQ(
      Masked(sink_.lines)[0],
      Line(
          R"("msg":"Entry PutInstanceCRN","component":"AccountCache","Account Key":"a1","Instance CRN":"crn:v1:a1")"));
  EXPECT_EQ(store_.ItemCount(), 2u);
  // Drops the four lines of the two puts, leaving only those of the deletion to compare.
  Lines();
  cache_.DeleteAccountRecord(nullptr, "a1");
  // The lines of the instance CRN's deletion are nested inside those of the record's.
  EXPECT_EQ(
      Lines(),
      (std::vector<std::string>{
          Line(
              R"("msg":"Entry DeleteAccountRecord","component":"AccountCache","Account Key":"a1")"),
          Line(R"("msg":"Entry DeleteInstanceCRN","component":"AccountCache","Account Key":"a1")"),
          Line(R"("msg":"Exit DeleteInstanceCRN","component":"AccountCache")"),
          Line(R"("msg":"Exit DeleteAccountRecord","component":"AccountCache")"),
      }));
  EXPECT_EQ(store_.ItemCount(), 0u);
}

TEST_F(AccountCacheTest, TheInstanceCRNAndTheRecordLiveUnderTheirOwnKeys) {
  AccountRecord record;
  record.Account = "";
  // With an empty account the keys are just the prefixes "crn" and "accountRecord", the closest
  // the two can get; deleting one must still leave the other.
  cache_.PutAccountRecord(nullptr, "", record);
  cache_.PutInstanceCRN(nullptr, "", "crn:empty");
  cache_.DeleteInstanceCRN(nullptr, "");
  EXPECT_FALSE(cache_.GetInstanceCRN(nullptr, "").second);
  EXPECT_TRUE(cache_.GetAccountRecord(nullptr, "").second);
  EXPECT_FALSE(cache_.GetAccountRecord(nullptr, "other").second);
}

TEST_F(AccountCacheTest, FlushCountsExpiredEntriesToo) {
  // 3660 seconds is 61 minutes, so at kT0 this entry is one minute past the one-hour expiry.
  clock_.Set(base::Time::Unix(kT0.UnixSeconds() - 3660));
  cache_.PutInstanceCRN(nullptr, "old", "crn:old");
  clock_.Set(kT0);
  cache_.PutInstanceCRN(nullptr, "a", "crn:a");
  cache_.PutAccountRecord(nullptr, "a", AccountRecord{});
  // The expired entry is no longer returned, yet it is still held: the flush below counts 3, made
  // up of the old CRN, the new CRN and the record.
  ASSERT_FALSE(cache_.GetInstanceCRN(nullptr, "old").second);
  Lines();
  cache_.Flush(nullptr);
  EXPECT_EQ(
      Lines(),
      (std::vector<std::string>{
          Line(R"("msg":"Entry Flush","component":"AccountCache","Number of entries":3)"),
          Line(
              R"("msg":"Exit Flush","component":"AccountCache","Number of entries after cleanup":0)"),
      }));
}

TEST_F(AccountCacheTest, AFoundRecordIsACopy) {
  AccountRecord record;
  record.Type = "ACCOUNT";
  record.Account = "a1";
  cache_.PutAccountRecord(nullptr, "a1", record);
  // Changes the caller's record after storing it; further down the found copy is changed as well.
  // Neither change may reach the stored record.
  record.Account = "changed before";
  auto [found, present] = cache_.GetAccountRecord(nullptr, "a1");
  ASSERT_TRUE(present);
  found.Account = "changed after";
  EXPECT_EQ(cache_.GetAccountRecord(nullptr, "a1").first.Account, "a1");
  const std::vector<std::string> lines = Lines();
  EXPECT_NE(
      lines[0].find(
          R"("accountRecord":{"updated_at_":"0001-01-01T00:00:00Z","type":"ACCOUNT","account":"a1",)"),
      std::string::npos)
      << lines[0];
  EXPECT_NE(lines[3].find(R"(,"isPresent":true})"), std::string::npos) << lines[3];
}

TEST_F(AccountCacheTest, OnlyALoggerUnderTheTypedKeyReplacesTheCachesOwn) {
  Captured other;
  const std::shared_ptr<Logger> otherLogger = CapturingLogger(other, clock_);
  const contextKey loggerKey{std::string(ContextKeyLogger)};
  struct Case {
    std::string name;
    ContextPtr context;
    bool throughOther;
  };
  // The middle rows cover a value of the wrong type, an empty logger pointer under the right key,
  // and a real logger under a plain text key. Only the last row may switch loggers.
  const Case cases[] = {
      {"no context", nullptr, false},
      {"background", Context::Background(), false},
      {"another kind of value",
       Context::WithValue(Context::Background(), loggerKey, std::string("not a logger")), false},
      {"an unset logger",
       Context::WithValue(Context::Background(), loggerKey, std::shared_ptr<Logger>()), false},
      {"plain text key", Context::WithValue(Context::Background(), "logger", otherLogger), false},
      {"typed key", Context::WithValue(Context::Background(), loggerKey, otherLogger), true},
  };
  for (const Case& c : cases) {
    // Both sinks are emptied for each case, so the counts below belong to a single call.
    sink_.lines.clear();
    other.lines.clear();
    cache_.GetInstanceCRN(c.context, "a1");
    // One entry and one exit line go to the chosen logger, and the other must receive none.
    EXPECT_EQ((c.throughOther ? other : sink_).lines.size(), 2u) << c.name;
    EXPECT_EQ((c.throughOther ? sink_ : other).lines.size(), 0u) << c.name;
    EXPECT_NE(((c.throughOther ? other : sink_).lines)[0].find(R"("component":"AccountCache")"),
              std::string::npos);
  }
}

TEST(AccountCacheStartUp, BuildsTheLoggerTheContextAndOneCache) {
  // Works on process-wide state that later tests in the same program would also see.
  StartUp();
  ASSERT_NE(myLogger(), nullptr);
  const std::any* logger = myCtx()->Value(contextKey(std::string(ContextKeyLogger)));
  ASSERT_NE(logger, nullptr);
  // The same object, not just an equal one: the context carries the package logger itself.
  EXPECT_EQ(std::any_cast<std::shared_ptr<Logger>>(*logger), myLogger());
  const std::any* component = myCtx()->Value(contextKey(std::string(ContextKeyComponent)));
  ASSERT_NE(component, nullptr);
  EXPECT_EQ(std::any_cast<std::string>(*component), "AccountCache");
  // The same text as a plain string does not match, because the key's type takes part in the
  // lookup.
  EXPECT_EQ(myCtx()->Value(std::string(ContextKeyComponent)), nullptr);
  ASSERT_NE(accntCache(), nullptr);
  EXPECT_EQ(createAccountCache(), accntCache());

  testing::internal::CaptureStderr();
  accntCache()->GetInstanceCRN(myCtx(), "s1");
  const std::string err = testing::internal::GetCapturedStderr();
  // The real clock is in use here, so the time is matched only loosely. "s1" was not stored, hence
  // the false at the end.
  EXPECT_TRUE(RE2::FullMatch(
      err,
      R"(\{"level":"info","utc_date":"[^"]+","caller":"shared/account_cache\.cc:\d+","msg":"Entry GetInstanceCRN","component":"AccountCache","Account Key":"s1"\}\n)"
      R"(\{"level":"info",.*"isPresent":false\}\n)"))
      << err;
}

}  // namespace
}  // namespace serverlibs::shared
