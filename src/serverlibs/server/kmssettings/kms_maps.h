#pragma once
// The key-management offerings: the service kind and the encryption scheme of each.
#include <string_view>
#include <utility>

#include "serverlibs/constant_map.h"

namespace serverlibs::server::kmssettings {

// The service kind of the maker's hardware-security key service.
inline constexpr std::string_view kHsmKeysKind = "hsmkeys";

inline constexpr ConstantMap subTypeMap{
    std::pair<std::string_view, std::string_view>{"byok", "kms"},
    std::pair<std::string_view, std::string_view>{"kyok", kHsmKeysKind},
};

inline constexpr ConstantMap kmsVersionMap{
    std::pair<std::string_view, std::string_view>{"byok", "KMS10"},
    std::pair<std::string_view, std::string_view>{"kyok", "KMS20"},
};

}  // namespace serverlibs::server::kmssettings
