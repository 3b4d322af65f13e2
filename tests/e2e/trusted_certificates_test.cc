// HTTPS trusts what the user's machine trusts: the system's certificates, or the file that
// SSL_CERT_FILE names and the folder that SSL_CERT_DIR names (certificates by subject hash, as
// c_rehash links them), for the plug-in's REST client (`workspace list`) and the request core
// (`kms info`) alike. The service's certificate is signed by an authority made for the test;
// verification stays on, and a redirect from https to http is still refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/fake_service.h"
#include "tests/support/host_config.h"
#include "tests/support/process_runner.h"

namespace support {
namespace {

const char kListFailed[] =
    "FAILED\nCould not get the list of workspaces. Please verify that your request is correct. If "
    "the problem persists, contact Torvane Cloud support.\n\n";
const char kKMSFailed[] = "FAILED\nCould not get orbitra kms info.\n\n";
const char kCertificateHint[] =
    "The connection failed because the SSL certificate is not valid. To use a self-signed "
    "certificate, disable verification of the server's SSL certificate by invoking the "
    "DisableSSLVerification() function on your service instance and/or use the "
    "DisableSSLVerification option of the authenticator.\n";
const char kUnknownIssuer[] = "SSL certificate problem: unable to get local issuer certificate";

class TrustedCertificatesTest : public ::testing::Test {
 protected:
  TrustedCertificatesTest() {
    env_ = ServiceEnvironment(home_.path(), service_.BaseUrl());
    WriteHostConfig(home_.path(), SignedIn());
    WriteFile(home_.Join("ca.crt"), service_.AuthorityPem());
    std::filesystem::create_directories(home_.Join("certs"));
    WriteFile(home_.Join("certs/" + CertificateHashName(service_.AuthorityPem())),
              service_.AuthorityPem());
    service_.Route("GET", "/v1/workspaces", JsonReply(200, "{}"));
    service_.Route("GET", "/v2/settings/kms", JsonReply(200, "{}"));
  }
  RunResult Run(const std::vector<std::string>& args,
                const std::vector<std::pair<std::string, std::string>>& variables) {
    std::map<std::string, std::string> env = env_;
    for (const auto& [name, value] : variables) env[name] = value;
    return RunOrbitra(args, env);
  }

  TempDir home_;
  FakeService service_{FakeService::Options{true, true}};
  std::map<std::string, std::string> env_;
};

TEST_F(TrustedCertificatesTest, TheCertificatesThatSSLCertFileAndSSLCertDirNameAreTrusted) {
  const std::string list_url = service_.BaseUrl() + "/v1/workspaces?limit=200";
  const std::string kms_url = service_.BaseUrl() + "/v2/settings/kms?location=us-south";
  const std::vector<std::string> list = {"workspace", "list"};
  const std::vector<std::string> kms = {"kms", "info", "--location", "us-south"};
  const std::string list_out = "No workspaces found.\n\nOK\n";
  const std::string kms_out =
      "Type      Encryption Scheme   KMS Name   KMS Private Endpoint   Key CRN   \n"
      "primary                                                            \n          \nOK\n";
  struct Row {
    const char* name;
    std::vector<std::pair<std::string, std::string>> variables;
    std::vector<std::string> args;
    std::string out;
    std::string err;
  };
  const Row rows[] = {
      {"list with the system's certificates",
       {},
       list,
       "",
       kListFailed + ("cannot reach " + list_url + ": ") + kUnknownIssuer + "\n"},
      {"list with SSL_CERT_FILE", {{"SSL_CERT_FILE", home_.Join("ca.crt")}}, list, list_out, ""},
      {"list with SSL_CERT_DIR", {{"SSL_CERT_DIR", home_.Join("certs")}}, list, list_out, ""},
      {"list with an SSL_CERT_DIR that does not hold the authority",
       {{"SSL_CERT_DIR", home_.path()}},
       list,
       "",
       kListFailed + ("cannot reach " + list_url + ": ") + kUnknownIssuer + "\n"},
      {"kms info with the system's certificates",
       {},
       kms,
       "",
       kKMSFailed + (kCertificateHint + ("cannot reach " + kms_url + ": ")) + kUnknownIssuer +
           "\n"},
      {"kms info with SSL_CERT_FILE", {{"SSL_CERT_FILE", home_.Join("ca.crt")}}, kms, kms_out, ""},
      {"kms info with SSL_CERT_DIR", {{"SSL_CERT_DIR", home_.Join("certs")}}, kms, kms_out, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    service_.ClearRequests();
    const RunResult r = Run(row.args, row.variables);
    EXPECT_EQ(r.out, row.out);
    EXPECT_EQ(r.err, row.err);
    EXPECT_EQ(r.exit_code, row.err.empty() ? 0 : 1);
    EXPECT_EQ(service_.Requests().size(), row.err.empty() ? 1u : 0u);
  }
}

TEST_F(TrustedCertificatesTest, ARedirectFromHTTPSToHTTPIsStillRefused) {
  FakeService plain;
  plain.Route("GET", "/v1/workspaces", JsonReply(200, "{}"));
  service_.Route("GET", "/v1/workspaces",
                 Answer(302, "", "text/plain", {{"Location", plain.BaseUrl() + "/v1/workspaces"}}));
  const RunResult r = Run({"workspace", "list"}, {{"SSL_CERT_FILE", home_.Join("ca.crt")}});
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, kListFailed + ("cannot reach " + service_.BaseUrl() +
                                  "/v1/workspaces?limit=200: refused a redirect from https to "
                                  "http\n"));
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(service_.Requests().size(), 1u);
  EXPECT_TRUE(plain.Requests().empty());
}

}  // namespace
}  // namespace support
