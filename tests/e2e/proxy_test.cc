// Which requests of the plug-in go through a proxy named by the environment: the plug-in's own
// REST client (`workspace list`) and the typed client over the request core (`kms info`) alike,
// each run against a stand-in proxy that records the request lines it receives and answers "{}"
// as the fake service does.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/command_rows.h"
#include "tests/support/fault_server.h"

namespace support {
namespace {

// service_ is the target and proxy_ the proxy. Each keeps its own record, so the path a request
// took is read from which of the two saw it.
class ProxyTest : public CommandRowsTest {
 protected:
  ProxyTest() {
    // The same body the proxy gives, so a command prints the same on both paths and the expected
    // output depends on the command alone.
    service_.Route("GET", "/v1/workspaces", JsonReply(200, "{}"));
    service_.Route("GET", "/v2/settings/kms", JsonReply(200, "{}"));
  }
  FaultServer proxy_{FaultServer::Fault::kProxy};
};

TEST_F(ProxyTest, TheProxyVariablesOfTheEnvironmentChooseThePath) {
  const std::string p = proxy_.BaseUrl();
  const std::string list = "/v1/workspaces?limit=200";
  const std::string kms = "/v2/settings/kms?location=us-south";
  struct Row {
    const char* name;
    std::vector<std::pair<std::string, std::string>> variables;
    std::vector<std::string> args;
    std::string target;  // the request's target at the service
    bool proxied;
  };
  const std::vector<std::string> list_args = {"workspace", "list"};
  const std::vector<std::string> kms_args = {"kms", "info", "--location", "us-south"};
  // HTTP_PROXY is ignored once REQUEST_METHOD is set, because a CGI server passes a request's
  // Proxy header under that very name; no header can become the lower-case http_proxy, which still
  // counts. The NO_PROXY rows name the host the fake service is reached at, and https_proxy has no
  // say over an http address.
  const Row rows[] = {
      {"list without a proxy", {}, list_args, list, false},
      {"list through http_proxy", {{"http_proxy", p}}, list_args, list, true},
      {"list through HTTP_PROXY", {{"HTTP_PROXY", p}}, list_args, list, true},
      {"list with HTTP_PROXY under CGI",
       {{"HTTP_PROXY", p}, {"REQUEST_METHOD", "GET"}},
       list_args,
       list,
       false},
      {"list through http_proxy under CGI",
       {{"http_proxy", p}, {"REQUEST_METHOD", "GET"}},
       list_args,
       list,
       true},
      {"list with HTTP_PROXY and NO_PROXY",
       {{"HTTP_PROXY", p}, {"NO_PROXY", "127.0.0.1"}},
       list_args,
       list,
       false},
      {"list with http_proxy and no_proxy",
       {{"http_proxy", p}, {"no_proxy", "127.0.0.1"}},
       list_args,
       list,
       false},
      {"list with https_proxy only", {{"https_proxy", p}}, list_args, list, false},
      // The proxy for any scheme, last of all, as libcurl reads it.
      {"list through all_proxy", {{"all_proxy", p}}, list_args, list, true},
      {"kms info through ALL_PROXY", {{"ALL_PROXY", p}}, kms_args, kms, true},
      {"list with ALL_PROXY and NO_PROXY",
       {{"ALL_PROXY", p}, {"NO_PROXY", "127.0.0.1"}},
       list_args,
       list,
       false},
      {"kms info through HTTP_PROXY", {{"HTTP_PROXY", p}}, kms_args, kms, true},
      {"kms info through http_proxy", {{"http_proxy", p}}, kms_args, kms, true},
      {"kms info with HTTP_PROXY under CGI",
       {{"HTTP_PROXY", p}, {"REQUEST_METHOD", "GET"}},
       kms_args,
       kms,
       false},
      {"kms info with HTTP_PROXY and NO_PROXY",
       {{"HTTP_PROXY", p}, {"NO_PROXY", "127.0.0.1"}},
       kms_args,
       kms,
       false},
  };
  // What each command makes of an empty object: a listing without workspaces and a KMS table with
  // blank cells, both a success.
  const std::string list_out = "No workspaces found.\n\nOK\n";
  const std::string kms_out =
      "Type      Encryption Scheme   KMS Name   KMS Private Endpoint   Key CRN   \n"
      "primary                                                            \n          \nOK\n";
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The row's variables are added to env_ and taken back after the run; otherwise an http_proxy
    // of one row would still be set in the next.
    const std::map<std::string, std::string> saved = env_;
    for (const auto& [name, value] : row.variables) env_[name] = value;
    service_.ClearRequests();
    // The service's record is cleared for each row, while the proxy's keeps growing, so the checks
    // work with the difference: a proxied row adds exactly one request, a direct one none.
    const size_t seen = proxy_.Requests().size();
    const RunResult r = Run(row.args);
    env_ = saved;
    // The command is recognised by its arguments, so a row for a third command needs its own
    // expected output here.
    EXPECT_EQ(r.out, row.args == list_args ? list_out : kms_out);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.exit_code, 0);
    const std::vector<std::string> heads = proxy_.Requests();
    if (!row.proxied) {
      EXPECT_EQ(heads.size(), seen);
      EXPECT_EQ(Wire(), std::vector<std::string>{"GET " + row.target});
      continue;
    }
    // The proxy answers by itself and passes nothing on, so a proxied request must leave the
    // service's record empty.
    EXPECT_TRUE(Wire().empty());
    // Ends the test if no request came, since back() on an empty list is undefined.
    ASSERT_EQ(heads.size(), seen + 1);
    // The request line is the head up to the first CRLF. A proxy is sent the full URL, the
    // service's base address followed by path and query, where the service itself gets only the
    // latter.
    EXPECT_EQ(heads.back().substr(0, heads.back().find("\r\n")),
              "GET " + service_.BaseUrl() + row.target + " HTTP/1.1");
  }
}

// An https service is reached through a tunnel that https_proxy or HTTPS_PROXY names, also under
// CGI; the stand-in proxy refuses the tunnel. The service's host is never looked up.
TEST_F(ProxyTest, AnHTTPSServiceIsReachedThroughTheHTTPSProxy) {
  // Set before the loop saves env_, so putting a row's variables back keeps it.
  env_["ORBITRA_SERVER_URL"] = "https://orbitra.test";
  // The 403 is the proxy's answer to CONNECT, and the words around it are libcurl's, so a libcurl
  // that words this differently changes the expected text.
  const std::string failed =
      "FAILED\nCould not get the list of workspaces. Please verify that your request is correct. "
      "If the problem persists, contact Torvane Cloud support.\n\ncannot reach "
      "https://orbitra.test/v1/workspaces?limit=200: CONNECT tunnel failed, response 403\n";
  // CGI turns request headers into names that start with HTTP_, which HTTPS_PROXY does not, so
  // unlike HTTP_PROXY it still counts in the last row.
  const std::vector<std::pair<std::string, std::string>> rows[] = {
      {{"https_proxy", proxy_.BaseUrl()}},
      {{"HTTPS_PROXY", proxy_.BaseUrl()}},
      {{"HTTPS_PROXY", proxy_.BaseUrl()}, {"REQUEST_METHOD", "GET"}},
  };
  for (const auto& variables : rows) {
    // Relies on the order within a row: the proxy variable first, and a second entry only for CGI.
    SCOPED_TRACE(variables.front().first + (variables.size() > 1 ? " under CGI" : ""));
    const std::map<std::string, std::string> saved = env_;
    for (const auto& [name, value] : variables) env_[name] = value;
    const size_t seen = proxy_.Requests().size();
    const RunResult r = Run({"workspace", "list"});
    env_ = saved;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, failed);
    EXPECT_EQ(r.exit_code, 1);
    const std::vector<std::string> heads = proxy_.Requests();
    ASSERT_EQ(heads.size(), seen + 1);
    // CONNECT names just the host and port, here 443 as the default for https. The path would
    // travel inside the tunnel, which is never set up.
    EXPECT_EQ(heads.back().substr(0, heads.back().find("\r\n")),
              "CONNECT orbitra.test:443 HTTP/1.1");
  }
}

}  // namespace
}  // namespace support
