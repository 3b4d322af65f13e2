/*
 * Exercises the credentials cache, the static provider, the value and token types and the texts of
 * the provider errors. Most cache tests use a provider that counts its fetches, so the count shows
 * whether a Get was served from the cache or went to the provider. Holding that provider at a gate
 * keeps a fetch in flight while a test adds callers or cancels one; releasing it lets the
 * background fetch finish.
 */
#include "objectstorage/arvex/credentials/credentials.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

namespace objectstorage::credentials {
namespace {

// A provider that counts its fetches, can be held at a gate, and answers with the value and
// error it is given.
class CountingProvider : public Provider {
 public:
  explicit CountingProvider(Value v, arvexerr::Err err = nullptr)
      : value_(std::move(v)), err_(std::move(err)) {}

  bool IsExpired() override { return expired_; }
  // The count goes up before the wait, so a fetch held at the gate is already counted.
  ValueResult Retrieve() override {
    ++retrieves;
    if (gated_) gate_.wait();
    return {value_, err_};
  }

  // Must be called before the first Get: gated_ is a plain bool that the fetching thread reads.
  // expired_ is atomic and may be changed at any time.
  void Hold() { gated_ = true; }
  // May be called once per provider; a second set_value on the same promise throws.
  void Release() { open_.set_value(); }
  void SetExpired(bool expired) { expired_ = expired; }

  // Atomic because the fetch increments it on a background thread while the test reads it.
  std::atomic<int> retrieves{0};

 private:
  Value value_;
  arvexerr::Err err_;
  std::atomic<bool> expired_{false};
  bool gated_ = false;
  std::promise<void> open_;
  // Must stay declared after open_, since members are initialised in declaration order and this
  // one takes its future from it. Being shared, it can be waited on by more than one fetch.
  std::shared_future<void> gate_ = open_.get_future().share();
};

// Adds the Expirer interface, which Credentials::ExpiresAt finds by dynamic_cast.
class ExpiringProvider final : public CountingProvider, public Expirer {
 public:
  using CountingProvider::CountingProvider;
  base::Time ExpiresAt() override { return base::Time::Unix(1700000000); }
};

Value Keys(std::string id, std::string secret) {
  Value v;
  v.AccessKeyID = std::move(id);
  v.SecretAccessKey = std::move(secret);
  return v;
}

// Gives a null error a readable text, so a failed comparison prints something useful instead of
// dereferencing null.
std::string Text(const arvexerr::Err& err) { return err ? err->Error() : "<none>"; }

TEST(ValueTest, HasKeysNeedsBothKeysAndNothingElse) {
  // A complete bearer token still has no key pair, so HasKeys must be false for it.
  Value bearer;
  bearer.ProviderType = "oauth";
  bearer.Token.TokenType = "Bearer";
  bearer.Token.AccessToken = "t";
  struct Case {
    const char* name;
    Value value;
    bool has_keys;
  };
  const Case cases[] = {
      {"both", Keys("id", "secret"), true},
      {"id only", Keys("id", ""), false},
      {"secret only", Keys("", "secret"), false},
      {"bearer token", bearer, false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.value.HasKeys(), c.has_keys) << c.name;
}

// Tries the last text field and a number inside the nested token, two places that a check of the
// keys alone would miss.
TEST(ValueTest, AnySingleFieldMakesAValueNonEmpty) {
  EXPECT_TRUE(Value{}.IsEmpty());
  Value instance;
  instance.ServiceInstanceID = "i";
  EXPECT_FALSE(instance.IsEmpty());
  Value expiring;
  expiring.Token.Expiration = 1;
  EXPECT_FALSE(expiring.IsEmpty());
}

// Pins the JSON key names and their order, then decodes the text again to show that nothing is
// lost on the way.
TEST(TokenTest, JsonKeys) {
  token::Token t{"a", "r", "Bearer", 3600, 1700000000};
  base::Result<std::string> json = base::EncodeJson(t);
  ASSERT_TRUE(json.ok());
  EXPECT_EQ(*json,
            R"({"access_token":"a","refresh_token":"r","token_type":"Bearer","expires_in":3600,)"
            R"("expiration":1700000000})");
  token::Token back;
  ASSERT_TRUE(base::DecodeJson(*json, back).ok());
  EXPECT_EQ(back, t);
}

TEST(StaticCredentialsTest, GetReturnsTheKeysNamedAndCachesThem) {
  std::shared_ptr<Credentials> creds = NewStaticCredentials("AKID", "SECRET", "");
  ValueResult got = creds->Get();
  ASSERT_EQ(got.error(), nullptr);
  EXPECT_EQ(got->AccessKeyID, "AKID");
  EXPECT_EQ(got->SecretAccessKey, "SECRET");
  EXPECT_EQ(got->SessionToken, "");
  EXPECT_EQ(got->ProviderName, "StaticProvider");
  EXPECT_EQ(got->ProviderType, "");
  EXPECT_FALSE(creds->IsExpired());
  // The second Get must return an equal value, this time from the cache.
  EXPECT_EQ(creds->Get().value(), *got);
}

// Covers both keys missing and each one missing alone; the session token "T" must not show up in
// the value returned.
TEST(StaticCredentialsTest, AMissingKeyFailsEveryTimeWithOnlyTheName) {
  Value named;
  named.ProviderName = "StaticProvider";
  const std::shared_ptr<Credentials> cases[] = {
      AnonymousCredentials(),
      NewStaticCredentials("", "SECRET", "T"),
      NewStaticCredentials("AKID", "", "T"),
  };
  for (const auto& creds : cases) {
    // The second round shows that the failure was not cached as a success: the error comes again
    // and the object still counts as expired.
    for (int i = 0; i < 2; ++i) {
      ValueResult got = creds->Get();
      EXPECT_EQ(Text(got.error()), "EmptyStaticCreds: static credentials are empty");
      // Compares pointers: the shared error object itself must come through the fetch, not a copy
      // with the same text.
      EXPECT_EQ(got.error(), ErrStaticCredentialsEmpty());
      EXPECT_EQ(*got, named);
      EXPECT_TRUE(creds->IsExpired());
    }
  }
  // The same object on each call is what makes comparison by identity possible.
  EXPECT_EQ(AnonymousCredentials(), AnonymousCredentials());
}

TEST(StaticCredentialsTest, ANameSetByTheMakerStays) {
  Value v = Keys("AKID", "SECRET");
  v.ProviderName = "Mine";
  auto creds = Credentials::NewCredentials(std::make_shared<StaticProvider>(v));
  EXPECT_EQ(creds->Get()->ProviderName, "Mine");
}

TEST(CredentialsTest, FetchesOnlyWhenEmptyExpiredOrExpiredByHand) {
  auto provider = std::make_shared<CountingProvider>(Keys("AKID", "SECRET"));
  auto creds = Credentials::NewCredentials(provider);
  EXPECT_TRUE(creds->Get().ok());
  EXPECT_TRUE(creds->Get().ok());
  // The first Get fetched because the cache was empty; the second was served from it.
  EXPECT_EQ(provider->retrieves, 1);
  creds->Expire();
  EXPECT_TRUE(creds->IsExpired());
  EXPECT_TRUE(creds->Get().ok());
  EXPECT_EQ(provider->retrieves, 2);
  provider->SetExpired(true);
  EXPECT_TRUE(creds->Get().ok());
  EXPECT_TRUE(creds->Get().ok());
  // With the provider reporting expiry, the cache serves neither Get, so the count goes from 2 to
  // 4.
  EXPECT_EQ(provider->retrieves, 4);
}

// The provider's partial value must reach the caller along with the error, yet stay out of the
// cache, so two Gets make two fetches.
TEST(CredentialsTest, AFailedFetchIsPassedOnAndNothingCached) {
  Value partial;
  partial.ProviderName = "P";
  auto provider = std::make_shared<CountingProvider>(partial, arvexerr::New("Boom", "no", nullptr));
  auto creds = Credentials::NewCredentials(provider);
  ValueResult got = creds->Get();
  EXPECT_EQ(Text(got.error()), "Boom: no");
  EXPECT_EQ(*got, partial);
  EXPECT_FALSE(creds->Get().ok());
  EXPECT_EQ(provider->retrieves, 2);
  EXPECT_TRUE(creds->IsExpired());
}

TEST(CredentialsTest, ManyThreadsAtOnceShareOneFetch) {
  auto provider = std::make_shared<CountingProvider>(Keys("AKID", "SECRET"));
  // The gate is closed before any thread starts, so the first fetch cannot end while the others
  // are arriving.
  provider->Hold();
  auto creds = Credentials::NewCredentials(provider);
  std::vector<std::future<ValueResult>> gets;
  for (int i = 0; i < 64; ++i) {
    gets.push_back(std::async(std::launch::async, [&] { return creds->Get(); }));
  }
  // Let every thread reach the wait before the fetch ends; late ones are served by the cache.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  provider->Release();
  for (auto& g : gets) {
    ValueResult got = g.get();
    EXPECT_EQ(got.error(), nullptr);
    EXPECT_EQ(got->AccessKeyID, "AKID");
  }
  // Holds whatever the timing: a thread joins the running fetch, reads the filled cache, or is
  // stopped by the second look in singleRetrieve.
  EXPECT_EQ(provider->retrieves, 1);
}

TEST(CredentialsTest, ACancelledWaitGivesUpAndTheFetchStillStoresItsValue) {
  auto provider = std::make_shared<CountingProvider>(Keys("AKID", "SECRET"));
  provider->Hold();
  auto creds = Credentials::NewCredentials(provider);
  http::Context ctx = http::Context::WithCancel();
  auto waiting = std::async(std::launch::async, [&] { return creds->GetWithContext(ctx); });
  // The cancel may land before or during the wait. The outcome is the same, because the closed
  // gate keeps any fetched value from arriving first.
  ctx.Cancel(arvexerr::NewPlain("caller gave up"));
  ValueResult got = waiting.get();
  EXPECT_EQ(Text(got.error()),
            "RequestCanceled: request context canceled\ncaused by: caller gave up");
  EXPECT_EQ(*got, Value{});

  provider->Release();
  // This Get either joins the fetch left running by the cancelled caller or finds its stored
  // value, so the count below stays at 1.
  ValueResult later = creds->Get();
  EXPECT_EQ(later.error(), nullptr);
  EXPECT_EQ(later->AccessKeyID, "AKID");
  EXPECT_EQ(provider->retrieves, 1);
}

TEST(CredentialsTest, AContextCancelledBeforeTheCallFailsWithoutWaiting) {
  auto provider = std::make_shared<CountingProvider>(Keys("AKID", "SECRET"));
  provider->Hold();
  auto creds = Credentials::NewCredentials(provider);
  http::Context ctx = http::Context::WithCancel();
  // Without a reason given, the cause reads "context canceled".
  ctx.Cancel(nullptr);
  EXPECT_EQ(Text(creds->GetWithContext(ctx).error()),
            "RequestCanceled: request context canceled\ncaused by: context canceled");
  // The fetch was started even though the caller gave up at once. It keeps the provider alive
  // while it waits, so without this release its thread would stay blocked.
  provider->Release();
}

TEST(CredentialsTest, ExpiresAt) {
  std::shared_ptr<Credentials> fixed = NewStaticCredentials("AKID", "SECRET", "");
  // Nothing is cached yet, so the name is empty and the message has two spaces in a row; after the
  // Get below it reads StaticProvider.
  EXPECT_EQ(Text(fixed->ExpiresAt().error()),
            "ProviderNotExpirer: provider  does not support ExpiresAt()");
  EXPECT_TRUE(fixed->Get().ok());
  ExpiresAtResult after = fixed->ExpiresAt();
  EXPECT_EQ(Text(after.error()),
            "ProviderNotExpirer: provider StaticProvider does not support ExpiresAt()");
  EXPECT_TRUE(after->IsZero());

  auto expiring =
      Credentials::NewCredentials(std::make_shared<ExpiringProvider>(Keys("AKID", "SECRET")));
  // A provider that knows its expiry gives no error before the first fetch, only the zero time;
  // its real answer counts once a value is cached.
  ExpiresAtResult before = expiring->ExpiresAt();
  EXPECT_EQ(before.error(), nullptr);
  EXPECT_TRUE(before->IsZero());
  EXPECT_TRUE(expiring->Get().ok());
  EXPECT_EQ(expiring->ExpiresAt().value(), base::Time::Unix(1700000000));
}

TEST(CredentialsTest, TheProviderErrorsReadAsNamed) {
  const std::pair<const arvexerr::ErrorPtr&, const char*> cases[] = {
      {ErrNoValidProvidersFoundInChain(),
       "NoCredentialProviders: no valid providers in chain. Deprecated.\n"
       "\tFor verbose messaging see arvex.Config.CredentialsChainVerboseErrors"},
      {ErrAccessKeyIDNotFound(),
       "EnvAccessKeyNotFound: ARVEX_ACCESS_KEY_ID or ARVEX_ACCESS_KEY not found in environment"},
      {ErrSecretAccessKeyNotFound(),
       "EnvSecretNotFound: ARVEX_SECRET_ACCESS_KEY or ARVEX_SECRET_KEY not found in environment"},
      {ErrSharedCredentialsHomeNotFound(), "UserHomeNotFound: user home directory not found."},
      {ErrStaticCredentialsEmpty(), "EmptyStaticCreds: static credentials are empty"},
  };
  for (const auto& [err, text] : cases) {
    EXPECT_EQ(err->Error(), text);
    // These errors stand alone, with no underlying cause attached.
    EXPECT_EQ(err->OrigErr(), nullptr);
  }
}

}  // namespace
}  // namespace objectstorage::credentials
