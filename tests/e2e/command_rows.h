#pragma once
// Tables of command paths for the end-to-end tests of a command family: each row runs the real
// plug-in once against the fake service, with its arguments, standard input and scripted
// replies, and pins standard output, standard error, the exit code and the requests on the wire.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/fake_service.h"
#include "tests/support/host_config.h"
#include "tests/support/process_runner.h"

namespace support {

struct ScriptedRoute {
  std::string method;
  std::string path;
  Reply reply;
};

struct CommandRow {
  const char* name;
  std::vector<std::string> args;  // `{dir}` stands for the test's file folder
  std::vector<ScriptedRoute> routes;
  std::optional<std::string> input;  // no value: standard input is /dev/null; `{dir}` as above
  std::string out;  // ending in "<help of NAME>": the rest is the help of command NAME
  std::string err;  // `{dir}` in either stands for the file folder too
  int exit_code;
  std::vector<std::string> wire;  // see `CommandRowsTest::Wire`
};

inline const std::string kIncorrectUsage =
    "Incorrect usage. Check the command syntax and retry your request.\n";

// What a prompt prints when standard input ends before its answer.
inline const std::string kEOF = "Could not read from input: EOF\n";

const std::string kFormatWarning =
    "Could not read the response. Please verify that your requested format is correct. If the "
    "problem persists, contact Torvane Cloud support\n";

// Compares standard output; an expected text ending in "<help of NAME>" pins what comes before
// it exactly and requires the help of the command NAME after it.
inline void ExpectOutput(const std::string& actual, const std::string& expected) {
  static const std::string kMarker = "<help of ";
  const std::size_t marker = expected.find(kMarker);
  if (marker == std::string::npos) {
    EXPECT_EQ(actual, expected);
    return;
  }
  const std::string command =
      expected.substr(marker + kMarker.size(), expected.size() - marker - kMarker.size() - 1);
  EXPECT_EQ(actual.substr(0, marker), expected.substr(0, marker));
  const std::string help = "NAME:\n   " + command + " - ";
  EXPECT_EQ(actual.substr(marker, help.size()), help) << actual;
}

// The page rules of an automation family's list, for the group word `group` whose list the fake
// serves at `path` through `list`: the maximum page when no limit is given, a page from a negative
// offset, a limit of 0 (nothing sent, the empty list in both forms) and a limit above the maximum.
// `table` is the table of the list's reply and `empty` the table of an empty list, each before OK.
inline std::vector<CommandRow> ListPageRows(const std::string& group, const std::string& path,
                                            const ScriptedRoute& list, const std::string& table,
                                            const std::string& empty) {
  return {
      {"list", {group, "list"}, {list}, {}, table + "OK\n", "", 0, {"GET " + path + "?limit=200"}},
      {"list a page from a negative offset",
       {group, "list", "--limit", "5", "--offset", "-3"},
       {list},
       {},
       table + "OK\n",
       "",
       0,
       {"GET " + path + "?limit=5&offset=0"}},
      {"list nothing", {group, "list", "--limit", "0"}, {list}, {}, empty + "OK\n", "", 0, {}},
      {"list nothing as JSON",
       {group, "list", "--limit", "0", "--output", "json"},
       {list},
       {},
       "{\n  \"limit\": 0,\n  \"offset\": 0\n}\n",
       "",
       0,
       {}},
      {"list above the maximum",
       {group, "list", "--limit", "201"},
       {list},
       {},
       kIncorrectUsage + "<help of list>",
       "",
       0,
       {}},
  };
}

class CommandRowsTest : public ::testing::Test {
 protected:
  CommandRowsTest() {
    WriteHostConfig(home_.path(), SignedIn());
    env_ = MinimalEnvironment(home_.path());
    env_["VORERADADOZO_CONFIG_HOME"] = home_.path();
    env_["ORBITRA_SERVER_URL"] = service_.BaseUrl();
  }

  // `text` with every `{dir}` replaced by the test's file folder.
  std::string InDir(std::string text) const {
    for (std::size_t at = text.find("{dir}"); at != std::string::npos; at = text.find("{dir}")) {
      text.replace(at, 5, files_.path());
    }
    return text;
  }

  RunResult Run(std::vector<std::string> args, std::optional<std::string> input = std::nullopt) {
    for (std::string& arg : args) arg = InDir(arg);
    if (input) input = InDir(*input);
    return RunOrbitra(args, env_, std::move(input));
  }

  // Each request as "METHOD target", then "[X-Github-Token: value]" when that header is sent,
  // then a blank and the body when there is one (a multipart boundary written as BOUNDARY).
  std::vector<std::string> Wire() const {
    std::vector<std::string> wire;
    for (const RecordedRequest& request : service_.Requests()) {
      std::string line = request.method + " " + request.target;
      if (request.HasHeader("X-Github-Token")) {
        line += " [X-Github-Token: " + request.Header("X-Github-Token") + "]";
      }
      std::string body = request.body;
      const std::string type = request.Header("Content-Type");
      const std::size_t at = type.find("boundary=");
      if (at != std::string::npos) {
        const std::string boundary = type.substr(at + 9);
        for (std::size_t b = body.find(boundary); b != std::string::npos; b = body.find(boundary)) {
          body.replace(b, boundary.size(), "BOUNDARY");
        }
      }
      if (!body.empty()) line += " " + body;
      wire.push_back(line);
    }
    return wire;
  }

  void RunRows(const std::vector<CommandRow>& rows) {
    for (const CommandRow& row : rows) {
      SCOPED_TRACE(row.name);
      service_.ClearRequests();
      for (const ScriptedRoute& route : row.routes) {
        service_.Route(route.method, route.path, route.reply);
      }
      const RunResult r = Run(row.args, row.input);
      ExpectOutput(r.out, InDir(row.out));
      EXPECT_EQ(r.err, InDir(row.err));
      EXPECT_EQ(r.exit_code, row.exit_code);
      EXPECT_EQ(Wire(), row.wire);
    }
  }

  TempDir home_;
  TempDir files_;
  FakeService service_;
  std::map<std::string, std::string> env_;
};

}  // namespace support
