#pragma once
// The object-storage probe runs one facility of the object-storage client per subcommand, so that
// tests can drive the library as a separate process:
//
//   objectstorage_probe <subcommand> [arguments] [--flag value]...
//
// A subcommand prints its result and a line feed on standard output and exits 0; a failed
// operation prints the error's text and a line feed on standard output and exits 1; a usage error
// goes to standard error and exits 2.
//
// Each subcommand lives in a file of its own; the table in main.cc names it, its arguments and
// its flags.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace probe {

// The arguments of one subcommand: positional ones in order and "--name value" flags by name
// (a flag given twice keeps the later value; every value is kept in `all_flags`).
struct Args {
  std::vector<std::string> positional;
  std::map<std::string, std::string, std::less<>> flags;
  std::map<std::string, std::vector<std::string>, std::less<>> all_flags;

  std::optional<std::string> Flag(std::string_view name) const;
  // Every value given for a flag, in order.
  std::vector<std::string> FlagValues(std::string_view name) const;
};

// Prints the text and a line feed on standard output; returns the exit code 0.
int Print(std::string_view text);
// Prints the text of a failed operation and a line feed on standard output; returns 1.
int Fail(std::string_view text);
// Prints "objectstorage_probe: <text>" on standard error; returns 2.
int UsageError(std::string_view text);
// All of standard input.
std::string ReadStandardInput();
// Reads an integer given in decimal or, with "0x", in hexadecimal; nothing when it does not read.
std::optional<long long> ParseInteger(std::string_view text);

struct HeaderFlag {
  std::string name;
  std::string value;
};
// A "--header 'Name: value'" value: the name before the first colon, the value after it without
// one leading blank; nothing without a colon.
std::optional<HeaderFlag> SplitHeaderFlag(const std::string& text);

using RunFunction = int (*)(const Args&);

}  // namespace probe
