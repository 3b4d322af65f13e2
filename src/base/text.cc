/*
 * Changes ASCII case byte by byte through the inline char overloads, and cleans paths by keeping a
 * stack of elements that is joined at the end. The elements are views into the caller's path, so
 * nothing is copied until the join.
 */
#include "base/text.h"

#include <vector>

namespace base {

std::string AsciiLower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = AsciiLower(c);
  return out;
}

std::string AsciiUpper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = AsciiUpper(c);
  return out;
}

std::string CleanPath(std::string_view path) { return CleanPath(path, "/", '/'); }

std::string CleanPath(std::string_view path, std::string_view separators, char separator) {
  if (path.empty()) return ".";
  const bool rooted = separators.find(path.front()) != std::string_view::npos;
  std::vector<std::string_view> kept;
  std::size_t pos = 0;
  // The end itself is a valid start, giving an empty element after a trailing separator; pos then
  // passes size() and the loop ends.
  while (pos <= path.size()) {
    std::size_t end = path.find_first_of(separators, pos);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view element = path.substr(pos, end - pos);
    pos = end + 1;
    if (element.empty() || element == ".") continue;
    if (element == "..") {
      // A kept ".." cannot be taken back, so "../.." keeps both.
      if (!kept.empty() && kept.back() != "..") {
        kept.pop_back();
      } else if (!rooted) {
        kept.push_back(element);
      }
      continue;
    }
    kept.push_back(element);
  }
  std::string out = rooted ? std::string(1, separator) : std::string();
  for (std::size_t i = 0; i < kept.size(); ++i) {
    if (i > 0) out += separator;
    out += kept[i];
  }
  return out.empty() ? "." : out;
}

}  // namespace base
