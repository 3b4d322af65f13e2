#pragma once
// The plug-in's fixed names and values: its name, namespace and version, the names of the request
// headers that identify it to the service, the template data of the usage texts and the naming rule
// of its own settings.
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace config {

inline constexpr std::string_view Plugin = "orbitra";
inline constexpr std::string_view PluginName = "orbitra";
// The namespace the plug-in adds to the host; every top-level command lives in it.
inline constexpr std::string_view PluginNameSpace = PluginName;
inline constexpr int PluginMajor = 1;
inline constexpr int PluginMinor = 5;
inline constexpr int PluginBuild = 5;

namespace internal {
// The version text made from the three numbers at compile time: constant data, no initialiser
// runs for it at load time.
struct VersionText {
  char chars[3 * 11 + 2] = {};
  std::size_t size = 0;
};
constexpr VersionText MakeVersionText(std::initializer_list<int> numbers) {
  VersionText text;
  for (int number : numbers) {
    if (text.size != 0) text.chars[text.size++] = '.';
    char digits[11] = {};
    std::size_t count = 0;
    do {
      digits[count++] = static_cast<char>('0' + number % 10);
      number /= 10;
    } while (number != 0);
    while (count != 0) text.chars[text.size++] = digits[--count];
  }
  return text;
}
inline constexpr VersionText kPluginVersion =
    MakeVersionText({PluginMajor, PluginMinor, PluginBuild});
}  // namespace internal

// "1.5.5", made from the three numbers above.
inline constexpr std::string_view PluginVersion(internal::kPluginVersion.chars,
                                                internal::kPluginVersion.size);

inline constexpr std::string_view RequestIDHeader = "Torvane-Orbitra-RequestId";
inline constexpr std::string_view RequestOriginHeader = "Torvane-Orbitra-RequestOrigin";

// Template data of the usage texts: "PluginName" and "Version". The command-not-found message adds
// "Command" to its own copy.
inline constexpr std::pair<std::string_view, std::string_view> Help[] = {
    {"PluginName", PluginName},
    {"Version", PluginVersion},
};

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
