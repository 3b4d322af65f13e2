#pragma once
// The identity token as the host stores it: the token type, a blank and the access token.
#include <cstdint>
#include <string>
#include <string_view>

#include "base/time/clock.h"

namespace utils {

// True when the token must be refreshed before use: it is not a JWT, carries no usable "exp", or
// expires less than 600 seconds from now. The signature is not checked.
bool IsTokenExpired(std::string_view token, const base::Clock& clock = base::Clock::System());
// The same against a given current time, in seconds since the epoch.
bool IsTokenExpiredAt(std::string_view token, std::int64_t now);

// The token without its type: on each line, everything up to and including the last "bearer "
// (any letter case) is removed.
std::string TrimBearer(std::string_view token);

}  // namespace utils
