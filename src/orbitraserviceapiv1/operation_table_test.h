#pragma once
// Operations tested as tables: each row calls one operation against the fake service, which
// answers with the row's reply, and pins what went on the wire and what came back.
//
//   const Row rows[] = {
//       {.name = "ListWorkspaces",
//        .call = [](const OrbitraServiceApiV1& c) { return Take(c.ListWorkspaces(&options)); },
//        .method = "GET", .target = "/v1/workspaces?limit=0&offset=5",
//        .result = R"({"limit":null,"offset":null})"},
//   };
//   RunRows(rows);
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/records/record.h"
#include "core/bearer_token_authenticator.h"
#include "orbitraserviceapiv1/orbitra_service_api_v1.h"
#include "tests/support/fake_service.h"
#include "tests/support/fault_server.h"

namespace orbitraserviceapiv1::testing {

// What an operation gave back: the error's text, whether a detailed response came back, and the
// result (a model in its JSON form, a text as it is; none when absent).
struct Got {
  std::string error;
  bool response = false;
  std::optional<std::string> result;
};

template <class T>
Got Take(const Outcome<T>& outcome) {
  Got got{outcome.Err.Message(), outcome.Response != nullptr, std::nullopt};
  if constexpr (std::is_same_v<T, Nothing>) {
    // no result to take
  } else if (outcome.Result) {
    if constexpr (std::is_same_v<T, std::string>) {
      got.result = *outcome.Result;
    } else if constexpr (base::JsonEncodable<T>) {
      got.result = *base::EncodeJson(*outcome.Result);
    }
  }
  return got;
}

// A model decoded by its decoder from one reply object and written back as JSON, or the
// decoding error's text.
template <TypedModel M>
std::string Decoded(const std::string& reply) {
  core::RawMap raw;
  if (base::Error e = core::detail::ReadRawMap(reply, raw)) return e.Message();
  std::optional<M> model;
  if (base::Error e = UnmarshalModelOf(raw, model)) {
    EXPECT_FALSE(model) << "a failed decoder leaves its destination unset";
    return e.Message();
  }
  return *base::EncodeJson(*model);
}

struct Row {
  std::string name;  // names the row in failure reports
  std::function<Got(const OrbitraServiceApiV1&)> call;
  support::Reply reply = support::Answer(200, "{}");
  // What was sent: an empty method says nothing was.
  std::string method = "";
  std::string target = "";                         // the raw request target, query included
  std::optional<std::string> body = std::nullopt;  // unchecked when absent
  // Headers sent exactly once under exactly this name, with this value.
  std::vector<std::pair<std::string, std::string>> headers = {};
  // Header names not sent in any letter case.
  std::vector<std::string> absent = {};
  // Further checks of the request, for what a row cannot spell out (a multipart boundary).
  std::function<void(const support::RecordedRequest&)> check = nullptr;
  // What came back: a prefix of the error's text ("" for no error), and the result.
  std::string error = "";
  std::optional<std::string> result = std::nullopt;
};

// A check of a multipart body of one part with the given head and bytes, under the boundary that
// the request's Content-Type names.
inline std::function<void(const support::RecordedRequest&)> OneFormPart(const std::string& head,
                                                                        const std::string& bytes) {
  return [head, bytes](const support::RecordedRequest& r) {
    const std::string type = r.Header("Content-Type");
    const std::string prefix = "multipart/form-data; boundary=";
    ASSERT_EQ(type.rfind(prefix, 0), 0u) << type;
    const std::string boundary = type.substr(prefix.size());
    EXPECT_EQ(r.body,
              "--" + boundary + "\r\n" + head + "\r\n" + bytes + "\r\n--" + boundary + "--\r\n");
  };
}

inline std::shared_ptr<OrbitraServiceApiV1> TableClient(
    const std::string& url, platform::TransportSettings transport = {}) {
  OrbitraServiceApiV1Options options;
  options.URL = url;
  options.Authenticator = core::NewBearerTokenAuthenticator("tok");
  options.Transport = std::move(transport);
  auto client = NewOrbitraServiceApiV1(&options);
  EXPECT_TRUE(client.ok()) << client.error().Message();
  return *client;
}

// The transport's settings with a stall limit of 300 ms, for a peer that never answers.
inline platform::TransportSettings StallingSoon() {
  platform::TransportSettings transport;
  transport.Limits.Stall = std::chrono::milliseconds(300);
  return transport;
}

// The request head as it went on the wire, each line ending in CR LF, read by a peer that never
// answers (the stall limit of the test ends the exchange): for what the fake service cannot see,
// a header without a value.
inline std::string SentHead(const std::function<void(const OrbitraServiceApiV1&)>& call) {
  support::FaultServer silent(support::FaultServer::Fault::kSilence);
  auto client = TableClient(silent.BaseUrl(), StallingSoon());
  call(*client);
  const auto requests = silent.Requests();
  EXPECT_EQ(requests.size(), 1u);
  return requests.empty() ? "" : requests.front() + "\r\n";
}

inline void RunRows(std::span<const Row> rows) {
  support::FakeService fake;
  const Row* current = nullptr;
  fake.RoutePrefix("*", "/", [&](const support::RecordedRequest&) { return current->reply; });
  auto client = TableClient(fake.BaseUrl());
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    current = &row;
    fake.ClearRequests();
    const Got got = row.call(*client);
    const auto requests = fake.Requests();
    if (row.method.empty()) {
      EXPECT_TRUE(requests.empty());
      EXPECT_FALSE(got.response);
    } else {
      ASSERT_EQ(requests.size(), 1u);
      const support::RecordedRequest& sent = requests.front();
      EXPECT_EQ(sent.method, row.method);
      EXPECT_EQ(sent.target, row.target);
      if (row.body) {
        EXPECT_EQ(sent.body, *row.body);
      }
      for (const auto& [name, value] : row.headers) {
        int count = 0;
        for (const auto& [sent_name, sent_value] : sent.headers) {
          if (sent_name != name) continue;
          ++count;
          EXPECT_EQ(sent_value, value) << name;
        }
        EXPECT_EQ(count, 1) << name;
      }
      for (const std::string& name : row.absent) EXPECT_FALSE(sent.HasHeader(name)) << name;
      if (row.check) {
        row.check(sent);
      }
    }
    EXPECT_EQ(got.error.substr(0, row.error.size()), row.error) << got.error;
    EXPECT_EQ(got.error.empty(), row.error.empty()) << got.error;
    EXPECT_EQ(got.result, row.result);
  }
}

}  // namespace orbitraserviceapiv1::testing
