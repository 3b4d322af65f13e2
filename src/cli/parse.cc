/*
 * Reads the command line from left to right, matches each option word to the option list and
 * records its value in the state at the same index. The loop index is the shared cursor: taking a
 * value moves it on, and where it stands when parsing ends or fails is where the remaining words
 * begin. A failure returns the partly filled result together with the error.
 */
#include "cli/parse.h"

#include <charconv>
#include <string_view>

namespace cli {
namespace {

int FindFlag(const std::vector<Flag>& flags, std::string_view name) {
  for (std::size_t i = 0; i < flags.size(); ++i) {
    if (flags[i].HasName(name)) return static_cast<int>(i);
  }
  return -1;
}

bool ParseSwitch(std::string_view text, bool* out) {
  for (std::string_view yes : {"1", "t", "T", "true", "TRUE", "True"}) {
    if (text == yes) return *out = true;
  }
  for (std::string_view no : {"0", "f", "F", "false", "FALSE", "False"}) {
    if (text == no) {
      *out = false;
      return true;
    }
  }
  return false;
}

bool ParseInteger(std::string_view text, std::int64_t* out) {
  // from_chars accepts a minus but no plus, so one leading plus is dropped first.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, *out, 10);
  return ec == std::errc() && ptr == end;
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

}  // namespace

base::Result<ParsedFlags> ParseFlags(const std::vector<Flag>& flags,
                                     std::span<const std::string> args) {
  ParsedFlags parsed;
  parsed.states.resize(flags.size());
  std::size_t i = 0;
  // Captures the cursor by reference, so each failing branch first steps it past the words it
  // used. For "--limit ten next" taking the value moves it to 1, the branch moves it to 2, and the
  // rest is "next".
  auto fail = [&](std::string reason) {
    parsed.rest.assign(args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
    return base::Result<ParsedFlags>(std::move(parsed), base::Error::New(std::move(reason)));
  };
  for (; i < args.size(); ++i) {
    const std::string& word = args[i];
    if (word == "--") {
      ++i;
      break;
    }
    // The cursor stays on this word, which becomes the first positional one, unlike "--", which is
    // skipped. A lone "-" and an empty word end up here too.
    if (word.size() < 2 || word[0] != '-') break;
    std::string_view body(word);
    body.remove_prefix(word[1] == '-' ? 2 : 1);
    if (body.empty() || body.front() == '-' || body.front() == '=') {
      ++i;
      return fail("bad option syntax: " + word);
    }
    const std::size_t equals = body.find('=');
    // Without "=" the position is npos and substr gives the whole body. Cutting at the first "="
    // leaves later ones in the value: "--id=a=b" is "id" with "a=b".
    const std::string_view name = body.substr(0, equals);
    const bool inline_value = equals != std::string_view::npos;
    const int index = FindFlag(flags, name);
    if (index < 0) {
      ++i;
      return fail("unknown option: " + word);
    }
    const Flag& flag = flags[static_cast<std::size_t>(index)];
    FlagState& state = parsed.states[static_cast<std::size_t>(index)];
    std::string value;
    if (inline_value) {
      value = std::string(body.substr(equals + 1));
    } else if (!flag.TakesValue()) {
      value = "true";
    } else if (i + 1 < args.size()) {
      value = args[++i];
    } else {
      ++i;
      return fail("option needs a value: " + word);
    }
    if (flag.Kind == FlagKind::kBool) {
      bool on = false;
      if (!ParseSwitch(value, &on)) {
        ++i;
        return fail("invalid value " + Quoted(value) + " for option " + word + ": not a boolean");
      }
      value = on ? "true" : "false";
    } else if (flag.Kind == FlagKind::kInt) {
      if (!ParseInteger(value, &state.number)) {
        ++i;
        return fail("invalid value " + Quoted(value) + " for option " + word + ": not an integer");
      }
    }
    // Reached once the value has passed its check, so a refused occurrence neither marks the
    // option as given nor adds a text. A switch is stored as "true" or "false", an integer as
    // typed.
    state.set = true;
    state.values.push_back(std::move(value));
  }
  parsed.rest.assign(args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
  return parsed;
}

}  // namespace cli
