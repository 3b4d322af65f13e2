#pragma once
// The server library's package values beside its patterns and templates: the return-code levels,
// the JWKS cache and the build date of test builds.
#include <chrono>
#include <string>
#include <string_view>
#include <utility>

#include "base/time/clock.h"
#include "serverlibs/constant_map.h"
#include "serverlibs/expiring_cache.h"

namespace serverlibs::server::lib {

// A return code's one-letter message level; other codes have none (the empty text).
inline constexpr ConstantMap rc2MsgLevel{
    std::pair<int, std::string_view>{0, "I"},
    std::pair<int, std::string_view>{1, "W"},
    std::pair<int, std::string_view>{2, "E"},
    std::pair<int, std::string_view>{500, "E"},
};

inline constexpr std::chrono::hours kJwksExpiration{1};
inline constexpr std::chrono::seconds kJwksCleanup{30};

// Set by the start-up, never replaced; absent before it.
extern ExpiringCache* jwksCache;

// The moment of start-up in RFC 3339 with whole seconds and the local offset ("Z" in UTC),
// written on first use.
const std::string& TestDummyBuildDate();

// Makes the JWKS cache, starts its clean-up and takes the start time from `clock`.
void StartUp(const base::Clock& clock = base::Clock::System());

}  // namespace serverlibs::server::lib
