/*
 * Tests the repository that sits over two JSON files, the core one and the Cloud Foundry one,
 * using real files in a temporary directory. A test that needs existing content writes it before
 * its first Repo() call, because each store loads its file once, on first use. The checks look
 * both at the answers and at the files left on disk.
 */
#include "runtime/configuration/core_config/repository.h"

#include <gtest/gtest.h>

#include "tests/support/host_config.h"

namespace runtime::configuration::core_config {
namespace {

class Repository : public ::testing::Test {
 protected:
  ReadWriter& Repo() {
    if (!repo_) {
      // The error handler drops every report, so a failed load shows only in the returned values
      // and in the file content.
      repo_ = NewCoreConfigFromPersistor(
          std::make_shared<DiskPersistor>(dir_.Join(".cf/config.json")),
          std::make_shared<DiskPersistor>(dir_.Join("config.json")), [](const base::Error&) {});
    }
    return *repo_;
  }
  void Core(const std::string& json) { support::WriteFile(dir_.Join("config.json"), json); }
  void CloudFoundry(const std::string& json) {
    support::WriteFile(dir_.Join(".cf/config.json"), json);
  }

  // Declared before repo_ and therefore destroyed after it, so the directory outlives the
  // repository that uses its files.
  support::TempDir dir_;
  std::unique_ptr<ReadWriter> repo_;
};

TEST_F(Repository, LoginFallsBackToTheCloudFoundryToken) {
  Core("{}");
  CloudFoundry(R"({"ConfigVersion":3,"AccessToken":"bearer )" +
               support::MakeJwt(nlohmann::ordered_json{{"email", "cf@x.test"}}) + R"("})");
  EXPECT_TRUE(Repo().IsLoggedIn());
  EXPECT_FALSE(Repo().IsLoggedInWithServiceID());
  EXPECT_EQ(Repo().UserEmail(), "cf@x.test");
}

TEST_F(Repository, AnIdentityTokenAnswersWithoutReadingTheCloudFoundryFile) {
  support::TokenClaims claims;
  claims.sub_type = "ServiceId";
  Core(R"({"IAMToken":"Bearer )" + support::MakeJwt(claims) + R"("})");
  EXPECT_TRUE(Repo().IsLoggedIn());
  EXPECT_TRUE(Repo().IsLoggedInWithServiceID());
  // Loading through a DiskPersistor creates a missing file, so its absence shows that the Cloud
  // Foundry store was never loaded.
  EXPECT_FALSE(support::FileExists(dir_.Join(".cf/config.json")));
}

TEST_F(Repository, ZenvoAndPublicTargetingNeedCloudFoundry) {
  Core(R"({"ZenvoTargeted":true,"ZenvoEnvID":"z"})");
  // The flag in the core file is true, yet the answer stays false until a Cloud Foundry endpoint
  // and version are set below.
  EXPECT_FALSE(Repo().HasTargetedZenvo());
  EXPECT_FALSE(Repo().HasTargetedPublicCF());
  Repo().CFConfig().SetAPIEndpoint("https://api.cf");
  Repo().CFConfig().SetAPIVersion("3");
  EXPECT_TRUE(Repo().HasTargetedZenvo());
  EXPECT_FALSE(Repo().HasTargetedPublicCF());
  Repo().UnsetAPI();
  EXPECT_FALSE(Repo().HasTargetedCF());
  EXPECT_FALSE(Repo().HasTargetedZenvo());
  EXPECT_EQ(Repo().ZenvoEnvID(), "");
}

TEST_F(Repository, TheCloudFoundryViewLeavingTheAPIClearsOnlyTheCoreFilesEnterpriseTargeting) {
  Core(R"({"APIEndpoint":"https://api.core","ZenvoTargeted":true,"ZenvoEnvID":"z"})");
  Repo().CFConfig().SetAPIEndpoint("https://api.cf");
  Repo().CFConfig().SetAPIVersion("3");
  Repo().CFConfig().UnsetAPI();
  EXPECT_FALSE(Repo().CFConfig().HasAPIEndpoint());
  EXPECT_EQ(Repo().ZenvoEnvID(), "");
  EXPECT_NE(support::ReadFile(dir_.Join("config.json")).find("\"ZenvoTargeted\": false"),
            std::string::npos);
  // The two files hold separate endpoints: unsetting the one in the Cloud Foundry view leaves this
  // one in place.
  EXPECT_EQ(Repo().APIEndpoint(), "https://api.core");
}

TEST_F(Repository, DisplaySettersWriteBothFiles) {
  Repo().SetLocale("ja_JP");
  EXPECT_NE(support::ReadFile(dir_.Join("config.json")).find("\"Locale\": \"ja_JP\""),
            std::string::npos);
  EXPECT_NE(support::ReadFile(dir_.Join(".cf/config.json")).find("\"Locale\": \"ja_JP\""),
            std::string::npos);
}

TEST_F(Repository, CatalogueRepositoryOverABrokenFileAnswersAndWritesNothing) {
  Core(R"({"Locale":"de_DE","HTTPTimeout":"x")");
  // The closing brace is missing, so parsing fails and the locale reads as empty although the text
  // contains "de_DE".
  EXPECT_EQ(Repo().Locale(), "");
  EXPECT_EQ(support::ReadFile(dir_.Join("config.json")), R"({"Locale":"de_DE","HTTPTimeout":"x")");
}

}  // namespace
}  // namespace runtime::configuration::core_config
