/*
 * Runs the Cloud Foundry store against a real file in a temporary directory and checks both what
 * the getters answer and what is on disk. The tests cover the default document, the reset of other
 * versions, the difference between raw and record saves, and the paired conditions for targeting.
 * Each test writes its file first and then calls Store(), which builds the store on first use.
 */
#include "runtime/configuration/core_config/cf_config.h"

#include <gtest/gtest.h>

#include "tests/support/host_config.h"

namespace runtime::configuration::core_config {
namespace {

class CloudFoundryStore : public ::testing::Test {
 protected:
  std::string Path() const { return dir_.Join(".cf/config.json"); }
  std::string File() const { return support::ReadFile(Path()); }
  // Creation is delayed so that a test can put a file in place beforehand: the constructor asks
  // whether the file exists and chooses the plug-in default by the answer.
  CFConfig& Store() {
    if (!store_) {
      store_ = CreateCFConfigFromPersistor(
          std::make_shared<DiskPersistor>(Path()),
          [this](const base::Error& e) { errors_.push_back(e.Message()); });
    }
    return *store_;
  }

  support::TempDir dir_;
  std::unique_ptr<CFConfig> store_;
  std::vector<std::string> errors_;
};

TEST_F(CloudFoundryStore, AMissingFileIsCreatedAsTheDefaultVersion3Document) {
  // A mere read is enough to create the file.
  EXPECT_FALSE(Store().IsLoggedIn());
  // The quota has no "guid" line because that key is left out when empty. "PluginRepos" has an
  // entry only because the file was missing at construction.
  EXPECT_EQ(File(), std::string(R"({
  "ConfigVersion": 3,
  "Target": "",
  "APIVersion": "",
  "AuthorizationEndpoint": "",
  "LoggregatorEndpoint": "",
  "DopplerEndpoint": "",
  "UaaEndpoint": "",
  "RoutingAPIEndpoint": "",
  "AccessToken": "",
  "RefreshToken": "",
  "UAAOAuthClient": "cf",
  "UAAOAuthClientSecret": "",
  "SSHOAuthClient": "",
  "OrganizationFields": {
    "GUID": "",
    "Name": "",
    "QuotaDefinition": {
      "name": "",
      "memory_limit": 0,
      "instance_memory_limit": 0,
      "total_routes": 0,
      "total_services": 0,
      "non_basic_services_allowed": false,
      "app_instance_limit": 0
    }
  },
  "SpaceFields": {
    "GUID": "",
    "Name": "",
    "AllowSSH": false
  },
  "SSLDisabled": false,
  "AsyncTimeout": 0,
  "Trace": "",
  "ColorEnabled": "",
  "Locale": "",
  "PluginRepos": [
    {
      "Name": "CF-Community",
      "URL": ")") + kCFCommunityPluginRepoURL +
                        R"("
    }
  ],
  "MinCLIVersion": "",
  "MinRecommendedCLIVersion": ""
})");
  EXPECT_TRUE(errors_.empty());
}

TEST_F(CloudFoundryStore, AnotherVersionReadsEmptyAndIsReplacedAtTheNextSave) {
  // One document has version 2 and the other has no version; both must be treated alike.
  for (const std::string document :
       {R"({"ConfigVersion":2,"Target":"https://api.cf","AccessToken":"t"})",
        R"({"Target":"https://api.cf","AccessToken":"t"})"}) {
    support::WriteFile(Path(), document);
    // The second pass needs a new store, since the old one still holds the token saved in the
    // first.
    store_.reset();
    EXPECT_EQ(Store().APIEndpoint(), "");
    EXPECT_FALSE(Store().IsLoggedIn());
    // Reading must not rewrite the file; the old content survives until SetUAAToken saves.
    EXPECT_EQ(File(), document);
    Store().SetUAAToken("bearer u");
    const std::string saved = File();
    EXPECT_NE(saved.find("\"ConfigVersion\": 3"), std::string::npos);
    EXPECT_NE(saved.find("\"AccessToken\": \"bearer u\""), std::string::npos);
    EXPECT_NE(saved.find("\"UAAOAuthClient\": \"\""), std::string::npos);  // the reset drops "cf"
    EXPECT_EQ(saved.find("api.cf"), std::string::npos);
  }
}

TEST_F(CloudFoundryStore, SaveRawKeepsUnknownKeysUntilARecordSave) {
  // "Unknown" has no field in the record, while memory_limit does, so the two show what each kind
  // of save retains.
  support::WriteFile(
      Path(),
      R"({"ConfigVersion":3,"Unknown":"kept","OrganizationFields":{"QuotaDefinition":{"memory_limit":2048}}})");
  Store().SetUAAToken("bearer a");
  EXPECT_NE(File().find("\"Unknown\": \"kept\""), std::string::npos);
  // A record save writes only what the record describes, so "Unknown" disappears.
  Store().SetAPIEndpoint("https://api.cf");
  EXPECT_EQ(File().find("Unknown"), std::string::npos);
  // The raw map was rebuilt by the record save, so this raw save does not revive the key. The
  // quota of 2048 survives because it went through the record.
  Store().SetUAAToken("bearer b");
  EXPECT_EQ(File().find("Unknown"), std::string::npos);
  EXPECT_NE(File().find("\"memory_limit\": 2048"), std::string::npos);
  EXPECT_NE(File().find("\"ConfigVersion\": 3"), std::string::npos);
  EXPECT_EQ(Store().CurrentOrganization().QuotaDefinition.MemoryLimitInMB, 2048);
}

TEST_F(CloudFoundryStore, TargetingNeedsBothHalves) {
  // The lower-case "target" still fills Target, and the next record save writes it back as
  // "Target". The organisation has a GUID but no name, which is not enough to count as targeted.
  support::WriteFile(
      Path(), R"({"ConfigVersion":3,"target":"https://api.cf","OrganizationFields":{"GUID":"g"}})");
  EXPECT_EQ(Store().APIEndpoint(), "https://api.cf");
  EXPECT_FALSE(Store().HasAPIEndpoint());
  EXPECT_FALSE(Store().HasTargetedOrganization());
  // The address was already there, so adding the version completes the pair.
  Store().SetAPIVersion("3.0");
  EXPECT_TRUE(Store().HasAPIEndpoint());
  EXPECT_NE(File().find("\"Target\": \"https://api.cf\""), std::string::npos);
}

}  // namespace
}  // namespace runtime::configuration::core_config
