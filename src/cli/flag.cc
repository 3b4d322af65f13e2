/*
 * Builds option records and reads the names out of them. A record holds its names as one
 * comma-separated text, which Names splits anew on each call; matching, the long name and the help
 * line all work from that list, so its order matters.
 */
#include "cli/flag.h"

#include <utility>

namespace cli {
namespace {

// Strips spaces only, not tabs. The result is a view into the caller's text.
std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

Flag MakeFlag(FlagKind kind, std::string name, std::string usage, std::int64_t default_value) {
  Flag flag;
  flag.Kind = kind;
  flag.Name = std::move(name);
  flag.Usage = std::move(usage);
  flag.Default = default_value;
  return flag;
}

}  // namespace

std::vector<std::string> Flag::Names() const {
  std::vector<std::string> names;
  std::string_view rest = Name;
  while (true) {
    const std::size_t comma = rest.find(',');
    // With no comma left, the length is npos and the part is all that remains: "help, h" gives
    // "help", then "h".
    std::string_view part = TrimBlanks(rest.substr(0, comma));
    if (!part.empty()) names.emplace_back(part);
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  return names;
}

std::string Flag::LongName() const {
  std::vector<std::string> names = Names();
  // The first name listed, whatever its length.
  return names.empty() ? std::string() : names.front();
}

bool Flag::HasName(std::string_view name) const {
  for (const std::string& own : Names()) {
    if (own == name) return true;
  }
  return false;
}

std::string Flag::HelpLine() const {
  std::string line;
  for (const std::string& name : Names()) {
    if (!line.empty()) line += ", ";
    // One-letter names get one dash, so "id, i" on a text option gives "--id value, -i value"
    // before the tab.
    line += name.size() == 1 ? "-" : "--";
    line += name;
    if (TakesValue()) line += " value";
  }
  line += '\t';
  line += Usage;
  return line;
}

Flag StringFlag(std::string name, std::string usage) {
  return MakeFlag(FlagKind::kString, std::move(name), std::move(usage), 0);
}
Flag IntFlag(std::string name, std::string usage, std::int64_t default_value) {
  return MakeFlag(FlagKind::kInt, std::move(name), std::move(usage), default_value);
}
Flag BoolFlag(std::string name, std::string usage) {
  return MakeFlag(FlagKind::kBool, std::move(name), std::move(usage), 0);
}
Flag StringSliceFlag(std::string name, std::string usage) {
  return MakeFlag(FlagKind::kStringSlice, std::move(name), std::move(usage), 0);
}

}  // namespace cli
