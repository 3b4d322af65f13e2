#pragma once
// The credentials requests are signed with. A `Provider` produces one set, a `Value`; a
// `Credentials` object stands in front of one provider and keeps the last good value in a cache
// that readers copy under a short lock. When the cache is empty or the provider says it has
// expired, one fetch runs on a background thread for every caller that asks meanwhile; a caller
// whose context is cancelled stops waiting, the fetch goes on and stores what it gets.
#include <memory>
#include <mutex>
#include <string>

#include "base/errors/result.h"
#include "base/time/times.h"
#include "objectstorage/arvex/arvexerr/errors.h"
#include "objectstorage/arvex/credentials/forward.h"
#include "objectstorage/arvex/credentials/torvaneiam/token/token.h"
#include "objectstorage/http/context.h"
#include "objectstorage/internal/sync/singleflight/singleflight.h"

namespace objectstorage::credentials {

// The name the static provider gives its values.
inline constexpr char StaticProviderName[] = "StaticProvider";

struct Value {
  std::string AccessKeyID;
  std::string SecretAccessKey;
  std::string SessionToken;
  std::string ProviderName;
  // Chooses the signer: "" and "v4" sign with Signature Version 4, "oauth" with the bearer token.
  std::string ProviderType;
  token::Token Token;
  std::string ServiceInstanceID;

  bool operator==(const Value&) const = default;

  // Both keys of Signature Version 4 are set; no other field counts.
  bool HasKeys() const { return !AccessKeyID.empty() && !SecretAccessKey.empty(); }
  // Every text empty and both numbers 0: nothing fetched yet.
  bool IsEmpty() const { return *this == Value{}; }
};

using ValueResult = base::Result<credentials::Value, arvexerr::Err>;

class Provider {
 public:
  virtual ~Provider() = default;
  // The value last fetched must be replaced.
  virtual bool IsExpired() = 0;
  // A fresh value; on failure the value still reaches the caller with the error.
  virtual ValueResult Retrieve() = 0;
};

// What a provider that knows when its value expires also offers.
class Expirer {
 public:
  virtual ~Expirer() = default;
  virtual base::Time ExpiresAt() = 0;
};

// The zero time when there is none.
using ExpiresAtResult = base::Result<base::Time, arvexerr::Err>;

class Credentials : public std::enable_shared_from_this<Credentials> {
 public:
  // Credentials in front of the provider, nothing fetched yet.
  static std::shared_ptr<Credentials> NewCredentials(std::shared_ptr<Provider> provider);

  Credentials(const Credentials&) = delete;
  Credentials& operator=(const Credentials&) = delete;

  // GetWithContext with a context that is never cancelled.
  ValueResult Get();
  // The cached value while it is current; else the shared fetch's value and error, or, when the
  // context is cancelled first, the empty value and "RequestCanceled: request context canceled"
  // with the context's reason as cause.
  ValueResult GetWithContext(const http::Context& ctx);
  // The next Get fetches, whatever the provider says.
  void Expire();
  bool IsExpired() const;
  ExpiresAtResult ExpiresAt() const;

 private:
  explicit Credentials(std::shared_ptr<Provider> provider);

  bool isExpired(const std::shared_ptr<const Value>& creds) const;
  // What the single-flight group runs: the cache when another fetch has just filled it, else
  // the provider's answer, stored when it succeeded.
  singleflight::FunctionResult singleRetrieve();

  // The cached value. A mutex around the pointer copy, not std::atomic<std::shared_ptr>: the
  // standard library's (GCC 12) atomic load releases its internal lock with relaxed order, so its
  // read of the pointer races with the next store (ThreadSanitizer reports it).
  class Slot {
   public:
    std::shared_ptr<const Value> load() const {
      std::lock_guard<std::mutex> lock(mutex_);
      return value_;
    }
    // The value replaced is destroyed after the lock is released.
    void store(std::shared_ptr<const Value> value) {
      std::lock_guard<std::mutex> lock(mutex_);
      value_.swap(value);
    }

   private:
    mutable std::mutex mutex_;
    std::shared_ptr<const Value> value_;
  };
  Slot creds;
  singleflight::Group sf;
  std::shared_ptr<Provider> provider;
};

// A provider of one fixed value.
class StaticProvider final : public Provider {
 public:
  explicit StaticProvider(credentials::Value v) : Value(std::move(v)) {}

  bool HasKeys() const { return Value.HasKeys(); }
  bool IsExpired() override { return false; }
  ValueResult Retrieve() override;

  credentials::Value Value;
};

// Static credentials of the keys and session token; every other field empty.
std::shared_ptr<Credentials> NewStaticCredentials(std::string id, std::string secret,
                                                  std::string token);

// The one object a request is configured with to be sent unsigned; signers compare with it by
// identity.
const std::shared_ptr<Credentials>& AnonymousCredentials();

// The errors credential providers report.
const arvexerr::ErrorPtr& ErrNoValidProvidersFoundInChain();
const arvexerr::ErrorPtr& ErrAccessKeyIDNotFound();
const arvexerr::ErrorPtr& ErrSecretAccessKeyNotFound();
const arvexerr::ErrorPtr& ErrSharedCredentialsHomeNotFound();
const arvexerr::ErrorPtr& ErrStaticCredentialsEmpty();
// What a signer reports for a request whose configuration holds no credentials object:
// "MissingCredentials: request has no credentials".
const arvexerr::ErrorPtr& ErrMissingCredentials();

}  // namespace objectstorage::credentials
