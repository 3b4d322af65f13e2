#include "objectstorage/internal/crypto/crypto.h"

#include <gtest/gtest.h>

namespace objectstorage::crypto {
namespace {

// The expected digests are the published test vectors (FIPS 180, RFC 1321, RFC 4231).
TEST(CryptoTest, DigestsOfKnownInputs) {
  struct Case {
    const char* name;
    Digest digest;
    const char* hex;
  };
  const Case cases[] = {
      {"sha256 empty", SHA256(""),
       "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"sha256 abc", SHA256("abc"),
       "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"md5 empty", MD5(""), "d41d8cd98f00b204e9800998ecf8427e"},
      {"md5 abc", MD5("abc"), "900150983cd24fb0d6963f7d28e17f72"},
      {"hmac rfc 4231 case 2", HMACSHA256("Jefe", "what do ya want for nothing?"),
       "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
      {"hmac with an empty key", HMACSHA256("", ""),
       "b613679a0814d9ec772f95d778c35fc5ff1697c493715653c6c712144292c5ad"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.digest.error(), nullptr) << c.name;
    EXPECT_EQ(Hex(c.digest), c.hex) << c.name;
  }
}

TEST(CryptoTest, AHashFedInPartsEqualsTheWhole) {
  Hash h(Algorithm::kSHA256);
  h.Write("a");
  h.Write("");
  h.Write("bc");
  Digest d = h.Sum();
  EXPECT_EQ(*d, SHA256("abc").value());
  EXPECT_EQ(d->size(), 32u);
  EXPECT_NE(h.Sum().error(), nullptr);
}

}  // namespace
}  // namespace objectstorage::crypto
