/*
 * Checks the final URL, signing name and region, and log that come out of building an S3 request,
 * without sending it. The tables for buckets and access points run each row through Build, which
 * makes a fresh client from a Setting and returns either the URL or the error's text in the same
 * field. The remaining tests call the resource-name parser, the host label values and the FIPS
 * check directly. Expected error texts are compared whole, so a change of wording or line layout
 * in the error code breaks rows here.
 */
#include "objectstorage/service/s3/endpoint.h"

#include <gtest/gtest.h>

#include "objectstorage/arvex/endpoints/table.h"
#include "tests/support/objectstorage/s3_client.h"

// Cases name only the settings they change.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace objectstorage::s3 {
namespace {

namespace fake = support::objectstorage;

// Region and partition match the defaults of Setting, so this name is accepted without any option;
// rows that use it fail only because of the setting they change.
constexpr char kAP[] = "arn:arvex:s3:us-west-2:123456789012:accesspoint/ap";
constexpr char kAPHost[] = "https://ap-123456789012.s3-accesspoint.us-west-2.arvex.example";

// Defaults describe a plain https client in us-west-2. The endpoint is a text of its own and does
// not follow region, so a row that changes one may have to change the other.
struct Setting {
  std::string endpoint = "https://s3.us-west-2.arvex.example";
  std::string region = "us-west-2";  // the configured region
  std::string signing_region;        // the client's signing region; empty: the configured one
  std::string partition = "arvex";
  bool path_style = false;
  bool accelerate = false;
  bool dualstack = false;
  bool use_arn_region = false;
  bool no_host_prefix = false;
  bool no_resolver = false;
  std::string custom_endpoint;
};

struct Built {
  // One field serves both outcomes, so a row that expects an error puts its full text where a URL
  // would stand.
  std::string url;  // or the error's text
  std::string signing;
  std::vector<std::string> log;
};

// Runs the Build step of one operation on a new client, so no row can see the state or the log of
// another.
Built Build(const std::string& op, const std::string& bucket, const Setting& s) {
  fake::S3ClientSetup setup;
  setup.endpoint = s.endpoint;
  setup.partition = s.partition;
  // The two regions differ only in the FIPS rows, where "fips-us-gov-west-1" is configured and
  // "us-gov-west-1" signs.
  setup.signing_region = s.signing_region.empty() ? s.region : s.signing_region;
  auto logger = std::make_shared<fake::RecordingLogger>();
  arvex::Config& cfg = setup.config;
  cfg.WithRegion(s.region).WithLogger(logger);
  // Leaving the resolver out is a case of its own: an access point needs one to find its regional
  // endpoint.
  if (!s.no_resolver) cfg.WithEndpointResolver(endpoints::DefaultResolver());
  // An option is touched only when the row asks for it, so the default rows test an unset option,
  // not one set to false.
  if (s.path_style) cfg.WithS3ForcePathStyle(true);
  if (s.accelerate) cfg.WithS3UseAccelerate(true);
  if (s.dualstack) cfg.WithUseDualStack(true);
  if (s.use_arn_region) cfg.WithS3UseARNRegion(true);
  if (s.no_host_prefix) cfg.WithDisableEndpointHostPrefix(true);
  if (!s.custom_endpoint.empty()) cfg.WithEndpoint(s.custom_endpoint);
  // cfg refers into setup, which is given away here, so every option has to be set above this
  // line.
  fake::S3TestClient client(std::move(setup));
  auto input = std::make_shared<fake::S3Input>();
  input->Bucket = bucket;
  auto r = client.NewRequest(op, input);
  Built b;
  // On failure signing stays empty, which is what the error rows expect by leaving that field out.
  if (arvexerr::Err err = r->Build()) {
    b.url = err->Error();
  } else {
    b.url = r->HTTPRequest->URL->String();
    // Read after Build, because an access point in another region changes the signing region: a
    // us-east-1 name on a us-west-2 client gives "s3 us-east-1".
    b.signing = r->ClientInfo.SigningName + " " + r->ClientInfo.SigningRegion;
  }
  b.log = logger->Texts();
  return b;
}

// Plain http lifts the rule against dots in a host bucket. On https a wildcard certificate covers
// a single label, so "my.bucket" stays in the path there but moves to the host here.
Setting Http() { return {.endpoint = "http://s3.us-west-2.arvex.example"}; }
Setting Accelerate() { return {.accelerate = true}; }

// A resource name refused because one of the texts it puts into the host is no host label.
std::string NoHostLabel(const std::string& arn, const std::string& label) {
  // The label is shown as given, so an empty one leaves two commas in a row with a blank between.
  // The text counts exactly one validation error and names PutObject, so a row using it must have
  // a single bad part and build that operation.
  return "InvalidARNError: invalid ARN\n\tARN: " + arn +
         "\ncaused by: InvalidParameter: 1 validation error(s) found.\n- format "
         "[a-zA-Z0-9-]{1,63}, " +
         label + ", PutObject.endpoint host label.\n";
}

// Rows come in pairs around a limit: "ab" is too short for the host and "abc" fits, 63 characters
// fit one DNS label and 64 do not. Upper case, the form of an IP address and two dots in a row
// also keep the bucket in the path.
TEST(S3EndpointTest, BucketAddressing) {
  const std::string b63(63, 'b'), b64(64, 'b');
  struct Case {
    std::string op, bucket;
    Setting setting;
    std::string url;
  };
  // The path-style prefix. Rows built on it expect the bucket to stay out of the host, or, for
  // ListBuckets, that there is no bucket at all.
  const std::string path = "https://s3.us-west-2.arvex.example/";
  // Accelerate drops one region label and turns a leading "s3" or "s3-us-west-2" into
  // "s3-accelerate". With "s3.us-west-2.us-west-2.arvex.example" one region is left over, and
  // "s3.example" has too few labels, which is an error. CreateBucket, DeleteBucket and ListBuckets
  // keep the regional host even with accelerate on, so path style still counts for DeleteBucket.
  // GetBucketLocation keeps its bucket in the path unless accelerate is on.
  const Case cases[] = {
      {"PutObject", "bkt", {}, "https://bkt.s3.us-west-2.arvex.example/obj"},
      {"PutObject", "my.bucket", {}, path + "my.bucket/obj"},
      {"PutObject", "my.bucket", Http(), "http://my.bucket.s3.us-west-2.arvex.example/obj"},
      {"PutObject", "ab", {}, path + "ab/obj"},
      {"PutObject", b64, {}, path + b64 + "/obj"},
      {"PutObject", "MyBucket", {}, path + "MyBucket/obj"},
      {"PutObject", "192.168.1.1", Http(), "http://s3.us-west-2.arvex.example/192.168.1.1/obj"},
      {"PutObject", "my..bucket", Http(), "http://s3.us-west-2.arvex.example/my..bucket/obj"},
      {"PutObject", "abc", {}, "https://abc.s3.us-west-2.arvex.example/obj"},
      {"PutObject", b63, {}, "https://" + b63 + ".s3.us-west-2.arvex.example/obj"},
      {"CreateBucket", "bkt", {}, "https://bkt.s3.us-west-2.arvex.example/"},
      {"PutObject", "bkt", {.path_style = true}, path + "bkt/obj"},
      {"GetBucketLocation", "bkt", {}, path + "bkt"},
      {"GetBucketLocation", "bkt", Accelerate(), "https://bkt.s3-accelerate.arvex.example/"},
      {"PutObject", "bkt", Accelerate(), "https://bkt.s3-accelerate.arvex.example/obj"},
      {"CreateBucket", "bkt", Accelerate(), "https://bkt.s3.us-west-2.arvex.example/"},
      {"DeleteBucket", "bkt", {.path_style = true, .accelerate = true}, path + "bkt"},
      {"ListBuckets", "", Accelerate(), path},
      {"PutObject",
       "bkt",
       {.endpoint = "https://s3.dualstack.us-west-2.arvex.example", .accelerate = true},
       "https://bkt.s3-accelerate.dualstack.arvex.example/obj"},
      {"PutObject",
       "bkt",
       {.endpoint = "https://s3-us-west-2.arvex.example", .accelerate = true},
       "https://bkt.s3-accelerate.arvex.example/obj"},
      {"PutObject",
       "bkt",
       {.endpoint = "https://s3.us-west-2.us-west-2.arvex.example", .accelerate = true},
       "https://bkt.s3-accelerate.us-west-2.arvex.example/obj"},
      {"PutObject",
       "bkt",
       {.endpoint = "https://other.us-west-2.arvex.example", .accelerate = true},
       "https://bkt.other.arvex.example/obj"},
      {"PutObject", "a.b", Accelerate(),
       "InvalidParameterException: bucket name a.b is not compatible with S3 Accelerate"},
      {"PutObject",
       "bkt",
       {.endpoint = "https://s3.example", .accelerate = true},
       "InvalidParameterExecption: unable to update endpoint host for S3 accelerate, hostname "
       "invalid, s3.example"},
  };
  for (const Case& c : cases) {
    // The operation and bucket are printed because several rows share them; the expected URL in
    // the failure text tells those rows apart.
    EXPECT_EQ(Build(c.op, c.bucket, c.setting).url, c.url) << c.op << " " << c.bucket;
  }
}

TEST(S3EndpointTest, AccelerateWinsOverPathStyleAndSaysSo) {
  Built b = Build("PutObject", "bkt", {.path_style = true, .accelerate = true});
  EXPECT_EQ(b.url, "https://bkt.s3-accelerate.arvex.example/obj");
  // The whole log is compared, so a second message, or the same one logged twice, fails too.
  EXPECT_EQ(b.log,
            std::vector<std::string>{"ERROR: arvex.Config.S3UseAccelerate is not compatible with "
                                     "arvex.Config.S3ForcePathStyle, ignoring S3ForcePathStyle."});
  // The message is about the conflict: accelerate alone must log nothing.
  EXPECT_TRUE(Build("PutObject", "bkt", Accelerate()).log.empty());
}

// Covers which names are accepted, which host and signing region they lead to, and which error is
// reported when a name and the client do not fit.
TEST(S3EndpointTest, AccessPoints) {
  // Differs from the default client in both partition and region, yet the row expects the
  // partition error, so the partition has to be compared before the region.
  const std::string cn = "arn:arvex-cn:s3:cn-north-1:123456789012:accesspoint/ap";
  const std::string east = "arn:arvex:s3:us-east-1:123456789012:accesspoint/ap";
  const std::string gov = "arn:arvex-us-gov:s3:us-gov-west-1:123456789012:accesspoint/ap";
  const std::string gov_east = "arn:arvex-us-gov:s3:us-gov-east-1:123456789012:accesspoint/ap";
  // The tail of a configuration error for a client with the default partition and region; the FIPS
  // row spells out its own.
  const std::string client = ", client partition: arvex, client region: us-west-2";
  // Put into a URL unchecked, the "@" would turn everything before it into user information and
  // the "#" would start the fragment, leaving other.example as the host.
  const std::string user_host = "arn:arvex:s3:x@other.example#:123456789012:accesspoint/ap";
  // The slash would end the host after "a" and push the rest into the path.
  const std::string slash = "arn:arvex:s3:a/b:123456789012:accesspoint/ap";
  const std::string dot = "arn:arvex:s3:us-east-1.evil:123456789012:accesspoint/ap";
  const std::string blank = "arn:arvex:s3:us-east 1:123456789012:accesspoint/ap";
  // The closing dot leaves an empty label after "us-east-1", so testing only the first label would
  // miss it.
  const std::string empty_label = "arn:arvex:s3:us-east-1.:123456789012:accesspoint/ap";
  const std::string no_region = "arn:arvex:s3::123456789012:accesspoint/ap";
  // Region and partition match the client, so nothing but the account can cause the refusal.
  const std::string dot_account = "arn:arvex:s3:us-west-2:1.evil:accesspoint/ap";
  const std::string no_account = "arn:arvex:s3:us-west-2::accesspoint/ap";
  const std::string dot_name = "arn:arvex:s3:us-west-2:123456789012:accesspoint/a.b";
  // The name is spelled like a place for the accountID label value. Braces are not host
  // characters, so it must be refused as it stands and not be filled in with the account.
  const std::string place_name = "arn:arvex:s3:us-west-2:123456789012:accesspoint/{accountID}";
  // The name's us-gov-west-1 equals the signing region though not the configured one, and is
  // accepted. us-gov-east-1 equals neither and is refused, although use_arn_region is on.
  const Setting fips{.region = "fips-us-gov-west-1",
                     .signing_region = "us-gov-west-1",
                     .partition = "arvex-us-gov",
                     .use_arn_region = true};
  struct Case {
    std::string name, arn;
    Setting setting;
    std::string url, signing;
  };
  // Rows with a malformed region turn use_arn_region on, since a region unlike the client's is
  // otherwise refused as a mismatch before its spelling matters. Rows with a bad account or
  // access-point name keep the client's region and need no option. A well-formed region missing
  // from the table, us-east-9, still gets a host by the usual pattern.
  const Case cases[] = {
      {"same region", kAP, {}, std::string(kAPHost) + "/obj", "s3 us-west-2"},
      {"colon form",
       "arn:arvex:s3:us-west-2:123456789012:accesspoint:ap",
       {},
       std::string(kAPHost) + "/obj",
       "s3 us-west-2"},
      {"host prefixes disabled",
       kAP,
       {.no_host_prefix = true},
       std::string(kAPHost) + "/obj",
       "s3 us-west-2"},
      {"dual stack",
       kAP,
       {.dualstack = true},
       "https://ap-123456789012.s3-accesspoint.dualstack.us-west-2.arvex.example/obj",
       "s3 us-west-2"},
      {"other region allowed",
       east,
       {.use_arn_region = true},
       "https://ap-123456789012.s3-accesspoint.us-east-1.arvex.example/obj",
       "s3 us-east-1"},
      // Resolved in the configured region, which the default resolver places in "arvex".
      {"fips, same region", gov, fips,
       "https://ap-123456789012.s3-accesspoint.fips-us-gov-west-1.arvex.example/obj",
       "s3 fips-us-gov-west-1"},
      {"other partition",
       cn,
       {},
       "ConfigurationError: client partition does not match provided ARN partition\n\tARN: " + cn +
           client},
      {"other region",
       east,
       {},
       "ConfigurationError: client region does not match provided ARN region\n\tARN: " + east +
           client},
      {"fips, other region", gov_east, fips,
       "ConfigurationError: a client configured for FIPS with cross-region ARN use enabled cannot "
       "be used with a cross-region resource ARN\n\tARN: " +
           gov_east + ", client partition: arvex-us-gov, client region: fips-us-gov-west-1"},
      {"custom endpoint",
       kAP,
       {.custom_endpoint = "https://mine.example"},
       std::string("InvalidARNError: resource ARN not supported with custom client endpoints\n\t"
                   "ARN: ") +
           kAP},
      {"accelerate", kAP, Accelerate(),
       std::string("ConfigurationError: a client configured for S3 Accelerate cannot be used "
                   "with a resource ARN\n\tARN: ") +
           kAP + client},
      {"not an access point",
       "arn:arvex:s3:us-west-2:123456789012:job/ap",
       {},
       "InvalidARNError: invalid ARN\n\tARN: arn:arvex:s3:us-west-2:123456789012:job/ap"},
      {"no name",
       "arn:arvex:s3:us-west-2:123456789012:accesspoint/",
       {},
       "InvalidARNError: invalid ARN\n\tARN: arn:arvex:s3:us-west-2:123456789012:accesspoint/"},
      {"too few sections",
       "arn:arvex:s3:us-west-2",
       {},
       "InvalidARNError: invalid ARN\ncaused by: arn: fewer than six colon-separated sections"},
      {"bad access-point name",
       "arn:arvex:s3:us-west-2:123456789012:accesspoint/a_b",
       {},
       "InvalidARNError: invalid ARN\n\tARN: arn:arvex:s3:us-west-2:123456789012:accesspoint/"
       "a_b\ncaused by: InvalidParameter: 1 validation error(s) found.\n- format "
       "[a-zA-Z0-9-]{1,63}, a_b, PutObject.endpoint host label.\n"},
      {"region the table does not list",
       "arn:arvex:s3:us-east-9:123456789012:accesspoint/ap",
       {.use_arn_region = true},
       "https://ap-123456789012.s3-accesspoint.us-east-9.arvex.example/obj",
       "s3 us-east-9"},
      // What the resource name puts into the host must each be one label, or the request could
      // go to a host the client never named.
      {"region with @ and #",
       user_host,
       {.use_arn_region = true},
       NoHostLabel(user_host, "x@other.example#")},
      {"region with /", slash, {.use_arn_region = true}, NoHostLabel(slash, "a/b")},
      {"region with a dot", dot, {.use_arn_region = true}, NoHostLabel(dot, "us-east-1.evil")},
      {"region with a blank", blank, {.use_arn_region = true}, NoHostLabel(blank, "us-east 1")},
      {"region with an empty label",
       empty_label,
       {.use_arn_region = true},
       NoHostLabel(empty_label, "us-east-1.")},
      {"empty region", no_region, {.use_arn_region = true}, NoHostLabel(no_region, "")},
      {"account with a dot", dot_account, {}, NoHostLabel(dot_account, "1.evil")},
      {"empty account", no_account, {}, NoHostLabel(no_account, "")},
      {"access-point name with a dot", dot_name, {}, NoHostLabel(dot_name, "a.b")},
      {"access-point name with a label's place",
       place_name,
       {},
       NoHostLabel(place_name, "{accountID}")},
      {"no resolver",
       kAP,
       {.no_resolver = true},
       std::string("ConfigurationError: endpoint resolver failed to find an endpoint for the "
                   "provided ARN region\n\tARN: ") +
           kAP + client + "\ncaused by: no endpoint resolver configured"},
  };
  for (const Case& c : cases) {
    Built b = Build("PutObject", c.arn, c.setting);
    EXPECT_EQ(b.url, c.url) << c.name;
    // Checked for failures too, where both sides are empty.
    EXPECT_EQ(b.signing, c.signing) << c.name;
  }
}

// Inside this namespace a plain arn:: means the S3 one, so the general parser is called with its
// full name from the root.
TEST(S3EndpointTest, ResourceNames) {
  ::objectstorage::arn::Parsed p =
      ::objectstorage::arn::Parse("arn:arvex:s3:us-west-2:123456789012:accesspoint:a:b");
  // Stops the test here, since the lines below read the parsed value.
  ASSERT_EQ(p.error(), nullptr);
  EXPECT_EQ(p->Partition, "arvex");
  EXPECT_EQ(p->Service, "s3");
  EXPECT_EQ(p->Region, "us-west-2");
  EXPECT_EQ(p->AccountID, "123456789012");
  // Only the first five colons separate sections; later ones belong to the resource, and String()
  // has to give them back unchanged.
  EXPECT_EQ(p->Resource, "accesspoint:a:b");
  EXPECT_EQ(p->String(), "arn:arvex:s3:us-west-2:123456789012:accesspoint:a:b");
  // This text has six sections, so it is the prefix that fails and not the section count.
  EXPECT_EQ(::objectstorage::arn::Parse("urn:a:b:c:d:e").error()->Error(),
            "arn: the text does not begin with \"arn:\"");
  auto ap = std::dynamic_pointer_cast<const arn::AccessPointARN>(
      arn::ParseResource("arn:arvex:s3:r:1:accesspoint/a:b").value());
  ASSERT_NE(ap, nullptr);
  // Just the one separator after "accesspoint" is cut off, so a later colon stays in the name.
  EXPECT_EQ(ap->AccessPointName, "a:b");
  // "a:b" is no host label but comes back untouched: this method only collects values and refuses
  // none.
  EXPECT_EQ(accessPointEndpointBuilder{ap}.hostPrefixLabelValues(),
            (std::map<std::string, std::string>{{"accesspoint", "a:b"}, {"accountID", "1"}}));
}

// The marker counts as "fips-" at the start or "-fips" at the end. In the middle, or alone without
// a dash, it does not.
TEST(S3EndpointTest, FIPSRegions) {
  EXPECT_TRUE(isFIPS("fips-us-gov-west-1"));
  EXPECT_TRUE(isFIPS("us-gov-west-1-fips"));
  EXPECT_FALSE(isFIPS("us-fips-1"));
  EXPECT_FALSE(isFIPS("fips"));
}

}  // namespace
}  // namespace objectstorage::s3
