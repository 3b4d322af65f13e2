#include "utils/readers.h"

#include <re2/re2.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <iterator>
#include <sstream>
#include <vector>

#include "i18n/i18n.h"
#include "runtime/common/file_helpers/file_helpers.h"
#include "utils/text.h"

namespace utils {
namespace {

// The lexically cleaned form of a POSIX path: repeated separators collapsed, "." dropped, ".."
// resolved against the element before it.
std::string CleanPath(std::string_view path) {
  if (path.empty()) return ".";
  const bool rooted = path.front() == '/';
  std::vector<std::string_view> kept;
  size_t pos = 0;
  while (pos <= path.size()) {
    size_t end = path.find('/', pos);
    if (end == std::string_view::npos) end = path.size();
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
  std::string out = rooted ? "/" : "";
  for (size_t i = 0; i < kept.size(); ++i) {
    if (i > 0) out += '/';
    out += kept[i];
  }
  return out.empty() ? "." : out;
}

std::string AsciiLower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

}  // namespace

base::Result<std::string> FileReader(const std::string& path) {
  struct stat info;
  if (::stat(path.c_str(), &info) != 0) {
    return base::Error::New(std::string(std::strerror(errno)) + ": " + path);
  }
  if (S_ISDIR(info.st_mode)) return base::Error::New(i18n::T("not_a_file"));
  return runtime::common::file_helpers::ReadFile(CleanPath(path));
}

base::Result<std::string> ReaderToBuffer(std::istream& data) {
  std::string buffer((std::istreambuf_iterator<char>(data)), std::istreambuf_iterator<char>());
  if (data.bad()) return base::Error::New("read error");
  return buffer;
}

base::Result<std::string> ReadStringFromFile(const std::string& path) { return FileReader(path); }

bool IsValidOrbitraType(std::string_view typeStr) {
  if (AsciiLower(typeStr).find("terraform") == std::string::npos) return false;
  const RE2 pattern("^terraform_v0\\.(?:11|12|13)(?:\\.\\d+)?$");
  return RE2::FullMatch(AsciiLower(TrimSpace(typeStr)), pattern);
}

}  // namespace utils
