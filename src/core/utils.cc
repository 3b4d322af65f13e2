/*
 * Matches JSON media types, looks up texts in lists, and builds the results behind ValidateStruct
 * and ConvertSlice. Those templates do the type-dependent work and pass plain texts here: report
 * lines to ValidationFailure, encoded JSON to ConvertJsonList.
 */
#include "core/utils.h"

#include <re2/re2.h>
#include <strings.h>

#include <algorithm>
#include <cstring>

#include "base/json/json.h"
#include "base/memory/no_destructor.h"

namespace core {
namespace {

// The size check comes first because a string_view need not end in a null, so strncasecmp could
// read past it. After the prefix only the end or ';' may follow: "application/jsonx" matches 16
// characters, then fails on the x.
bool IsMediaType(std::string_view mime_type, std::string_view type) {
  if (mime_type.size() < type.size()) return false;
  if (strncasecmp(mime_type.data(), type.data(), type.size()) != 0) return false;
  return mime_type.size() == type.size() || mime_type[type.size()] == ';';
}

}  // namespace

bool IsJSONMimeType(std::string_view mime_type) {
  return IsMediaType(mime_type, "application/json") ||
         IsMediaType(mime_type, "application/merge-patch+json");
}

bool IsJSONPatchMimeType(std::string_view mime_type) {
  return IsMediaType(mime_type, "application/json-patch+json");
}

std::string UserHomeDir(const platform::EnvSnapshot& env) { return platform::UserHomeDir(env); }

bool SliceContains(const std::vector<std::string>& list, std::string_view text) {
  for (const std::string& item : list) {
    if (item == text) return true;
  }
  return false;
}

namespace detail {

base::Error ValidationFailure(std::string_view name, const std::vector<std::string>& lines) {
  // No report lines means the record passed, and the empty Error signals success.
  if (lines.empty()) return {};
  std::string text = std::string(name) + " failed validation:\n";
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += '\n';
    text += lines[i];
  }
  return base::Error::New(std::move(text));
}

base::Result<std::vector<std::string>> ConvertJsonList(const std::string& json) {
  // The pattern is compiled on first use.
  static const base::NoDestructor<RE2> list(R"(\[(\S*)\])");
  std::string inner;
  std::vector<std::string> pieces;
  auto split = [&pieces](std::string_view text) {
    size_t start = 0;
    for (;;) {
      const size_t comma = text.find(',', start);
      // For the last piece comma is npos, and substr cuts the oversized count down to the end of
      // the text.
      pieces.emplace_back(text.substr(start, comma - start));
      if (comma == std::string_view::npos) break;
      start = comma + 1;
    }
  };
  // \S* matches only when no whitespace stands between the brackets; otherwise the whole text is
  // split below, brackets included.
  if (RE2::PartialMatch(json, *list, &inner) && !inner.empty()) {
    split(inner);
    for (std::string& piece : pieces) {
      // Unquoted pieces such as 1 stay as written; a quoted one such as "a" is parsed, which
      // removes the quotes and resolves escapes.
      if (piece.size() < 2 || piece.front() != '"' || piece.back() != '"') continue;
      auto value = base::ParseJson(piece);
      if (value.ok() && value->is_string() && !value->get<std::string>().empty()) {
        piece = value->get<std::string>();
      }
    }
    return pieces;
  }
  if (!json.empty()) {
    split(json);
    return pieces;
  }
  return base::Error::New("An error occurred while converting 'slice' to string slice");
}

}  // namespace detail
}  // namespace core
