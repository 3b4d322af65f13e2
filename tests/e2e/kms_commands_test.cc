// The key-management settings commands run as the host runs the plug-in against a local fake
// service: what is printed, the exit code and the requests on the wire, which go out through the
// typed service client with its own headers.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/e2e/command_rows.h"

namespace support {
namespace {

class KmsCommandsTest : public CommandRowsTest {
 protected:
  // The stored form of the signed-in user's token: "Bearer " and the token.
  std::string StoredToken() const {
    return nlohmann::json::parse(ReadFile(home_.Join("config.json")))["IAMToken"];
  }
};

const std::string kCrn = "crn:v1:cloud:public:kms:us-south:a/1:inst:key:k1";

// The settings of a location with a primary key only, its keys in another order than the model's.
const char kSettings[] =
    R"({"primary_crk":{"key_crn":"crn:v1:key-1","kms_private_endpoint":"https://private.kp.example",)"
    R"("kms_name":"kp-1"},"resource_group":"rg","encryption_scheme":"byok","location":"us-south"})";
const std::string kSettingsTable =
    "Type      Encryption Scheme   KMS Name   KMS Private Endpoint         Key CRN   \n"
    "primary   byok                kp-1       https://private.kp.example   crn:v1:key-1   \n"
    "          \n";
const std::string kSettingsJSON =
    "{\n  \"location\": \"us-south\",\n  \"encryption_scheme\": \"byok\",\n  \"resource_group\": "
    "\"rg\",\n  \"primary_crk\": {\n    \"kms_name\": \"kp-1\",\n    \"kms_private_endpoint\": "
    "\"https://private.kp.example\",\n    \"key_crn\": \"crn:v1:key-1\"\n  }\n}\n";

const ScriptedRoute kInfo = {"GET", "/v2/settings/kms", JsonReply(200, kSettings)};
const ScriptedRoute kEnabled = {"PUT", "/v2/settings/kms", JsonReply(200, kSettings)};
const ScriptedRoute kInstances = {
    "GET", "/v2/settings/kms_instances",
    JsonReply(200, R"({"kms_instances":[{"kms_name":"kp","keys":[{"name":"k1","crn":"c1"}]}],)"
                   R"("total_count":1})")};

// `kms enable` with every required option, then `more`.
std::vector<std::string> Enable(std::vector<std::string> more = {},
                                const std::string& scheme = "byok", const std::string& crn = kCrn) {
  // clang-format off
  std::vector<std::string> args = {"kms", "enable", "--location", "us-south", "--scheme", scheme,
                                   "--group", "R&D", "--primary_name", "kp-1", "--primary_crn", crn,
                                   "--primary_endpoint", "https://p.example"};
  // clang-format on
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

const std::string kPrimaryBody =
    R"({"encryption_scheme":"byok","location":"us-south","primary_crk":{"kms_name":"kp-1",)"
    R"("kms_private_endpoint":"https://p.example","key_crn":")" +
    kCrn + R"("},"resource_group":"R\u0026D")";

TEST_F(KmsCommandsTest, EachCommandPathPrintsAndSendsWhatItShould) {
  const std::string info = "GET /v2/settings/kms?location=us-south";
  const std::string instances =
      "GET /v2/settings/kms_instances?encryption_scheme=kyok&location=us-south";
  const std::vector<CommandRow> rows = {
      {"info",
       {"kms", "info", "--location", "us-south"},
       {kInfo},
       {},
       kSettingsTable + "OK\n",
       "",
       0,
       {info}},
      {"info as JSON",
       {"kms", "info", "-l", "us-south", "--json"},
       {kInfo},
       {},
       kSettingsJSON,
       "",
       0,
       {info}},
      {"info with --output json",
       {"kms", "info", "-l", "us-south", "-o", "json"},
       {kInfo},
       {},
       kSettingsJSON,
       "",
       0,
       {info}},
      {"info with another output format: the table without a warning",
       {"kms", "info", "--location", "us-south", "--output", "JSON"},
       {kInfo},
       {},
       kSettingsTable + "OK\n",
       "",
       0,
       {info}},
      {"enable the primary key",
       Enable(),
       {kEnabled},
       {},
       kSettingsTable + "OK\n",
       "",
       0,
       {"PUT /v2/settings/kms " + kPrimaryBody + "}\n"}},
      {"a secondary CRN without its endpoint sends no secondary key",
       Enable({"--secondary_crn", kCrn}),
       {kEnabled},
       {},
       kSettingsTable + "OK\n",
       "",
       0,
       {"PUT /v2/settings/kms " + kPrimaryBody + "}\n"}},
      {"an empty secondary CRN is not checked and is sent",
       Enable({"--secondary_crn", "", "--secondary_endpoint", "e"}),
       {kEnabled},
       {},
       kSettingsTable + "OK\n",
       "",
       0,
       {"PUT /v2/settings/kms " + kPrimaryBody +
        R"(,"secondary_crk":{"kms_private_endpoint":"e","key_crn":""}})" + "\n"}},
      {"the whole secondary key, as JSON",
       Enable({"--secondary_name", "kp-2", "--secondary_crn", kCrn, "--secondary_endpoint", "e",
               "--json"}),
       {kEnabled},
       {},
       kSettingsJSON,
       "",
       0,
       {"PUT /v2/settings/kms " + kPrimaryBody +
        R"(,"secondary_crk":{"kms_name":"kp-2","kms_private_endpoint":"e","key_crn":")" + kCrn +
        "\"}}\n"}},
      {"a scheme in capitals",
       Enable({}, "BYOK"),
       {kEnabled},
       {},
       kIncorrectUsage + "<help of enable>",
       "",
       0,
       {}},
      {"a CRN of nine parts",
       Enable({}, "byok", "crn:v1:cloud:public:kms:us-south:a/1:key:k1"),
       {kEnabled},
       {},
       kIncorrectUsage + "<help of enable>",
       "",
       0,
       {}},
      {"a CRN of eleven parts",
       Enable({}, "byok", kCrn + ":x"),
       {kEnabled},
       {},
       kIncorrectUsage + "<help of enable>",
       "",
       0,
       {}},
      {"a CRN with keys ninth",
       Enable({}, "byok", "crn:v1:cloud:public:kms:us-south:a/1:inst:keys:k1"),
       {kEnabled},
       {},
       kIncorrectUsage + "<help of enable>",
       "",
       0,
       {}},
      {"a malformed secondary CRN",
       Enable({"--secondary_crn", "a:b"}),
       {kEnabled},
       {},
       kIncorrectUsage + "<help of enable>",
       "",
       0,
       {}},
      {"enable without its group",
       {"kms", "enable", "--location", "us-south", "--scheme", "byok", "--primary_name", "kp-1",
        "--primary_crn", kCrn, "--primary_endpoint", "https://p.example"},
       {kEnabled},
       {},
       kIncorrectUsage + "<help of enable>",
       "",
       0,
       {}},
      {"info without its location",
       {"kms", "info", "--json"},
       {kInfo},
       {},
       kIncorrectUsage + "<help of info>",
       "",
       0,
       {}},
      {"instances",
       {"kms", "instances", "ls", "--location", "us-south", "--scheme", "kyok"},
       {kInstances},
       {},
       "{\n  \"total_count\": 1,\n  \"limit\": null,\n  \"offset\": null,\n  \"kms_instances\": "
       "[\n    {\n      \"kms_name\": \"kp\",\n      \"keys\": [\n        {\n          \"name\": "
       "\"k1\",\n          \"crn\": \"c1\"\n        }\n      ]\n    }\n  ]\n}\n",
       "",
       0,
       {instances}},
      {"instances without their scheme",
       {"kms", "instances", "ls", "--location", "us-south"},
       {kInstances},
       {},
       kIncorrectUsage + "<help of ls>",
       "",
       0,
       {}},
      {"instances of an unknown scheme",
       {"kms", "instances", "ls", "--location", "us-south", "--scheme", "Kyok"},
       {kInstances},
       {},
       kIncorrectUsage + "<help of ls>",
       "",
       0,
       {}},
      {"info fails with the service's message",
       {"kms", "info", "--location", "us-south"},
       {{"GET", "/v2/settings/kms",
         JsonReply(401, R"({"errors":[{"message":"token 100% expired"}]})")}},
       {},
       "",
       "FAILED\nCould not get orbitra kms info.\n\ntoken 100% expired\n",
       1,
       {info}},
      {"enable fails with the status text",
       Enable(),
       {{"PUT", "/v2/settings/kms", TextReply(404, "<html>no</html>", "text/html")}},
       {},
       "",
       "FAILED\nfailed enabling KMS in the location.\n\nNot Found\n",
       1,
       {"PUT /v2/settings/kms " + kPrimaryBody + "}\n"}},
      {"enable fails with a status that has no reason phrase",
       Enable(),
       {{"PUT", "/v2/settings/kms", TextReply(418, "", "text/plain")}},
       {},
       "",
       "FAILED\nfailed enabling KMS in the location.\n\n",
       1,
       {"PUT /v2/settings/kms " + kPrimaryBody + "}\n"}},
      {"instances answered with a page that is not JSON",
       {"kms", "instances", "ls", "--location", "us-south", "--scheme", "kyok"},
       {{"GET", "/v2/settings/kms_instances", TextReply(200, "<html>ok</html>", "text/html")}},
       {},
       "",
       "FAILED\nfailed getting list of KMS instances and available root keys.\n\nempty response "
       "body\n",
       1,
       {instances}},
      {"info answered with null",
       {"kms", "info", "--location", "us-south"},
       {{"GET", "/v2/settings/kms", JsonReply(200, "null")}},
       {},
       "",
       "FAILED\nCould not get orbitra kms info.\n\nempty response body\n",
       1,
       {info}},
  };
  RunRows(rows);
}

// A service URL that does not parse fails before anything is sent, with the reason and the URL,
// and never shows a password, not even one holding "/".
TEST_F(KmsCommandsTest, AServiceURLThatDoesNotParseFailsBeforeAnythingIsSent) {
  const std::string failed =
      "FAILED\nCould not get orbitra kms info.\n\nerror parsing service URL: ";
  const std::pair<std::string, std::string> rows[] = {
      {"http://[::1", "unclosed \"[\" in the host in \"http://[::1\""},
      {"http://a b", "invalid character in the host in \"http://a b\""},
      {"http://127.0.0.1:99999", "invalid port in \"http://127.0.0.1:99999\""},
      {"http://user:pa/PWSECRET789@127.0.0.1:9", "invalid port in \"http://***@127.0.0.1:9\""},
      {"http://user:12?PWSECRET789@127.0.0.1:9",
       "a \"?\" before \"@\" in \"http://***@127.0.0.1:9\""},
      {"http://user:PW SECRET789@127.0.0.1:9",
       "invalid user information in \"http://***:***@127.0.0.1:9\""},
  };
  for (const auto& [url, reason] : rows) {
    SCOPED_TRACE(url);
    env_["ORBITRA_SERVER_URL"] = url;
    const RunResult r = Run({"kms", "info", "--location", "us-south"});
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, failed + reason + "\n");
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.err.find("SECRET789"), std::string::npos);
  }
  EXPECT_TRUE(service_.Requests().empty());
}

// The typed client's headers and nothing of the plug-in's own client: no locale, origin, request
// id or refresh token, and a Content-Type only with a body.
TEST_F(KmsCommandsTest, RequestsCarryTheTypedClientsHeadersOnly) {
  service_.Route(kInfo.method, kInfo.path, kInfo.reply);
  service_.Route(kEnabled.method, kEnabled.path, kEnabled.reply);
  service_.Route(kInstances.method, kInstances.path, kInstances.reply);
  ASSERT_EQ(Run({"kms", "info", "--location", "us-south"}).exit_code, 0);
  ASSERT_EQ(Run(Enable()).exit_code, 0);
  ASSERT_EQ(Run({"kms", "instances", "ls", "-l", "us-south", "-s", "byok"}).exit_code, 0);
  const std::vector<RecordedRequest> requests = service_.Requests();
  ASSERT_EQ(requests.size(), 3u);
  ASSERT_TRUE(StoredToken().starts_with("Bearer "));
  for (const RecordedRequest& request : requests) {
    SCOPED_TRACE(request.method + " " + request.target);
    std::vector<std::string> names = request.HeaderNames();
    std::sort(names.begin(), names.end());
    std::vector<std::string> expected = {"Accept", "Authorization", "Host", "User-Agent"};
    if (request.method == "PUT") {
      expected.insert(expected.end(), {"Content-Length", "Content-Type"});
      std::sort(expected.begin(), expected.end());
      EXPECT_EQ(request.Header("Content-Type"), "application/json");
    }
    EXPECT_EQ(names, expected);
    EXPECT_EQ(request.Header("Authorization"), StoredToken());
    EXPECT_TRUE(request.Header("User-Agent").starts_with("orbitra-typed-sdk/0.0.1 ("));
    EXPECT_EQ(request.Header("Accept"), "application/json");
  }
}

TEST_F(KmsCommandsTest, GroupsShowTheirSubcommandsAndEnableItsOptions) {
  const RunResult kms = Run({"kms"});
  EXPECT_EQ(
      kms.out,
      kIncorrectUsage +
          "NAME:\n   voreradadozo orbitra kms - listing and enabling voreradadozo orbitra kms "
          "instances and root keys .\n\nUSAGE:\n   voreradadozo orbitra kms command "
          "[arguments...] [options...]\n\nCOMMANDS:\n   info\t voreradadozo orbitra kms "
          "info.\n   enable\t Encrypt your data by enabling KMS in the location.\n   "
          "instances\t List KMS instances and available customer root keys in "
          "corresponding instances.\n   \n");
  EXPECT_EQ(kms.exit_code, 0);
  const RunResult instances = Run({"kms", "instances"});
  EXPECT_EQ(instances.out,
            kIncorrectUsage +
                "NAME:\n   voreradadozo orbitra kms instances - List KMS instances and available "
                "customer root keys in corresponding instances.\n\nUSAGE:\n   voreradadozo "
                "orbitra kms instances command [arguments...] [options...]\n\nCOMMANDS:\n   "
                "ls\t List KMS instances in your Torvane Cloud account.\n   \n");
  EXPECT_EQ(instances.exit_code, 0);
  const RunResult enable = Run({"kms", "enable", "--help"});
  // The names declared with a blank before the comma are trimmed.
  EXPECT_EQ(enable.out,
            "NAME:\n   enable - Encrypt your data by enabling KMS in the location.\n\nUSAGE:\n   "
            "tc orbitra kms enable --location LOCATION_NAME --scheme ENCRYPTION_SCHEME --group "
            "RESOURCE_GROUP --primary_name PRIMARY_KMS_NAME --primary_crn PRIMARY_KEY_CRN "
            "--primary_endpoint PRIMARY_KMSPRIVATEENDPOINT [--secondary_name SECONDARY_KMS_NAME] "
            "[--secondary_crn SECONDARY_KEY_CRN] [--secondary_endpoint "
            "SECONDARY_KMSPRIVATEENDPOINT] [--output OUTPUT] [--json]\n\nOPTIONS:\n"
            "   --location value, -l value\tSpecify the orbitra location (eg. US, EU).\n"
            "   --scheme value, -s value\tSpecify encryption scheme. Supported is kyok/byok.\n"
            "   --group value, -g value\tSpecify resource group.\n"
            "   --primary_name value, --pn value\tSpecify primary kms name.\n"
            "   --primary_crn value, --pc value\tSpecify primary key crn.\n"
            "   --primary_endpoint value, --pe value\tSpecify primary kms private endpoint.\n"
            "   --secondary_name value, --sn value\t[option] Specify secondary kms name.\n"
            "   --secondary_crn value, --sc value\t[option] Specify secondary key crn.\n"
            "   --secondary_endpoint value, --se value\t[option] Specify secondary kms private "
            "endpoint.\n"
            "   --output value, -o value\tSpecify output format, only 'JSON' is supported\n"
            "   --json, -j\t[Deprecated] Prints the output as JSON. Use --output JSON instead\n\n");
  EXPECT_EQ(enable.exit_code, 0);
  EXPECT_TRUE(service_.Requests().empty());
}

}  // namespace
}  // namespace support
