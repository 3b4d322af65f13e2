#pragma once
// Option parsing. Options are written with one or two dashes ("-cid", "--id"), optionally as
// name=value; there is no bundling of short names and no prefix matching. A switch never takes
// the next word; every other option takes the next word as its value, even one that starts with
// "-". Parsing stops at the first word that is not an option (or after "--"); the words from
// there on are the positional arguments. The last occurrence of a scalar option wins; a
// repeatable option collects every occurrence.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "base/errors/result.h"
#include "cli/flag.h"

namespace cli {

struct FlagState {
  bool set = false;
  std::vector<std::string> values;  // every occurrence's text, in order
  std::int64_t number = 0;          // integer options: the last value
};

struct ParsedFlags {
  std::vector<FlagState> states;  // one per option, in the order of the option list
  // The positional arguments; on a failure, the words after the failing option (and its value).
  std::vector<std::string> rest;
};

// Parses `args` against `flags`. On a usage error (unknown option, missing value, bad number or
// switch value, malformed option) the error says why and the value still holds what was read.
base::Result<ParsedFlags> ParseFlags(const std::vector<Flag>& flags,
                                     std::span<const std::string> args);

}  // namespace cli
