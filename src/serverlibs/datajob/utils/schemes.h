#pragma once
// The data-job library's encryption schemes: the ones an account can register with, and every
// one it knows. Sets: each member maps to 1.
#include <string_view>
#include <utility>

#include "serverlibs/constant_map.h"

namespace serverlibs::datajob::utils {

inline constexpr ConstantMap RegistrationSchemes{
    std::pair<std::string_view, int>{"KMS10", 1},
    std::pair<std::string_view, int>{"KMS20", 1},
};

inline constexpr ConstantMap EncryptionSchemes{
    std::pair<std::string_view, int>{"KMS04", 1},
    std::pair<std::string_view, int>{"KMS10", 1},
    std::pair<std::string_view, int>{"KMS20", 1},
};

}  // namespace serverlibs::datajob::utils
