// The harness itself: the fake service records what a real client sends, and the runner keeps a
// child's streams and exit code apart.
#include <gtest/gtest.h>

#include "tests/support/fake_service.h"
#include "tests/support/host_config.h"
#include "tests/support/process_runner.h"

namespace support {
namespace {

// Drives the fake service with the system's curl and the process runner with small shell scripts,
// so both helpers are checked against programs that share none of their code. A service test
// scripts a route, sends a request through this function, then looks at curl's result and at what
// the service recorded. The temporary home lasts until `RunProcess` has returned, so it exists for
// the child's whole run.
RunResult Curl(const std::vector<std::string>& args) {
  TempDir home;
  RunOptions options;
  options.program = "/usr/bin/curl";
  options.args = args;
  options.env = MinimalEnvironment(home.path());
  return RunProcess(options);
}

TEST(FakeService, RecordsRawTargetHeaderNamesAndBodyOfAClientRequest) {
  // The same checks run over plain HTTP and then HTTPS; `-k` lets curl accept a certificate it
  // cannot verify.
  for (bool https : {false, true}) {
    FakeService service(FakeService::Options{https});
    service.Route("POST", "/v1/things", JsonReply(201, R"({"ok":true})"));
    RunResult r = Curl({"-s", "-k", "-X", "POST", "-H", "Refresh_token: abc", "-H",
                        "Content-Type: application/json", "--data-binary", R"({"a":1})",
                        service.BaseUrl() + "/v1/things?b=2&a=%2F1"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.out, R"({"ok":true})");
    auto requests = service.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    // `%2F1` must stay encoded and `b` must stay ahead of `a`: a decoded or sorted query would
    // fail here. The route was scripted without a query, yet it answered this target.
    EXPECT_EQ(requests[0].target, "/v1/things?b=2&a=%2F1");
    EXPECT_EQ(requests[0].path, "/v1/things");
    EXPECT_EQ(requests[0].query, "b=2&a=%2F1");
    EXPECT_EQ(requests[0].body, R"({"a":1})");
    // Lookup ignores case, while the list of names below keeps the spelling the client sent.
    EXPECT_EQ(requests[0].Header("refresh_token"), "abc");
    auto names = requests[0].HeaderNames();
    EXPECT_NE(std::find(names.begin(), names.end(), "Refresh_token"), names.end());
  }
}

TEST(FakeService, KeepsMultipartBodiesByteForByteAndAnswersUnscriptedPathsWith404) {
  FakeService service;
  service.Route("PUT", "/upload", JsonReply(200, ""));
  TempDir dir;
  // The explicit length keeps the zero byte: 3 + 1 + 5 = 9. Built from the literal alone, the
  // string would end after `tar`.
  WriteFile(dir.Join("a.tar"), std::string("tar\0bytes", 9));
  RunResult r =
      Curl({"-s", "-X", "PUT", "-F", "file=@" + dir.Join("a.tar"), service.BaseUrl() + "/upload"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  auto req = service.Requests().at(0);
  // `rfind` with position 0 can match only at the very start, so this is a prefix test.
  EXPECT_EQ(req.Header("Content-Type").rfind("multipart/form-data; boundary=", 0), 0u);
  EXPECT_NE(req.body.find(std::string("tar\0bytes", 9)), std::string::npos);
  EXPECT_NE(req.body.find("filename=\"a.tar\""), std::string::npos);

  // Drops the body and prints just the status code, so `r.out` is the status itself.
  r = Curl({"-s", "-o", "/dev/null", "-w", "%{http_code}", service.BaseUrl() + "/nowhere"});
  EXPECT_EQ(r.out, "404");
}

TEST(FakeService, DelaysARepliesAsScriptedSoThatClientTimeLimitsCanBeTested) {
  FakeService service;
  Reply slow;
  slow.delay = std::chrono::milliseconds(1500);
  service.Route("GET", "/slow", slow);
  // curl gives up after 0.5 s, well before the reply due at 1.5 s.
  RunResult r = Curl({"-s", "-m", "0.5", service.BaseUrl() + "/slow"});
  EXPECT_EQ(r.exit_code, 28);  // curl's time-out
  // The request must be recorded even though its client left without a reply.
  EXPECT_TRUE(service.WaitForRequests(1));
}

TEST(ProcessRunner, SeparatesStreamsPassesInputAndEnvironmentAndReportsTheExitCode) {
  TempDir home;
  RunOptions options;
  options.program = "/bin/sh";
  options.args = {"-c", "cat; echo \"to err $GREETING\" >&2; exit 3"};
  options.env = MinimalEnvironment(home.path());
  options.env["GREETING"] = "hello";
  // Without a final line feed, the echo from `cat` shows that the runner adds none.
  options.input = "line one\nlast line without feed";
  RunResult r = RunProcess(options);
  EXPECT_EQ(r.out, "line one\nlast line without feed");
  EXPECT_EQ(r.err, "to err hello\n");
  EXPECT_EQ(r.exit_code, 3);
  EXPECT_FALSE(r.timed_out);

  // The same options are used again, so the earlier input is cleared. A sleep of 5 s against a
  // limit of 200 ms leaves a wide margin on slow machines.
  options.args = {"-c", "sleep 5"};
  options.input.reset();
  options.time_limit = std::chrono::milliseconds(200);
  r = RunProcess(options);
  EXPECT_TRUE(r.timed_out);
}

}  // namespace
}  // namespace support
