// credentials [--slow-ms N] [--cancel-ms N] [--key K] [--secret S]: gets static-style credentials
// from a provider that takes N milliseconds to answer, through a context cancelled after the
// given time (never without --cancel-ms). Prints the key id and the provider's name (never a
// secret), or the error.
#include "objectstorage/arvex/credentials/credentials.h"

#include <chrono>
#include <thread>

#include "tools/objectstorage_probe/subcommands.h"

namespace probe {

namespace os = objectstorage;

namespace {

class SlowProvider final : public os::credentials::Provider {
 public:
  SlowProvider(std::chrono::milliseconds delay, os::credentials::Value value)
      : delay_(delay), value_(std::move(value)) {}
  bool IsExpired() override { return false; }
  os::credentials::ValueResult Retrieve() override {
    std::this_thread::sleep_for(delay_);
    return {value_, nullptr};
  }

 private:
  std::chrono::milliseconds delay_;
  os::credentials::Value value_;
};

std::optional<long long> Milliseconds(const Args& args, std::string_view name) {
  auto text = args.Flag(name);
  if (!text) return 0;
  auto n = ParseInteger(*text);
  if (!n || *n < 0) return std::nullopt;
  return n;
}

}  // namespace

int RunCredentials(const Args& args) {
  std::optional<long long> slow = Milliseconds(args, "slow-ms");
  std::optional<long long> cancel = Milliseconds(args, "cancel-ms");
  if (!slow || !cancel) return UsageError("credentials: milliseconds must be a number >= 0");

  os::credentials::Value value;
  value.AccessKeyID = args.Flag("key").value_or("AKID");
  value.SecretAccessKey = args.Flag("secret").value_or("SECRET");
  value.ProviderName = "SlowProvider";
  auto creds = os::credentials::Credentials::NewCredentials(
      std::make_shared<SlowProvider>(std::chrono::milliseconds(*slow), value));

  os::http::Context ctx =
      args.Flag("cancel-ms") ? os::http::Context::WithCancel() : os::http::Context::Background();
  std::thread canceller;
  if (args.Flag("cancel-ms")) {
    canceller = std::thread([ctx, ms = *cancel] {
      std::this_thread::sleep_for(std::chrono::milliseconds(ms));
      ctx.Cancel(os::arvexerr::NewPlain("context deadline exceeded"));
    });
  }
  os::credentials::ValueResult got = creds->GetWithContext(ctx);
  if (canceller.joinable()) canceller.join();
  // A fetch still running goes on in the background; leaving now neither waits for it nor
  // disturbs it.
  if (!got.ok()) return Fail(got.error()->Error());
  return Print("access_key_id=" + got->AccessKeyID + " provider=" + got->ProviderName);
}

}  // namespace probe
