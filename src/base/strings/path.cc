#include "base/strings/path.h"

namespace base {

std::string CleanPath(std::string_view path) { return CleanPath(path, "/", '/'); }

std::string CleanPath(std::string_view path, std::string_view separators, char separator) {
  if (path.empty()) return ".";
  const bool rooted = separators.find(path.front()) != std::string_view::npos;
  // Written straight into the result: an element is appended and a ".." takes back the one
  // before it. Kept ".." elements can only lead, so their count tells whether there is an element
  // to take back.
  std::string out;
  out.reserve(path.size());
  if (rooted) out += separator;
  const std::size_t first = out.size();
  std::size_t kept = 0;
  std::size_t leading_dotdots = 0;
  std::size_t pos = 0;
  while (pos <= path.size()) {
    std::size_t end = path.find_first_of(separators, pos);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view element = path.substr(pos, end - pos);
    pos = end + 1;
    if (element.empty() || element == ".") continue;
    if (element == "..") {
      if (kept > leading_dotdots) {
        const std::size_t last = out.rfind(separator);
        out.resize(last == std::string::npos || last < first ? first : last);
        --kept;
        continue;
      }
      if (rooted) continue;
      ++leading_dotdots;
    }
    if (kept > 0) out += separator;
    out += element;
    ++kept;
  }
  return out.empty() ? "." : out;
}

}  // namespace base
