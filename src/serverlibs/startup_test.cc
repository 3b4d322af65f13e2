/*
 * Checks the server libraries' constant tables, text patterns and User-Agents, and then their
 * start-up. Only the last test calls the start-up functions; the others use their tables and
 * patterns without it, so those have to be ready on their own. The pattern tests first make sure
 * that each expression compiles and then run the run-log ones on sample lines.
 */
#include "serverlibs/startup.h"

#include <gtest/gtest.h>
#include <re2/re2.h>

#include <regex>

#include "serverlibs/clientcommon/user_agents.h"
#include "serverlibs/corev5/core.h"
#include "serverlibs/datajob/utils/schemes.h"
#include "serverlibs/kmsadopter/authentication/token_cache.h"
#include "serverlibs/kmsadopter/dekactions/supported_crn.h"
#include "serverlibs/kmsadopter/rest/quote_escaper.h"
#include "serverlibs/policy/mets_map.h"
#include "serverlibs/server/codelibrary/git_hostname_config.h"
#include "serverlibs/server/kmssettings/kms_maps.h"
#include "serverlibs/server/lib/lib.h"
#include "serverlibs/server/lib/patterns.h"
#include "serverlibs/shared/account_cache.h"
#include "serverlibs/shared/activity.h"

namespace serverlibs {
namespace {

std::vector<std::string> Texts(const std::vector<policy::MetName>& names) {
  std::vector<std::string> texts;
  for (const policy::MetName& name : names) texts.push_back(name.String());
  return texts;
}

// Byte order puts capitals before small letters, which is why "EvictLowUse" comes before
// "Evicted": 'L' is 0x4C and 'e' is 0x65. The same rule puts "MissNotFound" before "Misses".
TEST(ServerLibraries, MetricMapsStartAtZeroAndSortByteWise) {
  EXPECT_EQ(Texts(policy::SortedMapKeys(policy::pdpCacheMetsMapTemplate())),
            (std::vector<std::string>{"CacheErrors", "CacheMetsErrors", "Capacity", "Entries",
                                      "EvictExpired", "EvictLowUse", "Evicted", "Hits", "Inserts",
                                      "MissExpired", "MissNotFound", "Misses", "Refreshed"}));
  EXPECT_EQ(policy::clientMetsMapTemplate().size(), 16u);
  for (const auto& [name, count] : policy::clientMetsMapTemplate()) EXPECT_EQ(count, 0u);
  EXPECT_TRUE(policy::SortedMapKeys(policy::MetsMap{}).empty());
}

TEST(ServerLibraries, TablesHoldTheirFixedEntries) {
  using server::lib::rc2MsgLevel;
  EXPECT_EQ(rc2MsgLevel.size(), 4u);
  // The last two codes, 3 and 404, are not in the table, and looking them up gives an empty text.
  // With the other four found, the size check above leaves no room for further entries.
  for (auto [code, level] : std::vector<std::pair<int, std::string_view>>{
           {0, "I"}, {1, "W"}, {2, "E"}, {500, "E"}, {3, ""}, {404, ""}}) {
    EXPECT_EQ(rc2MsgLevel.Get(code), level) << code;
  }
  // "hsmkeys", the result for "kyok", is also looked up in supportedCRN below, so the two tables
  // are checked to agree on that name.
  EXPECT_EQ(server::kmssettings::subTypeMap.Get("kyok"), "hsmkeys");
  EXPECT_EQ(server::kmssettings::kmsVersionMap.Get("byok"), "KMS10");
  EXPECT_TRUE(kmsadopter::dekactions::supportedCRN.Contains("hsmkeys"));
  EXPECT_EQ(datajob::utils::EncryptionSchemes.size(), 3u);
  EXPECT_FALSE(datajob::utils::RegistrationSchemes.Contains("KMS04"));
  EXPECT_EQ(server::codelibrary::gitHostnameConfig.size(), 3u);
  for (const auto& [host, settings] : server::codelibrary::gitHostnameConfig) {
    EXPECT_TRUE(host.ends_with(".example"));
    EXPECT_TRUE(settings.apiURL.empty() && settings.apiToken.empty() &&
                settings.templateRepository.empty());
  }
  EXPECT_EQ(shared::ActivityAction("PLAN").String(), "PLAN");
  EXPECT_EQ(shared::ActivityStatus("COMPLETED").String(), "COMPLETED");
}

// Each backslash and each quote gets one backslash in front, and the added ones are not escaped
// again. The four characters a, backslash, quote, b become six: a, three backslashes, quote, b. A
// second pass over the result would double them once more.
TEST(ServerLibraries, TheQuoteEscaperGoesOnceFromLeftToRight) {
  using kmsadopter::rest::quoteEscaper;
  for (auto [in, out] : std::vector<std::pair<std::string, std::string>>{
           {R"(a\"b)", R"(a\\\"b)"}, {"", ""}, {R"(\\)", R"(\\\\)"}, {"plain", "plain"}}) {
    EXPECT_EQ(quoteEscaper.Replace(in), out) << in;
  }
}

// RE2 doesn't throw on a bad expression; it records the failure in the object, so a broken pattern
// would show up only through ok(). The pattern and its error are printed to tell which of them
// failed.
TEST(ServerLibraries, AllNinePatternsCompile) {
  for (const re2::RE2* pattern :
       {&server::lib::clusterDetailsRegex(), &server::lib::relogTfAnsible(),
        &server::lib::relogTfCmd1(), &server::lib::relogTfCmd2(), &server::lib::relogTfPrefix(),
        &server::lib::relogTfNullResource(), &corev5::redirectsErrorRe(), &corev5::schemeErrorRe(),
        &corev5::re()}) {
    EXPECT_TRUE(pattern->ok()) << pattern->pattern() << ": " << pattern->error();
  }
}

TEST(ServerLibraries, RunLogPatternsFindTheirGroups) {
  std::string lead, word, tail;
  // PartialMatch searches anywhere in the text, so the lines around the banner don't matter. The
  // three groups split the banner around the word "Terraform" and keep the terminal colour codes,
  // while the newline after it stays outside the tail.
  EXPECT_TRUE(RE2::PartialMatch(
      "x\n2021/01/02 03:04:05 \x1b[1m----- Terraform PLAN -----\x1b[21m\x1b[0m\ny",
      server::lib::relogTfCmd1(), &lead, &word, &tail));
  EXPECT_EQ(lead, "2021/01/02 03:04:05 \x1b[1m----- ");
  EXPECT_EQ(word, "Terraform");
  EXPECT_EQ(tail, " PLAN -----\x1b[21m\x1b[0m");

  std::string stamp, prefix, rest;
  // The leading blanks are skipped, and the second group keeps its separator " | ", so the rest
  // starts right at the message. The variables are reused below, each match overwriting what it
  // captures.
  EXPECT_TRUE(RE2::PartialMatch("  2021/01/02 03:04:05 Terraform apply | done",
                                server::lib::relogTfPrefix(), &stamp, &prefix, &rest));
  EXPECT_EQ(prefix, "Terraform apply | ");
  EXPECT_EQ(rest, "done");
  EXPECT_TRUE(RE2::PartialMatch("2021/01/02 03:04:05 null_resource.a: b: c",
                                server::lib::relogTfNullResource(), &stamp, &prefix, &rest));
  EXPECT_EQ(prefix, "null_resource.a: ");
  // Here the first group covers the time, the resource and the closing ": ", not the time alone as
  // in the next pattern.
  EXPECT_TRUE(RE2::PartialMatch("2021/01/02 03:04:05 null_resource.p (ansible): ok",
                                server::lib::relogTfAnsible(), &stamp));
  EXPECT_EQ(stamp, "2021/01/02 03:04:05 null_resource.p (ansible): ");
  EXPECT_TRUE(RE2::PartialMatch("log\n2021/01/02 03:04:05 Starting command: terraform init -x",
                                server::lib::relogTfCmd2(), &stamp));
  EXPECT_EQ(stamp, "2021/01/02 03:04:05");
  std::string upper;
  // The only group read is the capital letter inside the word.
  EXPECT_TRUE(RE2::PartialMatch("clusterDetails", server::lib::clusterDetailsRegex(), &upper));
  EXPECT_EQ(upper, "D");
}

// The typed client and both User-Agents use one system text. Each User-Agent is a name and
// version, a space, and that text, so a version change has to be made here as well.
TEST(ServerLibraries, TheUserAgentsShareTheTypedClientsSystemPart) {
  namespace dd = clientcommon::documentdatabase;
  namespace ps = clientcommon::platformservices;
  EXPECT_EQ(dd::GetSystemInfo(), orbitraserviceapiv1::common::systemInfo);
  EXPECT_EQ(dd::userAgent, "dravel-sdk/0.0.30 " + std::string(dd::systemInfo));
  EXPECT_EQ(ps::userAgent, "torvane-platform-sdk/0.17.18 " + std::string(ps::GetSystemInfo()));
}

TEST(ServerLibraries, TheStartUpMakesTheCachesAndTheBuildDate) {
  // The shared library starts first, as in the program itself; the checks below need both calls to
  // have run.
  StartUpSharedLibrary();
  StartUp();
  ASSERT_NE(shared::accntCache(), nullptr);
  ASSERT_NE(kmsadopter::authentication::c, nullptr);
  // ASSERT rather than EXPECT, because the next line follows the pointer and a null one has to end
  // the test here.
  ASSERT_NE(server::lib::jwksCache, nullptr);
  EXPECT_EQ(server::lib::jwksCache->ItemCount(), 0u);
  ASSERT_NE(corev5::sdkLogger, nullptr);
  const std::string& date = server::lib::TestDummyBuildDate();
  // Accepts a date and time in whole seconds, ending in Z or in an offset with a colon such as
  // +01:00.
  EXPECT_TRUE(RE2::FullMatch(date, R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d(Z|[+-]\d\d:\d\d))")) << date;
  // Equal addresses show that a second call returns the same string object and not a new one.
  EXPECT_EQ(&date, &server::lib::TestDummyBuildDate());
}

}  // namespace
}  // namespace serverlibs
