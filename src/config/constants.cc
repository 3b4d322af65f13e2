/*
 * Derives a setting's option and environment-variable names from one stored name by changing its
 * case.
 */
#include "config/constants.h"

#include <cctype>

#include "base/strings/ascii.h"

namespace config {

std::string Const::Flag() const { return base::AsciiLower(name_); }

std::string Const::EnvVar() const {
  std::string out = "ORBITRA_";
  out += base::AsciiUpper(name_);
  return out;
}

}  // namespace config
