#pragma once
// The digests and message codes of the object-storage client: SHA-256, MD5 and HMAC-SHA256,
// computed by libcrypto. The library is loaded when the first digest is asked for, not when the
// process starts: a program that never signs or checks a body never maps it. When it cannot be
// loaded, every call fails with an error saying why; nothing crashes.
#include <memory>
#include <string>
#include <string_view>

#include "base/errors/result.h"
#include "objectstorage/arvex/arvexerr/errors.h"

namespace objectstorage::crypto {

enum class Algorithm { kSHA256, kMD5 };

// The raw digest; empty on failure.
using Digest = base::Result<std::string, arvexerr::Err>;

// The digest in lower-case hex.
std::string Hex(const Digest& digest);

Digest SHA256(std::string_view data);
Digest MD5(std::string_view data);
Digest HMACSHA256(std::string_view key, std::string_view data);

// A digest computed over data given in parts.
class Hash {
 public:
  // A hash of the algorithm; a hash that could not be made reports why at Sum.
  explicit Hash(Algorithm algorithm);
  ~Hash();
  Hash(const Hash&) = delete;
  Hash& operator=(const Hash&) = delete;

  void Write(std::string_view data);
  // The digest of everything written; the hash takes nothing more afterwards.
  Digest Sum();

 private:
  struct Context;
  std::unique_ptr<Context> ctx_;
};

}  // namespace objectstorage::crypto
