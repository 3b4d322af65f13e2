#pragma once
// The key-management adopter's token cache: entries live 55 minutes, expired ones are removed
// every 55 minutes.
#include <chrono>

#include "serverlibs/expiring_cache.h"

namespace serverlibs::kmsadopter::authentication {

inline constexpr std::chrono::minutes kTokenExpiration{55};
inline constexpr std::chrono::minutes kTokenCleanup{55};

// Set by the start-up, never replaced; absent before it.
extern ExpiringCache* c;

// Makes `c` and starts its clean-up.
void StartUp();

}  // namespace serverlibs::kmsadopter::authentication
