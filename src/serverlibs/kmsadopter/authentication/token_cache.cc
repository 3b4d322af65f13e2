#include "serverlibs/kmsadopter/authentication/token_cache.h"

#include <mutex>

namespace serverlibs::kmsadopter::authentication {

constinit ExpiringCache* c = nullptr;

void StartUp() {
  static std::once_flag once;
  std::call_once(once, [] {
    c = new ExpiringCache(kTokenExpiration);
    StartCleanup(*c, kTokenCleanup);
  });
}

}  // namespace serverlibs::kmsadopter::authentication
