#pragma once
// Option records of the command-line framework. An option's names come from one text, the long
// name first, then a comma and the short name ("id, i"); the text is kept exactly as declared,
// because the host is told about options by that text.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

enum class FlagKind {
  kString,       // one text value
  kInt,          // one integer value
  kBool,         // a switch; never takes the next word as its value
  kStringSlice,  // one text value per occurrence, collected in command-line order
};

// Every kind but the switch takes a value.
constexpr bool TakesValue(FlagKind kind) { return kind != FlagKind::kBool; }

struct Flag {
  FlagKind Kind = FlagKind::kString;
  std::string Name;          // "id, i", stored as declared
  std::string Usage;         // help text, already translated
  std::int64_t Default = 0;  // integer options only: the value when not given

  // The names addressed on the command line: `Name` split at every comma, each part trimmed of
  // blanks ("scheme , s" gives "scheme" and "s"); empty parts are dropped.
  std::vector<std::string> Names() const;
  // The long name: the first of `Names()`.
  std::string LongName() const;
  bool HasName(std::string_view name) const;
  bool TakesValue() const { return cli::TakesValue(Kind); }
  // The option's line in command help: each name with two dashes (one for a one-letter name),
  // followed by " value" when the option takes one, joined by ", ", then a tab and the usage.
  // Defaults are not shown.
  std::string HelpLine() const;
};

Flag StringFlag(std::string name, std::string usage);
Flag IntFlag(std::string name, std::string usage, std::int64_t default_value);
Flag BoolFlag(std::string name, std::string usage);
Flag StringSliceFlag(std::string name, std::string usage);

}  // namespace cli
