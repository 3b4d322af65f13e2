#include "i18n/path.h"

#include "base/format/format.h"
#include "base/strings/path.h"

namespace i18n {
namespace {

// Cleaning in the Windows form ("\" and "/" both separators): a drive prefix ("C:") is kept as it
// is and the rest is cleaned element by element; a drive with nothing after it stays "C:".
std::string CleanWindowsPath(std::string_view path) {
  std::string volume;
  if (path.size() >= 2 && path[1] == ':' &&
      ((path[0] >= 'a' && path[0] <= 'z') || (path[0] >= 'A' && path[0] <= 'Z'))) {
    volume = std::string(path.substr(0, 2));
    path.remove_prefix(2);
  }
  std::string rest = base::CleanPath(path, "\\/", '\\');
  if (!volume.empty() && rest == ".") return volume;
  return volume + rest;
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
