/*
 * Tests the S3 handlers that refuse and encode customer encryption keys, calling each one directly
 * on a request that is built but not sent. Request places keys in the operation's input, in the
 * HTTP headers, or in both, because the handlers take a key from either place. One test expects
 * the shared error when a key would go to an http endpoint, and the other compares the key and MD5
 * headers the encoding handlers leave behind.
 */
#include "objectstorage/service/s3/sse.h"

#include <gtest/gtest.h>

#include "base/strings/encoding.h"
#include "objectstorage/internal/crypto/crypto.h"
#include "objectstorage/service/s3/values.h"
#include "tests/support/objectstorage/s3_client.h"

// Cases name only the settings they change.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace objectstorage::s3 {
namespace {

namespace fake = support::objectstorage;

constexpr char kKey[] = "X-Amz-Server-Side-Encryption-Customer-Key";
constexpr char kKeyMD5[] = "X-Amz-Server-Side-Encryption-Customer-Key-Md5";
constexpr char kCopyKey[] = "X-Amz-Copy-Source-Server-Side-Encryption-Customer-Key";

// The keys of the input record.
struct Keys {
  std::string key, copy_source;
};

// CopyObject serves all cases because it takes both a customer key and a copy-source key. A key
// left empty in Keys counts as not given.
std::shared_ptr<request::Request> Request(const std::string& endpoint, const Keys& keys,
                                          const http::Header& header = {}) {
  fake::S3TestClient client({.endpoint = endpoint});
  auto input = std::make_shared<fake::S3Input>();
  input->SSECustomerKey = keys.key;
  input->CopySourceSSECustomerKey = keys.copy_source;
  auto r = client.NewRequest("CopyObject", input);
  // Assignment replaces a name's whole value list, so a case's header is the one the handler sees.
  for (const auto& [name, values] : header) r->HTTPRequest->Header[name] = values;
  return r;
}

// The digest is taken over the raw key bytes and then encoded; it does not cover the key's base64
// text.
std::string MD5Base64(std::string_view text) {
  return base::Base64Encode(crypto::MD5(text).value());
}

TEST(S3CustomerKeyTest, KeysNeverTravelOverPlainHTTP) {
  const std::string http = "http://s3.us-west-2.arvex.example";
  const std::string https = "https://s3.us-west-2.arvex.example";
  struct Case {
    const char* name;
    std::string endpoint;
    Keys input;
    http::Header header;
    bool refused;
  };
  // A key counts whether it sits in the input or already in a header. Only a key together with
  // http is refused, so the last row passes without TLS.
  const Case cases[] = {
      {"key on http", http, {.key = "k"}, {}, true},
      {"key on https", https, {.key = "k"}, {}, false},
      {"copy-source key on http", http, {.copy_source = "k"}, {}, true},
      {"raw key in the header on http", http, {}, {{kKey, {"k"}}}, true},
      {"raw copy-source key in the header on http", http, {}, {{kCopyKey, {"k"}}}, true},
      {"raw key in the header on https", https, {}, {{kKey, {"k"}}}, false},
      {"no key on http", http, {}, {}, false},
  };
  for (const Case& c : cases) {
    auto r = Request(c.endpoint, c.input, c.header);
    validateSSERequiresSSL(*r);
    EXPECT_EQ(r->Error, c.refused ? errSSERequiresSSL() : nullptr) << c.name;
  }
  EXPECT_EQ(errSSERequiresSSL()->Error(), "ConfigError: cannot send SSE keys over HTTP.");
}

TEST(S3CustomerKeyTest, KeyHeaders) {
  const std::string https = "https://s3.us-west-2.arvex.example";
  // The single byte "k" encodes to "aw==".
  const std::string b64 = base::Base64Encode("k");
  struct Case {
    const char* name;
    Keys input;
    http::Header header;
    std::string key, key_md5;  // the headers afterwards
  };
  // The input decides how an existing header is read. With "k" in the input, the header ends as
  // "aw==", encoded once. Without it, the header's text is itself the raw key, so "aw==" becomes
  // "YXc9PQ==" and the MD5 is that of "aw==". An MD5 header already present is kept.
  const Case cases[] = {
      {"key of the input, header written as a marshaller would",
       {.key = "k"},
       {{kKey, {b64}}},
       b64,
       MD5Base64("k")},
      {"raw key in the header", {}, {{kKey, {"k"}}}, b64, MD5Base64("k")},
      {"raw key with its MD5 given", {}, {{kKey, {"k"}}, {kKeyMD5, {"given"}}}, b64, "given"},
      {"a base64 header is encoded once more",
       {},
       {{kKey, {b64}}},
       base::Base64Encode(b64),
       MD5Base64(b64)},
      {"no key", {}, {}, "", ""},
  };
  for (const Case& c : cases) {
    auto r = Request(https, c.input, c.header);
    computeSSEKeyMD5(*r);
    EXPECT_EQ(r->Error, nullptr) << c.name;
    EXPECT_EQ(r->HTTPRequest->Header.Get(kKey), c.key) << c.name;
    EXPECT_EQ(r->HTTPRequest->Header.Get(kKeyMD5), c.key_md5) << c.name;
  }

  auto copy = Request(https, {}, {{kCopyKey, {"c"}}});
  computeCopySourceSSEKeyMD5(*copy);
  EXPECT_EQ(copy->HTTPRequest->Header.Get(kCopyKey), base::Base64Encode("c"));
  EXPECT_EQ(
      copy->HTTPRequest->Header.Get("X-Amz-Copy-Source-Server-Side-Encryption-Customer-Key-Md5"),
      MD5Base64("c"));
  // The copy-source handler writes its own pair of headers and must leave the object's MD5 header
  // unset.
  EXPECT_EQ(copy->HTTPRequest->Header.Get(kKeyMD5), "");
}

}  // namespace
}  // namespace objectstorage::s3
