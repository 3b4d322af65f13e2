#include "config/constants.h"

#include <cctype>

#include "base/text.h"

namespace config {

const std::string PluginVersion = std::to_string(PluginMajor) + "." + std::to_string(PluginMinor) +
                                  "." + std::to_string(PluginBuild);

std::string APIServer;

std::map<std::string, std::string> Help = {
    {"PluginName", std::string(PluginName)},
    {"Version", PluginVersion},
};

std::string Const::Flag() const { return base::AsciiLower(name_); }

std::string Const::EnvVar() const {
  std::string out = "ORBITRA_";
  out += base::AsciiUpper(name_);
  return out;
}

}  // namespace config
