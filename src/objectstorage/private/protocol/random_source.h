#pragma once
// The random source idempotency tokens are drawn from: the system's cryptographically secure
// source unless replaced (a test may put a fixed reader in its place before any use).
#include <memory>

#include "objectstorage/internal/sdkio/io.h"

namespace objectstorage::protocol {

// A reader that fills every buffer from the system's secure random source; it never ends.
class SecureRandomReader final : public sdkio::Reader {
 public:
  std::string TypeName() const override { return "*protocol.SecureRandomReader"; }
  sdkio::ReadResult Read(std::span<char> buffer) override;
};

// The replaceable source; set before use and only read afterwards.
std::shared_ptr<sdkio::Reader>& RandReader();

}  // namespace objectstorage::protocol
