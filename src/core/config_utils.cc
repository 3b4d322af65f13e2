/*
 * Collects a service's settings into one property map and applies some of them to a BaseService.
 * The sources are tried in a fixed order and the first with a property supplies the whole map;
 * nothing is merged. The credentials file and the environment both pass through
 * ParsePropertyStrings, which picks the names under the service prefix, while the bindings are
 * decoded from JSON and given the same kind of names. ConfigureService works on the finished map
 * and does not know which source filled it.
 */
#include "core/config_utils.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <fstream>

#include "base/memory/no_destructor.h"
#include "base/records/record.h"
#include "base/strings/ascii.h"
#include "core/base_service.h"
#include "core/utils.h"

namespace core {
namespace {

constexpr char kCredentialsFileName[] = "torvane-credentials.env";
// In characters, counting a carriage return but not the line feed: a line of 65536 is kept, one
// more character stops ReadLines.
constexpr size_t kLongestLine = 64 * 1024;

// The result is a view into the argument, so it must not outlive that text. Text of blanks alone
// gives an empty view.
std::string_view Trim(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\r\n\v\f";
  const size_t start = text.find_first_not_of(kBlanks);
  if (start == std::string_view::npos) return {};
  return text.substr(start, text.find_last_not_of(kBlanks) - start + 1);
}

// MY_SERVICE_ for my-service.
std::string Prefix(std::string_view service_name) {
  // Hyphens are the one character replaced: my.service gives MY.SERVICE_.
  std::string prefix = base::AsciiUpper(service_name);
  std::replace(prefix.begin(), prefix.end(), '-', '_');
  return prefix + "_";
}

// The lines of a file, each without its line break (and a carriage return before it); a line
// longer than the limit ends the reading, with the lines before it kept.
std::vector<std::string> ReadLines(std::istream& in) {
  std::vector<std::string> lines;
  std::string line;
  char c;
  // Reading by character lets the limit apply before an overlong line is held in memory.
  while (in.get(c)) {
    if (c == '\n') {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(std::move(line));
      // A moved-from string has an unspecified value, so it is emptied before the next line is
      // gathered.
      line.clear();
    } else if (line.size() == kLongestLine) {
      return lines;
    } else {
      line += c;
    }
  }
  // Keeps a last line that has no line break; a file ending in one adds no empty line here.
  if (!line.empty()) {
    if (line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
  }
  return lines;
}

// The Cloud Foundry bindings: service labels to their service records.
struct Credential {
  std::string URL;
  std::string Username;
  std::string Password;
  std::string APIKey;
  static const base::Record<Credential>& Describe() {
    static const base::NoDestructor<base::Record<Credential>> record(
        "credential", {
                          base::WhenSet("url", &Credential::URL),
                          base::WhenSet("username", &Credential::Username),
                          base::WhenSet("password", &Credential::Password),
                          base::WhenSet("apikey", &Credential::APIKey),
                      });
    return *record;
  }
};

struct Service {
  std::string Name;
  // Stays empty for a record without credentials, which LoadFromVCAPServices passes on as none.
  std::optional<Credential> Credentials;
  static const base::Record<Service>& Describe() {
    static const base::NoDestructor<base::Record<Service>> record(
        "service", {
                       base::WhenSet("name", &Service::Name),
                       base::WhenSet("credentials", &Service::Credentials),
                   });
    return *record;
  }
};

using Bindings = std::map<std::string, std::vector<Service>>;

// The credentials of the first record named after the service, else of the first record under
// the label of that name; none when VCAP_SERVICES is unset or does not decode.
std::optional<Credential> LoadFromVCAPServices(std::string_view service_name,
                                               const Environment& env) {
  const std::string text = env.Get(platform::EnvServiceBindings);
  Bindings bindings;
  if (text.empty() || base::DecodeJson(text, bindings)) return std::nullopt;
  // The map iterates in label order, so with two records of the same name the one under the
  // alphabetically first label wins, whatever the order in the JSON.
  for (const auto& [label, services] : bindings) {
    for (const Service& service : services) {
      // The search ends at the first match even when that record has no credentials; the label is
      // not tried then.
      if (service.Name == service_name) return service.Credentials;
    }
  }
  // Reached only when no record under any label has the name, so a name match beats a label match.
  auto label = bindings.find(std::string(service_name));
  if (label == bindings.end() || label->second.empty()) return std::nullopt;
  return label->second.front().Credentials;
}

// A 32-bit decimal integer, 0 for anything else.
int ParseInt(const Properties& properties, const char* key) {
  auto it = properties.find(key);
  if (it == properties.end()) return 0;
  std::string_view text = it->second;
  // std::from_chars takes a minus but no plus. "+5" becomes 5, while "+-5" keeps its plus and so
  // gives 0 instead of -5.
  if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be consumed and in range: "5s" and "3000000000" both give 0.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return 0;
  return value;
}

}  // namespace

std::optional<bool> ParseBool(std::string_view text) {
  for (std::string_view t : {"1", "t", "T", "TRUE", "true", "True"}) {
    if (text == t) return true;
  }
  for (std::string_view f : {"0", "f", "F", "FALSE", "false", "False"}) {
    if (text == f) return false;
  }
  return std::nullopt;
}

std::optional<Properties> ParsePropertyStrings(std::string_view service_name,
                                               const std::vector<std::string>& lines) {
  if (lines.empty()) return std::nullopt;
  const std::string prefix = Prefix(service_name);
  Properties properties;
  for (const std::string& raw : lines) {
    const std::string_view line = Trim(raw);
    if (line.empty() || line.front() == '#') continue;
    // The first equals sign splits the line, so a value may contain more of them: "a=b=c" has the
    // value "b=c".
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    const std::string_view name = line.substr(0, eq);
    // The match is case-sensitive and needs at least one character after the prefix. For a service
    // named my, MY_SERVICE_URL also matches, as SERVICE_URL.
    if (!name.starts_with(prefix) || name.size() <= prefix.size()) continue;
    // A later line replaces an earlier one of the same name. An empty value is stored too, and is
    // enough to make this source the chosen one.
    properties[std::string(name.substr(prefix.size()))] = std::string(Trim(line.substr(eq + 1)));
  }
  if (properties.empty()) return std::nullopt;
  return properties;
}

// Takes the first existing file of three places: the path named in the environment, the working
// directory, then home. Once a file is chosen the other places are not tried, even if it has
// nothing for this service.
std::optional<Properties> GetServicePropertiesFromCredentialFile(std::string_view service_name,
                                                                 const Environment& env) {
  std::string path;
  const std::string given = env.Get(platform::EnvCredentialsFile);
  const std::string working = env.WorkingDirectory();
  const std::string home = env.HomeDirectory();
  if (!given.empty() && env.Exists(given)) {
    path = given;
  } else if (!working.empty() && env.Exists(working + "/" + kCredentialsFileName)) {
    path = working + "/" + kCredentialsFileName;
  } else if (!home.empty() && env.Exists(home + "/" + kCredentialsFileName)) {
    // An empty home is never searched: that would be the working directory's relative path.
    path = home + "/" + kCredentialsFileName;
  }
  if (path.empty()) return std::nullopt;
  // Binary mode leaves carriage returns in the data on every platform; ReadLines removes them.
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  return ParsePropertyStrings(service_name, ReadLines(file));
}

std::optional<Properties> GetServicePropertiesFromEnvironment(std::string_view service_name,
                                                              const Environment& env) {
  return ParsePropertyStrings(service_name, env.Entries());
}

std::optional<Properties> GetServicePropertiesFromVCAP(std::string_view service_name,
                                                       const Environment& env) {
  const std::optional<Credential> credentials = LoadFromVCAPServices(service_name, env);
  if (!credentials) return std::nullopt;
  Properties properties;
  for (const auto& [value, property] :
       {std::pair{&credentials->URL, "URL"}, std::pair{&credentials->Username, "USERNAME"},
        std::pair{&credentials->Password, "PASSWORD"}, std::pair{&credentials->APIKey, "APIKEY"}}) {
    if (!value->empty()) properties[property] = *value;
  }
  // Checked before AUTH_TYPE is added, since that entry alone would make empty credentials look
  // like a source with settings.
  if (properties.empty()) return std::nullopt;
  const bool basic = properties.count("USERNAME") > 0 || properties.count("PASSWORD") > 0;
  // An API key outweighs a user name: both together give "iam", a user name alone gives "basic",
  // and a URL alone gives "iam".
  properties["AUTH_TYPE"] = properties.count("APIKEY") == 0 && basic ? "basic" : "iam";
  return properties;
}

base::Result<std::optional<Properties>> GetServiceProperties(std::string_view service_name,
                                                             const Environment& env) {
  if (service_name.empty()) return base::Error::New("serviceName was not specified");
  if (auto p = GetServicePropertiesFromCredentialFile(service_name, env)) return p;
  if (auto p = GetServicePropertiesFromEnvironment(service_name, env)) return p;
  return GetServicePropertiesFromVCAP(service_name, env);
}

// Applies the settings in turn without undoing earlier ones. A refused URL returns before the
// others are looked at. USERNAME, AUTH_TYPE and the like are not read here.
base::Error BaseService::ConfigureService(std::string_view service_name, const Environment& env) {
  auto properties = GetServiceProperties(service_name, env);
  if (!properties.ok()) return properties.error();
  // Finding no settings is a success that leaves the service as it was.
  if (!properties->has_value()) return {};
  const Properties& p = **properties;
  auto value = [&](const char* key) -> std::optional<std::string> {
    auto it = p.find(key);
    return it == p.end() ? std::nullopt : std::optional<std::string>(it->second);
  };
  // An empty URL is passed over, so the service keeps the one it has.
  if (auto url = value("URL"); url && !url->empty()) {
    if (base::Error e = SetServiceURL(*url)) return e;
  }
  if (auto v = value("DISABLE_SSL"); v && ParseBool(*v).value_or(false)) DisableSSLVerification();
  // Unlike the two switches around it, this one also acts on false and can turn compression off;
  // unreadable text leaves it unchanged.
  if (auto v = value("ENABLE_GZIP")) {
    if (auto on = ParseBool(*v)) SetEnableGzipCompression(*on);
  }
  if (auto v = value("ENABLE_RETRIES"); v && ParseBool(*v).value_or(false)) {
    // A missing or unreadable number is passed on as 0; the interval counts in seconds.
    EnableRetries(ParseInt(p, "MAX_RETRIES"), std::chrono::seconds(ParseInt(p, "RETRY_INTERVAL")));
  }
  return {};
}

}  // namespace core
