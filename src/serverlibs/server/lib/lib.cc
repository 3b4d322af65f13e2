/*
 * One start-up call creates the JWKS cache and records the clock's seconds, from which the build
 * date is later formatted.
 */
#include "serverlibs/server/lib/lib.h"

#include "base/memory/no_destructor.h"
#include "base/threads/once.h"

namespace serverlibs::server::lib {
namespace {

constinit std::int64_t startSeconds = 0;

}  // namespace

constinit ExpiringCache* jwksCache = nullptr;

const std::string& TestDummyBuildDate() {
  // The first call fixes the text for good, so StartUp must run before it.
  static const base::NoDestructor<std::string> text(
      base::FormatRFC3339(base::Time::Unix(startSeconds).Local()));
  return *text;
}

void StartUp(const base::Clock& clock) {
  static constinit base::OnceFlag once;
  base::CallOnce(once, [&clock] {
    jwksCache = new ExpiringCache(kJwksExpiration);
    StartCleanup(*jwksCache, kJwksCleanup);
    startSeconds = clock.Now().UnixSeconds();
  });
}

}  // namespace serverlibs::server::lib
