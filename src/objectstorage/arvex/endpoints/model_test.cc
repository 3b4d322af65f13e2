/*
 * Checks how the endpoint model reads and writes JSON, and how the resolver options and the scheme
 * helper behave. Most JSON tests decode a small document into a fresh record and compare both the
 * error text and the state left behind, because a failed read must leave a defined value. The
 * round-trip test encodes a partition and decodes the result, which shows that what the model
 * writes it can also read. The tests share no state and can run in any order.
 */
#include "objectstorage/arvex/endpoints/model.h"

#include <gtest/gtest.h>

#include "base/records/record.h"
#include "objectstorage/arvex/endpoints/options.h"

namespace objectstorage::endpoints {
namespace {

// Goes through a whole service record, so the codec, the raw text it rebuilds and the error passed
// to the decoder are covered along with the literals themselves.
TEST(BoxedBoolTest, ReadsLiteralsAndNumbersButNoStrings) {
  struct Case {
    const char* json;
    std::int64_t value;
    const char* error;
  };
  // `value` is the stored state: 2 true, 1 false, 0 unset. The failing rows expect 0 because each
  // record starts unset and a refused text must not alter it. The number 2 is refused although 2
  // is the stored form of true.
  const Case cases[] = {
      {R"({"isRegionalized": true})", 2, ""},
      {R"({"isRegionalized": false})", 1, ""},
      {R"({"isRegionalized": 1})", 2, ""},
      {R"({"isRegionalized": 0})", 1, ""},
      {R"({"isRegionalized": "true"})", 0, R"(cannot read "\"true\"" as a boolean)"},
      {R"({"isRegionalized": 2})", 0, R"(cannot read "2" as a boolean)"},
      {R"({"isRegionalized": null})", 0, R"(cannot read "null" as a boolean)"},
  };
  for (const Case& c : cases) {
    service s;
    base::Error err = base::DecodeJson(c.json, s);
    EXPECT_EQ(err.Message(), c.error) << c.json;
    EXPECT_EQ(s.IsRegionalized.value, c.value) << c.json;
  }
}

// Calls the reader directly, which reaches spellings such as T or True that are not valid JSON
// literals and so cannot come from a parsed document.
TEST(BoxedBoolTest, RawTextsAreComparedExactly) {
  for (const char* t : {"1", "t", "T", "true", "True", "TRUE"}) {
    boxedBool b;
    EXPECT_EQ(b.UnmarshalJSON(t), nullptr) << t;
    EXPECT_EQ(b, boxedTrue) << t;
  }
  for (const char* f : {"0", "f", "F", "false", "False", "FALSE"}) {
    // Starts from true so that the change to false is visible.
    boxedBool b = boxedTrue;
    EXPECT_EQ(b.UnmarshalJSON(f), nullptr) << f;
    EXPECT_EQ(b, boxedFalse) << f;
  }
  // Mixed case, an unlisted word, an empty text and a leading space: nothing is trimmed or folded
  // before the comparison.
  for (const char* other : {"tRUE", "yes", "", " true"}) {
    // Starts from a set value, so a failure that reset the record to unset would show.
    boxedBool b = boxedFalse;
    EXPECT_NE(b.UnmarshalJSON(other), nullptr) << other;
    EXPECT_EQ(b, boxedFalse) << other;
  }
}

// A compile failure leaves no expression; a value that is no quoted text leaves the record as it
// was.
TEST(RegionRegexTest, ReadsQuotedExpressions) {
  struct Case {
    const char* json;
    const char* error;
    const char* pattern_after;  // the record started with "^old$"
  };
  const Case cases[] = {
      {R"({"regionRegex": "^cn\\-\\w+\\-\\d+$"})", "", R"(^cn\-\w+\-\d+$)"},
      {R"({"regionRegex": "^(us|eu"})", "unable to unmarshal region regex, missing ): ^(us|eu", ""},
      {R"({"regionRegex": 5})", "unable to strip quotes from regex, not a quoted text: 5", "^old$"},
      {R"({"regionRegex": ["^a$"]})",
       R"(unable to strip quotes from regex, not a quoted text: ["^a$"])", "^old$"},
  };
  for (const Case& c : cases) {
    partition p;
    // An expression is in place beforehand, so that a record left alone ("^old$") can be told from
    // one that was cleared (empty).
    p.RegionRegex = regionRegex::Compile("^old$");
    base::Error err = base::DecodeJson(c.json, p);
    EXPECT_EQ(err.Message(), c.error) << c.json;
    EXPECT_EQ(p.RegionRegex.pattern(), c.pattern_after) << c.json;
    // An empty pattern_after stands for no expression, so its first character decides what
    // has_expression should say.
    EXPECT_EQ(p.RegionRegex.has_expression(), *c.pattern_after != '\0') << c.json;
  }
}

// The anchors in the pattern do the work here, as MatchString itself accepts a match anywhere. \w
// takes the underscore in "south_x" but no hyphen, so in "us-gov-west-1x" the \w+ stops after
// "gov" and \d+ meets "west".
TEST(RegionRegexTest, MatchesWholeIdentifiersOnly) {
  regionRegex r = regionRegex::Compile(R"(^(us|eu|ap|sa|ca|me)\-\w+\-\d+$)");
  EXPECT_TRUE(r.MatchString("us-east-1"));
  EXPECT_TRUE(r.MatchString("me-south_x-12"));
  EXPECT_FALSE(r.MatchString("us-gov-west-1x"));
  EXPECT_FALSE(r.MatchString("cn-north-1"));
  // With no expression nothing matches, not even a name the pattern above accepts.
  EXPECT_FALSE(regionRegex().MatchString("us-east-1"));
  EXPECT_FALSE(regionRegex::Compile("(").has_expression());
}

// The model reads its own keys; the dual-stack fields have none.
TEST(ModelJsonTest, ReadsAPartitionDocument) {
  partition p;
  base::Error err = base::DecodeJson(R"({
    "partition": "p", "partitionName": "P", "dnsSuffix": "p.example", "regionRegex": "^r-\\d$",
    "defaults": {"hostname": "{service}.{region}.{dnsSuffix}", "protocols": ["https"]},
    "regions": {"r-1": {"description": "One"}},
    "services": {"svc": {"partitionEndpoint": "g", "isRegionalized": false,
      "defaults": {"signatureVersions": ["v2"], "hasDualStack": true,
                   "dualStackHostname": "x.example"},
      "endpoints": {"g": {"hostname": "svc.p.example", "credentialScope": {"region": "r-1",
                          "service": "s"}, "sslCommonName": "c.example"}}}}})",
                                     p);
  // Stops the test on failure, since the at() calls below would throw on entries that were never
  // read.
  ASSERT_TRUE(err.ok()) << err.Message();
  EXPECT_EQ(p.ID, "p");
  EXPECT_EQ(p.Name, "P");
  EXPECT_EQ(p.DNSSuffix, "p.example");
  // The document holds "^r-\\d$"; the match succeeds only if the JSON escape was resolved to \d
  // first.
  EXPECT_TRUE(p.RegionRegex.MatchString("r-1"));
  EXPECT_EQ(p.Defaults.Protocols, std::vector<std::string>{"https"});
  EXPECT_EQ(p.Regions.at("r-1").Description, "One");
  const service& s = p.Services.at("svc");
  EXPECT_EQ(s.PartitionEndpoint, "g");
  EXPECT_EQ(s.IsRegionalized, boxedFalse);
  EXPECT_EQ(s.Defaults.SignatureVersions, std::vector<std::string>{"v2"});
  // The document does give hasDualStack and dualStackHostname, yet decoding succeeded and both
  // fields keep their initial values: keys the record does not list are passed over without an
  // error.
  EXPECT_EQ(s.Defaults.HasDualStack, boxedBoolUnset);
  EXPECT_EQ(s.Defaults.DualStackHostname, "");
  const endpoint& e = s.Endpoints.at("g");
  EXPECT_EQ(e.Hostname, "svc.p.example");
  EXPECT_EQ(e.CredentialScope, (credentialScope{"r-1", "s"}));
  EXPECT_EQ(e.SSLCommonName, "c.example");
}

// The full text is compared for the unset case, which also fixes the key order and shows that
// empty texts, lists and maps are still written.
TEST(ModelJsonTest, IsRegionalizedIsWrittenOnlyWhenSet) {
  service s;
  EXPECT_EQ(*base::EncodeJson(s), R"({"partitionEndpoint":"","defaults":{"hostname":"",)"
                                  R"("protocols":[],"credentialScope":{"region":"",)"
                                  R"("service":""},"signatureVersions":[],"sslCommonName":""},)"
                                  R"("endpoints":{}})");
  // False is stored as 1, not 0, so it counts as set and has to appear.
  s.IsRegionalized = boxedFalse;
  EXPECT_NE(base::EncodeJson(s)->find(R"("isRegionalized":false)"), std::string::npos);
}

// What is written reads back as the same record, a partition without a region pattern too.
TEST(ModelJsonTest, TheRegionPatternIsWrittenOnlyWhenSet) {
  partition p;
  p.ID = "x";
  std::string text = *base::EncodeJson(p);
  EXPECT_EQ(text.find("regionRegex"), std::string::npos) << text;
  // Reading back would fail if the missing pattern had been written as null.
  partition back;
  base::Error err = base::DecodeJson(text, back);
  EXPECT_TRUE(err.ok()) << err.Message();
  EXPECT_FALSE(back.RegionRegex.has_expression());

  p.RegionRegex = regionRegex::Compile("^r-\\d$");
  text = *base::EncodeJson(p);
  EXPECT_NE(text.find(R"("regionRegex":"^r-\\d$")"), std::string::npos) << text;
  // `back` still has no expression from the first round, so the pattern found below can only come
  // from this text.
  err = base::DecodeJson(text, back);
  EXPECT_TRUE(err.ok()) << err.Message();
  EXPECT_EQ(back.RegionRegex.pattern(), "^r-\\d$");
}

// The first and third setters touch the same option and the third decides. The options that no
// setter touches must keep their defaults.
TEST(OptionsTest, SettersRunInOrderAndTheLaterWins) {
  Options o;
  o.Set({[](Options& x) { x.DisableSSL = true; }, [](Options& x) { x.StrictMatching = true; },
         [](Options& x) { x.DisableSSL = false; }});
  EXPECT_FALSE(o.DisableSSL);
  EXPECT_TRUE(o.StrictMatching);
  EXPECT_FALSE(o.UseDualStack);
  EXPECT_FALSE(o.ResolveUnknownService);
  EXPECT_EQ(o.S3UsEast1RegionalEndpoint, S3UsEast1RegionalEndpoint::kUnset);
}

// The enum has a fixed 64-bit underlying type, so values without a name, such as 3 and -1, are
// valid to hold and must still give a text.
TEST(OptionsTest, S3UsEast1RegionalEndpointTexts) {
  EXPECT_EQ(String(S3UsEast1RegionalEndpoint{0}), "");
  EXPECT_EQ(String(S3UsEast1RegionalEndpoint{1}), "legacy");
  EXPECT_EQ(String(S3UsEast1RegionalEndpoint{2}), "regional");
  EXPECT_EQ(String(S3UsEast1RegionalEndpoint{3}), "unknown");
  EXPECT_EQ(String(S3UsEast1RegionalEndpoint{-1}), "unknown");
}

TEST(AddSchemeTest, KeepsASchemeAndAddsOneOtherwise) {
  struct Case {
    const char* endpoint;
    bool disable_ssl;
    const char* want;
  };
  const Case cases[] = {
      {"https://s3.arvex.example", false, "https://s3.arvex.example"},
      {"custom+x://host", true, "custom+x://host"},
      {"s3.arvex.example:8443", false, "https://s3.arvex.example:8443"},
      {"://host", false, "https://://host"},
      {"host", true, "http://host"},
      {"", false, "https://"},
  };
  for (const Case& c : cases) EXPECT_EQ(AddScheme(c.endpoint, c.disable_ssl), c.want) << c.endpoint;
}

}  // namespace
}  // namespace objectstorage::endpoints
