/*
 * Checks how settings reach a service and which source wins, using environments built in memory,
 * so the variables of the test process play no part. The ConfigureService tests look at the
 * service afterwards, the GetServiceProperties tests at the property map itself. One test also
 * writes a real credentials file in a temporary directory.
 */
#include "core/config_utils.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "core/base_service.h"
#include "core/bearer_token_authenticator.h"

namespace core {
namespace {

// Starts with a URL that no test configures, so a changed URL must come from ConfigureService.
std::shared_ptr<BaseService> Service() {
  auto options = std::make_shared<ServiceOptions>();
  options->URL = "https://before";
  options->Authenticator = NewBearerTokenAuthenticator("t");
  return *NewBaseService(options);
}

TEST(ConfigureService, TheEnvironmentGivesPropertiesUnderTheServicePrefix) {
  FixedEnvironment env;
  env.Variables = {{"MY_SERVICE_URL", "https://after"},
                   {"MY_SERVICE_ENABLE_GZIP", "true"},
                   {"my_service_url", "https://lower"}};
  auto service = Service();
  // An Error converts to true when it holds a failure, so EXPECT_FALSE here means success.
  EXPECT_FALSE(service->ConfigureService("my-service", env));
  // The lower-case variable is ignored because the prefix match is case-sensitive.
  EXPECT_EQ(service->GetServiceURL(), "https://after");
  EXPECT_TRUE(service->GetEnableGzipCompression());
  EXPECT_EQ(service->ConfigureService("", env).Message(), "serviceName was not specified");
}

TEST(ConfigureService, ASnapshotEnvironmentGivesTheSnapshotsSettingsAndHome) {
  const SnapshotEnvironment env(platform::EnvSnapshot(
      {{"MY_SERVICE_URL", "https://snapshot"}, {"HOME", "/home/snapshot"}, {"VCAP_SERVICES", ""}}));
  EXPECT_EQ(env.Get(platform::EnvHome), "/home/snapshot");
  EXPECT_EQ(env.HomeDirectory(), "/home/snapshot");
  // Entries come as NAME=value in the order given, with an empty value kept; this is the form
  // ParsePropertyStrings splits.
  EXPECT_EQ(env.Entries(), (std::vector<std::string>{"MY_SERVICE_URL=https://snapshot",
                                                     "HOME=/home/snapshot", "VCAP_SERVICES="}));
  auto service = Service();
  EXPECT_FALSE(service->ConfigureService("my-service", env));
  EXPECT_EQ(service->GetServiceURL(), "https://snapshot");
}

TEST(ConfigureService, RetriesAndVerification) {
  FixedEnvironment env;
  env.Variables = {
      {"S_DISABLE_SSL", "true"}, {"S_ENABLE_RETRIES", "True"}, {"S_MAX_RETRIES", "abc"}};
  auto service = Service();
  EXPECT_FALSE(service->ConfigureService("s", env));
  auto* retrying = dynamic_cast<RetryingClient*>(service->Client.get());
  ASSERT_NE(retrying, nullptr);
  // "abc" is read as 0, and EnableRetries(0, ...) leaves the client's limit at 4.
  EXPECT_EQ(retrying->Client->RetryMax, 4);
  EXPECT_FALSE(service->IsSSLDisabled());
  // The URL is refused first, so ConfigureService returns before it reaches S_DISABLE_SSL.
  env.Variables = {{"S_URL", "{bad}"}, {"S_DISABLE_SSL", "1"}};
  EXPECT_TRUE(service->ConfigureService("s", env));
  EXPECT_FALSE(service->IsSSLDisabled());
}

TEST(GetServiceProperties, ACredentialsFileHidesTheOtherSources) {
  // A writable array, because mkdtemp replaces the X characters in place.
  char dir[] = "/tmp/core_config_XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string path = std::string(dir) + "/torvane-credentials.env";
  // The temporary stream closes at the end of this statement, so the file is complete before it is
  // read.
  std::ofstream(path) << "# comment\nMY_SERVICE_URL = x\r\nMY_SERVICE_AUTH_TYPE=iam\n";
  FixedEnvironment env;
  env.Working = dir;
  env.Variables = {{"MY_SERVICE_DISABLE_SSL", "true"}};
  auto properties = GetServiceProperties("my-service", env);
  ASSERT_TRUE(properties.ok() && properties->has_value());
  // Blanks are trimmed around the line and the value but not before the equals sign, hence the key
  // "URL " with its space. The variable is absent because the file won.
  EXPECT_EQ(**properties, (Properties{{"URL ", "x"}, {"AUTH_TYPE", "iam"}}));
  std::remove(path.c_str());
  // An empty home is not searched; then the environment.
  env.Working = "";
  properties = GetServiceProperties("my-service", env);
  EXPECT_EQ(**properties, (Properties{{"DISABLE_SSL", "true"}}));
  // Works only on an empty directory, so the file had to be removed earlier.
  rmdir(dir);
}

TEST(GetServiceProperties, BindingsByRecordNameThenByLabel) {
  FixedEnvironment env;
  env.Variables = {{"VCAP_SERVICES",
                    R"({"other":[{"name":"my-service","credentials":{"url":"u","username":"n"}}],)"
                    R"("svc":[{"name":"x","credentials":{"apikey":"k"}}]})"}};
  // The record is found by its name although its label is "other".
  EXPECT_EQ(*GetServicePropertiesFromVCAP("my-service", env),
            (Properties{{"URL", "u"}, {"USERNAME", "n"}, {"AUTH_TYPE", "basic"}}));
  // No record is named svc, so the first one under that label is used.
  EXPECT_EQ(*GetServicePropertiesFromVCAP("svc", env),
            (Properties{{"APIKEY", "k"}, {"AUTH_TYPE", "iam"}}));
  EXPECT_FALSE(GetServicePropertiesFromVCAP("none", env));
  // Undecodable bindings count as no source, not as an error.
  env.Variables = {{"VCAP_SERVICES", "not json"}};
  EXPECT_FALSE(GetServicePropertiesFromVCAP("svc", env));
}

}  // namespace
}  // namespace core
