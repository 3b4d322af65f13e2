// The plug-in's start as the host meets it: the metadata handshake, the host configuration that
// every start creates, the login and token checks of a run with the identity service's answers,
// and the stop for a host locale that names no catalogue.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>

#include "tests/support/fake_service.h"
#include "tests/support/host_config.h"
#include "tests/support/process_runner.h"

namespace support {
namespace {

// The tests look for this text on standard output, with standard error empty and exit code 1. A
// refused refresh is reported the other way round, on standard error.
const char kNotLoggedIn[] =
    "You have not logged in. Use `voreradadozo login` to log in to the Cloud server.\n";
// Holds the version literally, so a new version of the plug-in needs a change here. The tests
// compare the whole output with it, newline included.
const char kVersionLine[] = "voreradadozo orbitra version 1.5.5\n";

// Whole seconds since the Unix epoch, the unit of a JWT's exp claim and of the expiration field in
// the replies below.
int64_t Now() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// GoogleTest builds a new fixture object for each test, so a test may change env_ or write to
// home_ without touching the next one. Within one test a change stays until the test takes it
// back, which matters in loops.
class PluginStartTest : public ::testing::Test {
 protected:
  PluginStartTest() {
    env_ = MinimalEnvironment(home_.path());
    // The configuration home is the temporary directory itself, which is why ConfigPath() finds
    // config.json directly under it.
    env_["VORERADADOZO_CONFIG_HOME"] = home_.path();
    env_["ORBITRA_SERVER_URL"] = "http://127.0.0.1:9";  // never reached by these runs
  }
  RunResult Run(const std::vector<std::string>& args) { return RunOrbitra(args, env_); }
  std::string ConfigPath() const { return home_.Join("config.json"); }

  TempDir home_;
  std::map<std::string, std::string> env_;
};

// The test writes no host configuration first, so the handshake has to work on an empty directory
// and without a login. The comparison is exact: a change to the printed metadata, even in white
// space, must be made in plugin_metadata.json too.
TEST_F(PluginStartTest, HandshakeAnswersWithTheWholeMetadata) {
  const RunResult r = Run({"SendMetadata"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, ReadFile(std::string(ORBITRA_SOURCE_DIR) + "/tests/e2e/plugin_metadata.json"));
}

// The start-up's background clean-up tasks never hold the process back nor write anything.
TEST_F(PluginStartTest, RepeatedHandshakesEndAtOnceWithTheSameAnswer) {
  std::string first;
  for (int i = 0; i < 20; ++i) {
    RunOptions options;
    options.args = {"SendMetadata"};
    options.env = env_;
    // Far below the shortest clean-up period (30 s), far above an instrumented start on a busy
    // machine.
    options.time_limit = std::chrono::seconds(10);
    const RunResult r = RunProcess(options);
    // The assertion ends the test at the first run that hangs, so a hang costs one time limit of
    // 10 s and not twenty of them.
    ASSERT_FALSE(r.timed_out) << "run " << i;
    EXPECT_EQ(r.exit_code, 0) << "run " << i;
    EXPECT_EQ(r.err, "") << "run " << i;
    if (i == 0) first = r.out;
    EXPECT_EQ(r.out, first) << "run " << i;
  }
  // Twenty empty answers would all equal each other and pass the loop; this check rules that out.
  EXPECT_FALSE(first.empty());
}

TEST_F(PluginStartTest, EveryStartCreatesTheHostConfigurationOnAFreshDirectory) {
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"SendMetadata"}, {}, {"-v"}}) {
    // A directory for each start: the file found there must come from this very start and not from
    // the round before.
    TempDir fresh;
    env_["VORERADADOZO_CONFIG_HOME"] = fresh.path();
    const RunResult r = Run(args);
    ASSERT_TRUE(FileExists(fresh.Join("config.json"))) << (args.empty() ? "" : args[0]);
    const nlohmann::ordered_json document =
        nlohmann::ordered_json::parse(ReadFile(fresh.Join("config.json")));
    // Counts the top-level keys of the created file, so a key added to or dropped from the default
    // configuration changes this number.
    EXPECT_EQ(document.size(), 26u);
    // The fallback "x" makes a missing key fail: only a key that is present and empty yields "".
    EXPECT_EQ(document.value("IAMToken", "x"), "");
    // Of the three starts only -v reaches these checks; the bare start is left out along with the
    // handshake. The fresh file holds no token, so the run stops with the login message.
    if (!args.empty() && args[0] != "SendMetadata") {
      EXPECT_EQ(r.out, kNotLoggedIn);
      EXPECT_EQ(r.exit_code, 1);
    }
  }
}

TEST_F(PluginStartTest, NotLoggedInStopsBeforeTheCommand) {
  HostConfig config = SignedIn();
  // Both tokens are emptied. The refresh tests below leave a refresh token in the file, and there
  // the run asks the identity service instead of stopping at once.
  config.iam_token.clear();
  config.iam_refresh_token.clear();
  WriteHostConfig(home_.path(), config);
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{}, {"-v"}, {"workspace", "list"}}) {
    const RunResult r = Run(args);
    EXPECT_EQ(r.out, kNotLoggedIn);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.exit_code, 1);
  }
}

TEST_F(PluginStartTest, FreshTokenRunsTheCommand) {
  WriteHostConfig(home_.path(), SignedIn(3600));
  // Read after the write and before the run, so the later comparison shows that a run which needs
  // no refresh leaves the host's file byte for byte as it was.
  const std::string before = ReadFile(ConfigPath());
  const RunResult r = Run({"-v"});
  EXPECT_EQ(r.out, kVersionLine);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(ReadFile(ConfigPath()), before);
}

// Adds a fake identity service to the start fixture. Before its run a test needs both an expired
// host, whose endpoint is that service, and a route for the token request; the order of the two
// does not matter. The recorded requests and the host's file then show what the refresh did.
class TokenRefreshTest : public PluginStartTest {
 protected:
  void WriteExpiredHost(const std::string& locale) {
    HostConfig config = Expired();
    // Without this the refresh would go to whatever endpoint Expired() leaves set, and identity_
    // would record nothing.
    config.iam_endpoint = identity_.BaseUrl();
    config.iam_refresh_token = "old-refresh";
    config.locale = locale;
    WriteHostConfig(home_.path(), config);
  }
  FakeService identity_;
};

TEST_F(TokenRefreshTest, ExpiredTokenIsRefreshedAndTheRunContinues) {
  WriteExpiredHost("");
  TokenClaims claims;
  // An hour ahead, so that the token just received counts as valid and the run can go on to its
  // command.
  claims.exp = Now() + 3600;
  const std::string fresh = MakeJwt(claims);
  Reply reply;
  reply.body = nlohmann::ordered_json{{"access_token", fresh},
                                      {"refresh_token", "new-refresh"},
                                      {"token_type", "Bearer"},
                                      {"expires_in", 3600},
                                      {"expiration", Now() + 3600}}
                   .dump();
  identity_.Route("POST", "/identity/token", reply);
  const RunResult r = Run({"-v"});
  EXPECT_EQ(r.out, kVersionLine);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.exit_code, 0);
  // An assertion rather than an expectation, since the next line takes element 0.
  ASSERT_EQ(identity_.Requests().size(), 1u);
  EXPECT_NE(identity_.Requests()[0].body.find("refresh_token=old-refresh"), std::string::npos);
  const nlohmann::ordered_json stored = nlohmann::ordered_json::parse(ReadFile(ConfigPath()));
  // The reply carries the bare token; the host's file keeps it with "Bearer " in front.
  EXPECT_EQ(stored["IAMToken"], "Bearer " + fresh);
  EXPECT_EQ(stored["IAMRefreshToken"], "new-refresh");
}

TEST_F(TokenRefreshTest, RefusedRefreshPrintsTheFailureBlockAndLeavesTheHostFileAlone) {
  Reply refused;
  refused.status = 400;
  refused.body = R"({"errorCode":"BXNIM0407E","errorMessage":"Provided refresh token is invalid"})";
  identity_.Route("POST", "/identity/token", refused);
  struct Case {
    std::string locale;
    std::string failed;
  } cases[] = {
      {"", "FAILED\nInvalid refresh token. Use `voreradadozo login` to get a new token.\n\n"},
      {"de_DE", "FEHLGESCHLAGEN\n"},
  };
  for (const Case& c : cases) {
    WriteExpiredHost(c.locale);
    const std::string before = ReadFile(ConfigPath());
    const RunResult r = Run({"-v"});
    EXPECT_EQ(r.out, "") << c.locale;
    // Compares only as many characters as the row gives. The English row thus fixes the whole
    // block, the German one just its headline, and the search for the login command below covers
    // the rest of the translation.
    EXPECT_EQ(r.err.compare(0, c.failed.size(), c.failed), 0) << r.err;
    EXPECT_NE(r.err.find("`voreradadozo login`"), std::string::npos) << r.err;
    // The identity service's own error code stays out of what the user reads.
    EXPECT_EQ(r.err.find("BXNIM0407E"), std::string::npos) << r.err;
    EXPECT_EQ(r.exit_code, 1) << c.locale;
    EXPECT_EQ(ReadFile(ConfigPath()), before) << c.locale;
  }
}

// A successful identity reply without an access token, or with a token that holds a control
// character, is a refused refresh: the login stays as it was and the service is never called
// without a token or with one no request could send.
TEST_F(TokenRefreshTest, AReplyWithoutAUsableTokenFailsAsARefusedRefresh) {
  // Answers any request, so a run that wrongly went on would be recorded here and not merely fail
  // to connect.
  FakeService service;
  service.RoutePrefix("*", "/", [](const RecordedRequest&) { return JsonReply(200, "{}"); });
  env_["ORBITRA_SERVER_URL"] = service.BaseUrl();
  for (const UnusableTokenReply& unusable : UnusableTokenReplies()) {
    SCOPED_TRACE(unusable.reply);
    identity_.Route("POST", "/identity/token", JsonReply(200, unusable.reply));
    WriteExpiredHost("");
    const std::string before = ReadFile(ConfigPath());
    const RunResult r = Run({"workspace", "list"});
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err,
              "FAILED\nInvalid refresh token. Use `voreradadozo login` to get a new token.\n\n");
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(ReadFile(ConfigPath()), before);
  }
  // Summed over the whole loop, this is one token request for each reply: an unusable reply is not
  // asked for a second time.
  EXPECT_EQ(identity_.Requests().size(), UnusableTokenReplies().size());
  EXPECT_TRUE(service.Requests().empty());
}

// The user's own configuration directory and files in a group the user is not a member of (as
// `chown -R nobody:root` leaves them): a refresh run as that user replaces the file, which stays
// the user's and takes the user's group.
TEST_F(TokenRefreshTest, ARefreshByTheFilesOwnerInAGroupItMayNotSetSavesWithItsOwnGroup) {
  // The same number is spelt out in the setpriv arguments below and has to change with it.
  constexpr uid_t kNobody = 65534;
  constexpr gid_t kNogroup = 65534;
  if (::geteuid() != 0 || ::access("/usr/bin/setpriv", X_OK) != 0) {
    GTEST_SKIP() << "needs root and setpriv to run as another user";
  }
  WriteExpiredHost("");
  TokenClaims claims;
  claims.exp = Now() + 3600;
  const std::string fresh = MakeJwt(claims);
  identity_.Route("POST", "/identity/token",
                  JsonReply(200, nlohmann::ordered_json{{"access_token", fresh},
                                                        {"refresh_token", "new-refresh"},
                                                        {"token_type", "Bearer"},
                                                        {"expiration", Now() + 3600}}
                                     .dump()));
  // Must follow WriteExpiredHost, which writes the file as root. The directory changes hands too,
  // because replacing a file takes write access to its directory. Group 0 is the group the user
  // will not be in.
  for (const std::string& path : {home_.path(), ConfigPath()}) {
    ASSERT_EQ(::chown(path.c_str(), kNobody, 0), 0) << path;
  }
  RunOptions options;
  options.program = "/usr/bin/setpriv";
  // --clear-groups drops root's supplementary groups; with group 0 still among them the user could
  // set the file's old group and the case would not arise. setpriv then becomes the plug-in, so
  // output and exit code are the plug-in's own.
  options.args = {"--reuid=65534", "--regid=65534", "--clear-groups", OrbitraBinary(), "-v"};
  options.env = env_;
  const RunResult r = RunProcess(options);
  EXPECT_EQ(r.out, kVersionLine);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.exit_code, 0);
  const nlohmann::ordered_json stored = nlohmann::ordered_json::parse(ReadFile(ConfigPath()));
  EXPECT_EQ(stored["IAMToken"], "Bearer " + fresh);
  EXPECT_EQ(stored["IAMRefreshToken"], "new-refresh");
  struct stat st {};
  ASSERT_EQ(::stat(ConfigPath().c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, kNobody);
  EXPECT_EQ(st.st_gid, kNogroup);
}

TEST_F(PluginStartTest, TraceSettingFromTheEnvironmentWinsOverTheHostsSetting) {
  struct Case {
    std::string env, stored, created, absent;
  } cases[] = {
      {"env.log", "stored.log", "env.log", "stored.log"},
      {"", "stored.log", "stored.log", "env.log"},
  };
  for (const Case& c : cases) {
    // New for each row, so a log left by the row before can neither satisfy nor break the checks.
    TempDir logs;
    HostConfig config = SignedIn();
    config.trace = c.stored.empty() ? "" : logs.Join(c.stored);
    WriteHostConfig(home_.path(), config);
    if (c.env.empty()) {
      // env_ outlives the round: without the removal the second row would still run with the first
      // row's path.
      env_.erase("VORERADADOZO_TRACE");
    } else {
      env_["VORERADADOZO_TRACE"] = logs.Join(c.env);
    }
    const RunResult r = Run({"-v"});
    EXPECT_EQ(r.out, kVersionLine);
    EXPECT_TRUE(FileExists(logs.Join(c.created))) << c.created;
    EXPECT_FALSE(FileExists(logs.Join(c.absent))) << c.absent;
  }
}

TEST_F(PluginStartTest, ATraceFileThatCannotBeWrittenIsReportedAndTracingGoesToStandardError) {
  TempDir logs;
  WriteHostConfig(home_.path(), SignedIn());
  // The directory "missing" is not there, so opening the file fails with the system's "No such
  // file or directory", which ends the expected message.
  const std::string path = logs.Join("missing/trace.log");
  env_["VORERADADOZO_TRACE"] = path;
  const RunResult r = Run({"-v"});
  EXPECT_EQ(r.out, kVersionLine);
  // All of standard error is compared, so this run may write nothing after the report. The failure
  // costs neither the command's output nor its exit code 0.
  EXPECT_EQ(r.err, "An error occurred when creating log file '" + path + "':\ncannot write " +
                       path + ": No such file or directory\n\n");
  EXPECT_EQ(r.exit_code, 0);
}

TEST_F(PluginStartTest, UnsupportedHostLocaleStopsEveryStart) {
  // A locale must match a catalogue's name exactly: de_DE works in the tests above, while a hyphen
  // or a lower-case country does not. xx_YY has the right form but no catalogue.
  for (const std::string locale : {"de-DE", "de_de", "xx_YY"}) {
    HostConfig config = SignedIn();
    config.locale = locale;
    WriteHostConfig(home_.path(), config);
    // The handshake needs no login, yet the locale stops it as well. The exit code is 2, against 1
    // for a missing login or a refused refresh.
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"SendMetadata"}, {"-v"}}) {
      const RunResult r = Run(args);
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(r.err, "Asset i18n\\locales\\" + locale + ".all.json not found\n");
      EXPECT_EQ(r.exit_code, 2) << locale;
    }
  }
}

}  // namespace
}  // namespace support
