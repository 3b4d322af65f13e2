/*
 * Caches the credentials of one provider and refreshes them through a fetch shared by concurrent
 * callers. A caller first looks at a snapshot of the cache; if that is empty or expired it joins
 * the single-flight group, whose function looks again, asks the provider and stores a successful
 * answer. The cache is replaced as a whole and never edited in place, so snapshots stay valid
 * while others store. The static provider and the shared error objects are defined here too.
 */
#include "objectstorage/arvex/credentials/credentials.h"

#include "base/format/format.h"
#include "base/memory/no_destructor.h"

namespace objectstorage::credentials {

namespace {

arvexerr::ErrorPtr MakeError(const char* code, const char* message) {
  return arvexerr::New(code, message, nullptr);
}

}  // namespace

// The constructor is private, so std::make_shared cannot be used. Every object must be owned by a
// shared_ptr because GetWithContext calls shared_from_this.
std::shared_ptr<Credentials> Credentials::NewCredentials(std::shared_ptr<Provider> provider) {
  return std::shared_ptr<Credentials>(new Credentials(std::move(provider)));
}

Credentials::Credentials(std::shared_ptr<Provider> p) : provider(std::move(p)) {
  // The cache starts as an empty value, which isExpired treats as nothing fetched, so the first
  // Get asks the provider.
  creds.store(std::make_shared<const Value>());
}

ValueResult Credentials::Get() { return GetWithContext(http::Context::Background()); }

// The fetch holds its own reference to this object, so it can finish and store its value even
// after every caller has given up and let go.
ValueResult Credentials::GetWithContext(const http::Context& ctx) {
  std::shared_ptr<const Value> current = creds.load();
  if (!isExpired(current)) return {*current, nullptr};

  // One key for every caller: all of them share one fetch.
  singleflight::ResultQueuePtr ch =
      sf.DoChan("", [self = shared_from_this()] { return self->singleRetrieve(); });
  // Cancelling has to wake the queue so that a blocked Receive notices ctx.Done(); without a
  // result the call then ends in RequestCanceled.
  std::shared_ptr<void> waking = ctx.OnCancel([ch] { ch->Wake(); });
  std::optional<singleflight::Result> result = ch->Receive([&ctx] { return ctx.Done(); });
  // The value travels as std::any, so singleRetrieve must put exactly a Value in it; another type
  // would make any_cast throw.
  if (result) return {std::any_cast<const Value&>((*result)->Val), result->error()};
  return {Value{}, arvexerr::New("RequestCanceled", "request context canceled", ctx.Err())};
}

singleflight::FunctionResult Credentials::singleRetrieve() {
  // A caller may have seen the old cache just before another fetch filled it. This second look
  // spares the provider a needless call.
  std::shared_ptr<const Value> current = creds.load();
  if (!isExpired(current)) return {*current, nullptr};
  ValueResult fetched = provider->Retrieve();
  // The copy for the cache must be made before the next line moves the value out. A failed fetch
  // leaves the cache as it was.
  if (fetched.ok()) creds.store(std::make_shared<const Value>(*fetched));
  return {std::move(fetched.value()), fetched.error()};
}

void Credentials::Expire() { creds.store(std::make_shared<const Value>()); }

bool Credentials::IsExpired() const { return isExpired(creds.load()); }

bool Credentials::isExpired(const std::shared_ptr<const Value>& current) const {
  // The empty value means nothing was fetched; the provider is not asked then.
  if (!current || current->IsEmpty()) return true;
  return provider->IsExpired();
}

ExpiresAtResult Credentials::ExpiresAt() const {
  std::shared_ptr<const Value> current = creds.load();
  if (auto* expirer = dynamic_cast<Expirer*>(provider.get())) {
    // Before the first fetch there is no expiry to report, so the result is the zero time without
    // an error.
    if (!current || current->IsEmpty()) return {};
    return {expirer->ExpiresAt(), nullptr};
  }
  // The name comes from the cached value, not the provider, so it is empty in the message until a
  // fetch has succeeded.
  std::string name = current ? current->ProviderName : "";
  return {base::Time(),
          arvexerr::New("ProviderNotExpirer",
                        base::Sprintf("provider %s does not support ExpiresAt()", name), nullptr)};
}

ValueResult StaticProvider::Retrieve() {
  if (Value.AccessKeyID.empty() || Value.SecretAccessKey.empty()) {
    // Only the provider's name goes back with the error; a key given without its partner is not
    // passed on.
    credentials::Value named;
    named.ProviderName = StaticProviderName;
    return {std::move(named), ErrStaticCredentialsEmpty()};
  }
  // A name chosen by the maker is kept; only a missing one is filled in.
  if (Value.ProviderName.empty()) Value.ProviderName = StaticProviderName;
  return {Value, nullptr};
}

std::shared_ptr<Credentials> NewStaticCredentials(std::string id, std::string secret,
                                                  std::string token) {
  Value v;
  v.AccessKeyID = std::move(id);
  v.SecretAccessKey = std::move(secret);
  v.SessionToken = std::move(token);
  return Credentials::NewCredentials(std::make_shared<StaticProvider>(std::move(v)));
}

// The package's values live as long as the process: a fetch still running at exit may use them.
const std::shared_ptr<Credentials>& AnonymousCredentials() {
  // Both keys are empty, so Get on this object fails with EmptyStaticCreds and caches nothing.
  static const base::NoDestructor<std::shared_ptr<Credentials>> anonymous(
      NewStaticCredentials("", "", ""));
  return *anonymous;
}

// Each of these functions returns the same error object on every call, so callers can compare by
// pointer as well as by code.
const arvexerr::ErrorPtr& ErrNoValidProvidersFoundInChain() {
  static const base::NoDestructor<arvexerr::ErrorPtr> err(
      MakeError("NoCredentialProviders",
                "no valid providers in chain. Deprecated.\n"
                "\tFor verbose messaging see arvex.Config.CredentialsChainVerboseErrors"));
  return *err;
}

const arvexerr::ErrorPtr& ErrAccessKeyIDNotFound() {
  static const base::NoDestructor<arvexerr::ErrorPtr> err(MakeError(
      "EnvAccessKeyNotFound", "ARVEX_ACCESS_KEY_ID or ARVEX_ACCESS_KEY not found in environment"));
  return *err;
}

const arvexerr::ErrorPtr& ErrSecretAccessKeyNotFound() {
  static const base::NoDestructor<arvexerr::ErrorPtr> err(MakeError(
      "EnvSecretNotFound", "ARVEX_SECRET_ACCESS_KEY or ARVEX_SECRET_KEY not found in environment"));
  return *err;
}

const arvexerr::ErrorPtr& ErrSharedCredentialsHomeNotFound() {
  static const base::NoDestructor<arvexerr::ErrorPtr> err(
      MakeError("UserHomeNotFound", "user home directory not found."));
  return *err;
}

const arvexerr::ErrorPtr& ErrStaticCredentialsEmpty() {
  static const base::NoDestructor<arvexerr::ErrorPtr> err(
      MakeError("EmptyStaticCreds", "static credentials are empty"));
  return *err;
}

const arvexerr::ErrorPtr& ErrMissingCredentials() {
  static const base::NoDestructor<arvexerr::ErrorPtr> err(
      MakeError("MissingCredentials", "request has no credentials"));
  return *err;
}

}  // namespace objectstorage::credentials
