#include "config/constants.h"

#include <cctype>

namespace config {

const std::string PluginVersion = std::to_string(PluginMajor) + "." + std::to_string(PluginMinor) +
                                  "." + std::to_string(PluginBuild);

std::string APIServer;

std::map<std::string, std::string> Help = {
    {"PluginName", std::string(PluginName)},
    {"Version", PluginVersion},
};

std::string Const::Flag() const {
  std::string out = name_;
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string Const::EnvVar() const {
  std::string out = "ORBITRA_";
  for (char c : name_) out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace config
