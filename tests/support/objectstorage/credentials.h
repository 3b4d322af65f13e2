#pragma once
// A credentials provider for tests: answers every fetch with the value it was given, never
// expires, and counts its fetches.
#include <atomic>

#include "objectstorage/arvex/credentials/credentials.h"

namespace support::objectstorage {

namespace credentials = ::objectstorage::credentials;

class FixedProvider final : public credentials::Provider {
 public:
  explicit FixedProvider(credentials::Value v) : v_(std::move(v)) {}
  bool IsExpired() override { return false; }
  credentials::ValueResult Retrieve() override {
    ++fetches;
    return {v_, nullptr};
  }

  std::atomic<int> fetches{0};

 private:
  credentials::Value v_;
};

// Credentials in front of a FixedProvider of the value.
std::shared_ptr<credentials::Credentials> FixedCredentials(credentials::Value v);

}  // namespace support::objectstorage
