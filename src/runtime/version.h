#pragma once
// The runtime's own version. It is stamped into the plug-in metadata of the handshake and into the
// core configuration file at every record save.
#include <cstdint>
#include <string>

namespace runtime {

struct VersionType {
  int64_t Major = 0;
  int64_t Minor = 0;
  int64_t Build = 0;

  // Empty for 0.0.0, otherwise "major.minor.build".
  std::string String() const {
    if (Major == 0 && Minor == 0 && Build == 0) return "";
    return std::to_string(Major) + "." + std::to_string(Minor) + "." + std::to_string(Build);
  }
};

inline constexpr VersionType Version{0, 3, 0};

}  // namespace runtime
