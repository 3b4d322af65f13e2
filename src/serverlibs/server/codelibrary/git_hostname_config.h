#pragma once
// The code library's settings per Git host: every field empty. The host names are deployment
// values.
#include <string_view>
#include <utility>

#include "serverlibs/constant_map.h"

namespace serverlibs::server::codelibrary {

struct gitMap {
  std::string_view apiURL;
  std::string_view apiToken;
  std::string_view templateRepository;
};

// Deployment values: a public Git hosting service, the maker's enterprise instance of it, and a
// second public Git hosting service.
inline constexpr std::string_view kPublicGitHost = "git-public.example";
inline constexpr std::string_view kEnterpriseGitHost = "git-enterprise.example";
inline constexpr std::string_view kSecondPublicGitHost = "git-public-second.example";

inline constexpr ConstantMap gitHostnameConfig{
    std::pair<std::string_view, gitMap>{kPublicGitHost, {}},
    std::pair<std::string_view, gitMap>{kEnterpriseGitHost, {}},
    std::pair<std::string_view, gitMap>{kSecondPublicGitHost, {}},
};

}  // namespace serverlibs::server::codelibrary
