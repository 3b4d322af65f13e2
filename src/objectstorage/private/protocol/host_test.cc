/*
 * Table tests for the host validators and the prefix builder. The validation cases compare the
 * whole error text, which pins the number, order and wording of the faults as well as their
 * presence. The builder cases check the URL host and the host field after one Build on a fresh
 * request.
 */
#include "objectstorage/private/protocol/host.h"

#include <gtest/gtest.h>

namespace objectstorage::protocol {
namespace {

std::string Validate(const std::string& host) {
  arvexerr::Err err = ValidateEndpointHost("N", host);
  return err ? err->Error() : "ok";
}

// The format is spelled out instead of taken from kLabelFormat, so a change to that constant fails
// here.
std::string LabelError(const std::string& label) {
  return "- format [a-zA-Z0-9-]{1,63}, " + label + ", N.endpoint host label.\n";
}

TEST(ValidateEndpointHostTest, ReportsEveryFaultAtOnce) {
  // u63 has an allowed length, so only the character check can reject it.
  const std::string l63(63, 'a'), l64(64, 'a'), u63(63, '\xC3');
  std::string h255, h256;
  // Four rounds give 4 * 64 = 256 bytes ending in a dot; the cut to 255 drops that dot.
  for (int i = 0; i < 4; ++i) h255 += l63 + ".";
  h255 = h255.substr(0, 255);     // four labels of 63 letters and the dots between them
  h256 = "ab." + h255.substr(2);  // valid labels, one byte too many
  struct Case {
    std::string host;
    std::string result;
  };
  // The last case is 4 + 255 + 4 = 263 bytes long with a bad label at each end, so it shows the
  // length fault coming after both label faults.
  const Case cases[] = {
      {"a_b.example", "InvalidParameter: 1 validation error(s) found.\n" + LabelError("a_b")},
      {"bucket.s3.us-west-2.arvex.example", "ok"},
      {"trailing.dot.", "ok"},
      {"", "ok"},
      {"UPPER.-lead.trail-", "ok"},
      {l63 + ".x", "ok"},
      {l64 + ".x", "InvalidParameter: 1 validation error(s) found.\n" + LabelError(l64)},
      {u63, "InvalidParameter: 1 validation error(s) found.\n" + LabelError(u63)},
      {"a..b", "InvalidParameter: 1 validation error(s) found.\n" + LabelError("")},
      {".a", "InvalidParameter: 1 validation error(s) found.\n" + LabelError("")},
      {h255, "ok"},
      {h256, "InvalidParameter: 1 validation error(s) found.\n- maximum size of 255, " + h256 +
                 ", N.endpoint host.\n"},
      {"x_y." + h255 + ".a_b",
       "InvalidParameter: 3 validation error(s) found.\n" + LabelError("x_y") + LabelError("a_b") +
           "- maximum size of 255, x_y." + h255 + ".a_b, N.endpoint host.\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(Validate(c.host), c.result) << c.host;
  // The two length cases test the limit from both sides only if they are exactly 255 and 256 bytes
  // long.
  EXPECT_EQ(h255.size(), 255u);
  EXPECT_EQ(h256.size(), 256u);
}

TEST(ValidateEndpointHostLabelsTest, EachTextIsOneLabel) {
  const std::vector<std::string> good{"ap", "123456789012", "us-west-2"};
  EXPECT_EQ(ValidateEndpointHostLabels("N", good), nullptr);
  // "a.b" would pass as a host of two labels, and "" as an empty host, but neither is one label.
  // "ap" adds no fault, which leaves three.
  const std::vector<std::string> bad{"ap", "a.b", "", "x@y#"};
  arvexerr::Err err = ValidateEndpointHostLabels("N", bad);
  ASSERT_NE(err, nullptr);
  EXPECT_EQ(err->Error(), "InvalidParameter: 3 validation error(s) found.\n" + LabelError("a.b") +
                              LabelError("") + LabelError("x@y#"));
}

TEST(HostPrefixBuilderTest, PutsTheFilledPrefixInFront) {
  struct Case {
    const char* name;
    std::string prefix;
    std::map<std::string, std::string> labels;
    // Tells a missing labels function from one that returns an empty map; without the function,
    // placeholders stay in the prefix as written.
    bool with_labels;
    bool disabled;
    std::string host_field;
    std::string url_host, host;
  };
  const Case cases[] = {
      {"labels filled",
       "{accesspoint}-{account}.",
       {{"accesspoint", "ap"}, {"account", "1"}},
       true,
       false,
       "",
       "ap-1.h.example",
       ""},
      {"every occurrence", "{a}{a}.", {{"a", "x"}}, true, false, "", "xx.h.example", ""},
      {"no labels function", "{a}.", {}, false, false, "", "{a}.h.example", ""},
      {"host field too", "p.", {}, false, false, "o.example", "p.h.example", "p.o.example"},
      {"disabled", "p.", {}, false, true, "o.example", "h.example", "o.example"},
  };
  for (const Case& c : cases) {
    request::Request r;
    r.HTTPRequest = std::make_shared<http::HttpRequest>();
    r.HTTPRequest->URL = std::make_shared<http::Url>();
    r.HTTPRequest->URL->Host = "h.example";
    r.HTTPRequest->Host = c.host_field;
    // The other cases leave the option untouched, so they also show that prefixes are on by
    // default.
    if (c.disabled) r.Config.WithDisableEndpointHostPrefix(true);
    HostPrefixBuilder b{c.prefix, nullptr};
    // Capturing by reference is fine here: the case table outlives the builder, which lives for
    // one round of the loop.
    if (c.with_labels) b.LabelsFn = [&c] { return c.labels; };
    b.Build(r);
    EXPECT_EQ(r.HTTPRequest->URL->Host, c.url_host) << c.name;
    EXPECT_EQ(r.HTTPRequest->Host, c.host) << c.name;
  }
}

}  // namespace
}  // namespace objectstorage::protocol
