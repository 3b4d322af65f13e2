#include "i18n/path.h"

#include "base/format.h"

namespace i18n {
namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Cleaning in the Windows form: a drive prefix ("C:") is kept as it is; the rest is cleaned
// element by element.
std::string CleanWindowsPath(std::string_view path) {
  std::string volume;
  if (path.size() >= 2 && path[1] == ':' &&
      ((path[0] >= 'a' && path[0] <= 'z') || (path[0] >= 'A' && path[0] <= 'Z'))) {
    volume = std::string(path.substr(0, 2));
    path.remove_prefix(2);
  }
  const bool rooted = !path.empty() && IsSeparator(path.front());
  std::vector<std::string_view> kept;
  size_t pos = 0;
  while (pos <= path.size()) {
    size_t end = pos;
    while (end < path.size() && !IsSeparator(path[end])) ++end;
    std::string_view element = path.substr(pos, end - pos);
    pos = end + 1;
    if (element.empty() || element == ".") continue;
    if (element == "..") {
      if (!kept.empty() && kept.back() != "..") {
        kept.pop_back();
      } else if (!rooted) {
        kept.push_back(element);
      }
      continue;
    }
    kept.push_back(element);
  }
  std::string out = volume;
  if (rooted) out += '\\';
  for (size_t i = 0; i < kept.size(); ++i) {
    if (i > 0) out += '\\';
    out += kept[i];
  }
  if (out.empty()) out = ".";
  return out;
}

}  // namespace

base::Result<std::string> OrbitraFilePathJoin(std::string_view root,
                                              const std::vector<std::string_view>& elements) {
  std::string joined;
  bool any = false;
  auto add = [&](std::string_view element) {
    if (element.empty()) return;
    if (any) joined += '\\';
    joined += element;
    any = true;
  };
  add(root);
  for (std::string_view element : elements) add(element);
  std::string path = any ? CleanWindowsPath(joined) : std::string();
  if (path.compare(0, root.size(), root) != 0) {
    return base::Error::New("Path = " + base::QuoteText(path) + ", should be relative to " +
                            base::QuoteText(root));
  }
  return path;
}

}  // namespace i18n
