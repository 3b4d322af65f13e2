// The probe as the tests run it: a separate process, results on standard output, usage errors on
// standard error.
#include <gtest/gtest.h>

#include "tests/support/process_runner.h"

namespace {

struct ProbeCase {
  const char* name;
  std::vector<std::string> args;
  std::optional<std::string> input;
  std::string out;
  std::string err;
  int exit_code;
};

support::RunResult RunProbe(const std::vector<std::string>& args,
                            std::optional<std::string> input = std::nullopt) {
  support::RunOptions options;
  options.program = OBJECTSTORAGE_PROBE;
  options.args = args;
  options.env = support::MinimalEnvironment("/nonexistent");
  options.input = std::move(input);
  return support::RunProcess(options);
}

TEST(ProbeTest, PrintsResultsAndRefusesBadUsage) {
  const std::string dump =
      "00000000  30 31 32 33 34 35 36 37  38 39 61 62 63 64 65 66  |0123456789abcdef|\n"
      "00000010  01" +
      std::string(48, ' ') + "|.|\n";
  const std::string request_dump =
      "DEBUG: Request svc/Op Details:\n---[ REQUEST POST-SIGN ]-----------------------------\n"
      "POST / HTTP/1.1\r\nHost: h\r\n\r\n\n-----------------------------------------------------\n";
  const std::string send_0 =
      "DEBUG: Send Request svc/Op failed, attempt 0/1, error ProbeFailure: Send\n";
  const std::string send_1 =
      "DEBUG: Send Request svc/Op failed, attempt 1/1, error ProbeFailure: Send\n";
  const ProbeCase cases[] = {
      {"error", {"error", "A", "b"}, std::nullopt, "A: b\n", "", 0},
      {"error with cause", {"error", "A", "b", "x"}, std::nullopt, "A: b\ncaused by: x\n", "", 0},
      {"unmarshal error",
       {"unmarshal-error", "m"},
       "0123456789abcdef\x01",
       "UnmarshalError: m\n\t" + dump + "\n",
       "",
       0},
      {"user agent",
       {"user-agent", "N", "V", "A", "B", "--existing", "U"},
       std::nullopt,
       "U N/V (A; B)\n",
       "",
       0},
      {"user agent alone", {"user-agent", "N", "V"}, std::nullopt, "N/V\n", "", 0},
      {"send", {"send"}, std::nullopt, "ok\n", "", 0},
      {"send failing validation",
       {"send", "--endpoint", "https://h", "--path", "/x", "--fail", "Validate", "--log-level",
        "0x1008"},
       std::nullopt,
       "DEBUG: Validate Request svc/Op failed, not retrying, error ProbeFailure: Validate\n"
       "DEBUG: Build Request svc/Op failed, not retrying, error ProbeFailure: Validate\n"
       "DEBUG: Sign Request svc/Op failed, not retrying, error ProbeFailure: Validate\n"
       "ProbeFailure: Validate\n",
       "",
       1},
      {"send retried",
       {"send", "--fail", "Send", "--retries", "1", "--log-level", "0x100C"},
       std::nullopt,
       request_dump + send_0 + "DEBUG: Retrying Request svc/Op, attempt 1\n" + request_dump +
           send_1 + "ProbeFailure: Send\n",
       "",
       1},
      {"send dumps",
       {"send", "--method", "GET", "--status", "404", "--log-level", "0x1000"},
       std::nullopt,
       "DEBUG: Request svc/Op Details:\n---[ REQUEST POST-SIGN ]-----------------------------\n"
       "GET / HTTP/1.1\r\nHost: h\r\n\r\n\n"
       "-----------------------------------------------------\n"
       "DEBUG: Response svc/Op Details:\n---[ RESPONSE ]--------------------------------------\n"
       "HTTP/1.1 404 Not Found\r\n\r\n\n"
       "-----------------------------------------------------\nok\n",
       "",
       0},
      {"send to a bad endpoint",
       {"send", "--endpoint", "https://h:x"},
       std::nullopt,
       "InvalidEndpointURL: invalid endpoint uri\ncaused by: parse \"https://h:x\": invalid port "
       "\":x\" after host\n",
       "",
       1},
      {"bad status",
       {"send", "--status", "x"},
       std::nullopt,
       "",
       "objectstorage_probe: send: --status needs a status code\n",
       2},
      {"sanitize IPv6", {"sanitize-host", "", "https://[::1]:443/"}, std::nullopt, "::1\n", "", 0},
      {"sanitize http in capitals",
       {"sanitize-host", "h:80", "HTTP://h:80/"},
       std::nullopt,
       "h\n",
       "",
       0},
      {"sanitize keeps 443 under http",
       {"sanitize-host", "h:443", "http://h/"},
       std::nullopt,
       "h:443\n",
       "",
       0},
      {"credentials",
       {"credentials"},
       std::nullopt,
       "access_key_id=AKID provider=SlowProvider\n",
       "",
       0},
      // The fetch still sleeps when the probe leaves: nothing waits for it, nothing breaks.
      {"credentials given up",
       {"credentials", "--slow-ms", "5000", "--cancel-ms", "10"},
       std::nullopt,
       "RequestCanceled: request context canceled\ncaused by: context deadline exceeded\n",
       "",
       1},
      {"sign in the header",
       {"sign", "GET", "https://svc.us-east-1.arvex.example/a%20b/c?q=a+b&b=2&b=1", "--service",
        "svc", "--region", "us-east-1", "--time", "2020-01-02T03:04:05Z", "--key", "AKID",
        "--secret", "SECRET", "--header", "Content-Type: text/plain", "--header",
        "X-Amz-Meta-Note:   a   b  "},
       std::nullopt,
       "Authorization: ARVEX4-HMAC-SHA256 Credential=AKID/20200102/us-east-1/svc/arvex4_request, "
       "SignedHeaders=content-type;host;x-amz-date;x-amz-meta-note, "
       "Signature=c6e102265e7497d116852ae102bac100befe2108cb248126f12a39ee7ed517d8\n"
       "X-Amz-Date: 20200102T030405Z\n"
       "url=https://svc.us-east-1.arvex.example/a%20b/c?b=1&b=2&q=a%20b\n",
       "",
       0},
      {"presign through the handler",
       {"sign",
        "GET",
        "https://bucket.s3.us-east-1.arvex.example/key.txt",
        "--service",
        "s3",
        "--region",
        "us-east-1",
        "--time",
        "2020-01-02T03:04:05Z",
        "--key",
        "AKID",
        "--secret",
        "SECRET",
        "--token",
        "TOKEN",
        "--header",
        "X-Amz-Acl: private",
        "--header",
        "X-Amz-Foo: bar",
        "--presign",
        "86400",
        "--request"},
       std::nullopt,
       "url=https://bucket.s3.us-east-1.arvex.example/key.txt?X-Amz-Algorithm=ARVEX4-HMAC-SHA256"
       "&X-Amz-Credential=AKID%2F20200102%2Fus-east-1%2Fs3%2Farvex4_request"
       "&X-Amz-Date=20200102T030405Z&X-Amz-Expires=86400&X-Amz-Foo=bar"
       "&X-Amz-Security-Token=TOKEN&X-Amz-SignedHeaders=host%3Bx-amz-acl"
       "&X-Amz-Signature=04d26afde2c9a24bca0ce63aac4f06a9154ad156692248f83bfe39c66862386e\n",
       "",
       0},
      {"sign refused",
       {"sign", "GET", "https://h.example/?a=%zz", "--service", "s", "--region", "r", "--time",
        "2020-01-02T03:04:05Z", "--key", "K", "--secret", "S", "--request"},
       std::nullopt,
       "cannot sign the request: the query parameter \"a\" does not decode\n",
       "",
       1},
      {"escape path", {"escape-path", "/a b/\xC3\xBC"}, std::nullopt, "/a%20b/%C3%BC\n", "", 0},
      {"escape path and separators",
       {"escape-path", "/a b/\xC3\xBC", "--sep"},
       std::nullopt,
       "%2Fa%20b%2F%C3%BC\n",
       "",
       0},
      {"valid host", {"validate-host", "N", "b.s3.example"}, std::nullopt, "ok\n", "", 0},
      {"invalid host",
       {"validate-host", "N", "a_b.example"},
       std::nullopt,
       "InvalidParameter: 1 validation error(s) found.\n- format [a-zA-Z0-9-]{1,63}, a_b, "
       "N.endpoint host label.\n",
       "",
       1},
      {"missing argument",
       {"error", "A"},
       std::nullopt,
       "",
       "objectstorage_probe: usage: objectstorage_probe error CODE MESSAGE [CAUSE]\n",
       2},
      {"unknown flag",
       {"error", "A", "b", "--x", "1"},
       std::nullopt,
       "",
       "objectstorage_probe: error: unknown flag --x\n",
       2},
  };
  for (const ProbeCase& c : cases) {
    support::RunResult r = RunProbe(c.args, c.input);
    EXPECT_EQ(r.out, c.out) << c.name;
    EXPECT_EQ(r.err, c.err) << c.name;
    EXPECT_EQ(r.exit_code, c.exit_code) << c.name;
  }
}

void RunCases(const std::vector<ProbeCase>& cases) {
  for (const ProbeCase& c : cases) {
    support::RunResult r = RunProbe(c.args, c.input);
    EXPECT_EQ(r.out, c.out) << c.name;
    EXPECT_EQ(r.err, c.err) << c.name;
    EXPECT_EQ(r.exit_code, c.exit_code) << c.name;
  }
}

TEST(ProbeTest, S3Endpoints) {
  const std::vector<std::string> put = {
      "s3-endpoint", "--endpoint", "https://s3.us-west-2.arvex.example", "--op", "PutObject",
      "--region",    "us-west-2"};
  auto with = [&put](std::vector<std::string> more) {
    std::vector<std::string> args = put;
    args.insert(args.end(), more.begin(), more.end());
    return args;
  };
  const std::string ap = "arn:arvex:s3:us-west-2:123456789012:accesspoint/ap";
  const std::string ap_out =
      "url=https://ap-123456789012.s3-accesspoint.us-west-2.arvex.example/obj\nsigning_name=s3\n"
      "signing_region=us-west-2\n";
  const std::string cn = "arn:arvex-cn:s3:cn-north-1:123456789012:accesspoint/ap";
  RunCases({
      {"virtual host", with({"--bucket", "bkt"}), std::nullopt,
       "url=https://bkt.s3.us-west-2.arvex.example/"
       "obj\nsigning_name=s3\nsigning_region=us-west-2\n",
       "", 0},
      {"path style for a dotted bucket", with({"--bucket", "my.bucket"}), std::nullopt,
       "url=https://s3.us-west-2.arvex.example/my.bucket/obj\nsigning_name=s3\nsigning_region="
       "us-west-2\n",
       "", 0},
      {"forced path style", with({"--bucket", "bkt", "--path-style"}), std::nullopt,
       "url=https://s3.us-west-2.arvex.example/bkt/obj\nsigning_name=s3\nsigning_region="
       "us-west-2\n",
       "", 0},
      {"accelerate", with({"--bucket", "bkt", "--accelerate"}), std::nullopt,
       "url=https://bkt.s3-accelerate.arvex.example/obj\nsigning_name=s3\nsigning_region="
       "us-west-2\n",
       "", 0},
      {"access point", with({"--arn", ap}), std::nullopt, ap_out, "", 0},
      {"access point without host prefixes", with({"--arn", ap, "--no-host-prefix"}), std::nullopt,
       ap_out, "", 0},
      {"access point in another partition", with({"--arn", cn}), std::nullopt,
       "ConfigurationError: client partition does not match provided ARN partition\n\tARN: " + cn +
           ", client partition: arvex, client region: us-west-2\n",
       "", 1},
      {"bucket and resource name", with({"--arn", ap, "--bucket", "b"}), std::nullopt, "",
       "objectstorage_probe: s3-endpoint needs --endpoint, --op, --region and one of --bucket and "
       "--arn\n",
       2},
  });
}

TEST(ProbeTest, S3Errors) {
  RunCases({
      {"not found",
       {"s3-error", "--op", "GetObject", "--status", "404", "--header", "X-Amz-Request-Id: R",
        "--header", "X-Amz-Id-2: H"},
       "",
       "NotFound: Not Found\n\tstatus code: 404, request id: R, host id: H\n",
       "",
       1},
      {"error document",
       {"s3-error", "--op", "GetObject", "--status", "403"},
       "<Error><Code>AccessDenied</Code><Message>Access Denied</Message></Error>",
       "AccessDenied: Access Denied\n\tstatus code: 403, request id: , host id: \n",
       "",
       1},
      {"success", {"s3-error", "--op", "GetObject", "--status", "200"}, "", "ok\n", "", 0},
  });
}

// The notices' flags belong to the process: each walk runs in a probe of its own.
TEST(ProbeTest, PagesAndTheirOncePerProcessNotices) {
  const std::string walk =
      "page 1: key-1, last page false\npage 2: key-2, last page false\n"
      "page 3: key-3, last page true\nsent https://pages.example?marker=-\n"
      "sent https://pages.example?marker=m1\nsent https://pages.example?marker=m2\n";
  const std::string notices =
      "log: Request.EachPage deprecated. Use Pagination type for configurable pagination of API "
      "operations\n"
      "log: Request.HasNextPage deprecated. Use Pagination type for configurable pagination of "
      "API operations\n"
      "log: Request.NextPage deprecated. Use Pagination type for configurable pagination of API "
      "operations\n";
  RunCases({
      {"three pages", {"pages", "3"}, std::nullopt, walk + notices, "", 0},
      {"an unlogged walk first",
       {"pages", "3", "--unlogged-first"},
       std::nullopt,
       walk + notices,
       "",
       0},
      {"one page",
       {"pages", "1"},
       std::nullopt,
       "page 1: key-1, last page true\nsent https://pages.example?marker=-\n" + notices,
       "",
       0},
      {"bad count",
       {"pages", "0"},
       std::nullopt,
       "",
       "objectstorage_probe: pages: N must be 1 to 100\n",
       2},
  });
}

TEST(ProbeTest, UnknownSubcommandIsAUsageError) {
  support::RunResult r = RunProbe({"frobnicate"});
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err.rfind("objectstorage_probe: unknown subcommand frobnicate\nusage:", 0), 0u);
}

}  // namespace
