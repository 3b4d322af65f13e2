#pragma once
// The resource-name service kinds whose keys the adopter handles.
#include <string_view>
#include <utility>

#include "serverlibs/constant_map.h"
#include "serverlibs/server/kmssettings/kms_maps.h"

namespace serverlibs::kmsadopter::dekactions {

inline constexpr ConstantMap supportedCRN{
    std::pair<std::string_view, int>{"kms", 1},
    std::pair<std::string_view, int>{server::kmssettings::kHsmKeysKind, 1},
};

}  // namespace serverlibs::kmsadopter::dekactions
