/*
 * Reads whole files and streams into strings and checks the names of template types. FileReader
 * looks at the path first, so that a missing file and a directory get their own messages, and only
 * then reads the content.
 */
#include "utils/readers.h"

#include <re2/re2.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <iterator>
#include <sstream>
#include <vector>

#include "base/strings/ascii.h"
#include "base/strings/path.h"
#include "i18n/i18n.h"
#include "runtime/common/file_helpers/file_helpers.h"
#include "utils/text.h"

namespace utils {

base::Result<std::string> FileReader(const std::string& path) {
  struct stat info;
  if (::stat(path.c_str(), &info) != 0) {
    return base::Error::New(std::string(std::strerror(errno)) + ": " + path);
  }
  // A directory passes stat, so it has to be refused before the read.
  if (S_ISDIR(info.st_mode)) return base::Error::New(i18n::T("not_a_file"));
  return runtime::common::file_helpers::ReadInputFile(base::CleanPath(path));
}

base::Result<std::string> ReaderToBuffer(std::istream& data) {
  // The extra parentheses keep this from being parsed as a function declaration.
  std::string buffer((std::istreambuf_iterator<char>(data)), std::istreambuf_iterator<char>());
  if (data.bad()) return base::Error::New("read error");
  return buffer;
}

base::Result<std::string> ReadStringFromFile(const std::string& path) { return FileReader(path); }

bool IsValidOrbitraType(std::string_view typeStr) {
  if (base::AsciiLower(typeStr).find("terraform") == std::string::npos) return false;
  // A patch needs a dot and digits, so "terraform_v0.12." and "terraform_v0.123" do not match,
  // while "terraform_v0.12.1" does.
  const RE2 pattern("^terraform_v0\\.(?:11|12|13)(?:\\.\\d+)?$");
  return RE2::FullMatch(base::AsciiLower(TrimSpace(typeStr)), pattern);
}

}  // namespace utils
