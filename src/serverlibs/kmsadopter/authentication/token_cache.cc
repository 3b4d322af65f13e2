/*
 * Makes the shared token cache once, however often StartUp is called, and never deletes it, since
 * the clean-up refers to it.
 */
#include "serverlibs/kmsadopter/authentication/token_cache.h"

#include "base/threads/once.h"

namespace serverlibs::kmsadopter::authentication {

constinit ExpiringCache* c = nullptr;

void StartUp() {
  static constinit base::OnceFlag once;
  base::CallOnce(once, [] {
    c = new ExpiringCache(kTokenExpiration);
    StartCleanup(*c, kTokenCleanup);
  });
}

}  // namespace serverlibs::kmsadopter::authentication
