#pragma once
// The plug-in's fixed names and values: its name, namespace and version, the names of the request
// headers that identify it to the service, the data map of the usage texts and the naming rule of
// its own settings.
#include <map>
#include <string>
#include <string_view>

namespace config {

inline constexpr std::string_view Plugin = "orbitra";
inline constexpr std::string_view PluginName = "orbitra";
// The namespace the plug-in adds to the host; every top-level command lives in it.
inline constexpr std::string_view PluginNameSpace = PluginName;
inline constexpr int PluginMajor = 1;
inline constexpr int PluginMinor = 5;
inline constexpr int PluginBuild = 5;
// "1.5.5", made from the three numbers above.
extern const std::string PluginVersion;

inline constexpr std::string_view RequestIDHeader = "Torvane-Orbitra-RequestId";
inline constexpr std::string_view RequestOriginHeader = "Torvane-Orbitra-RequestOrigin";

// The service URL chosen for this process; empty until the plug-in's run sets it, once.
extern std::string APIServer;

// Template data of the usage texts: "PluginName" and "Version". The command-not-found message adds
// "Command".
extern std::map<std::string, std::string> Help;

// The name of one of the plug-in's own settings.
class Const {
 public:
  explicit Const(std::string name) : name_(std::move(name)) {}
  // The name in lower case, as an option name.
  std::string Flag() const;
  // "ORBITRA_" and the name in upper case, as an environment variable.
  std::string EnvVar() const;

 private:
  std::string name_;
};

}  // namespace config
