// The content of a var file. It is refused exactly when a non-empty line does not hold exactly
// one "="; otherwise every non-empty line gives one entry, in order: the key without blanks, "=",
// and the value without Unicode white space at either end (read as strict UTF-8: a byte that is
// not part of a valid sequence is never white space).
#include <utf8proc.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "check.h"
#include "utils/tfvars.h"

namespace {

bool IsWhiteSpace(utf8proc_int32_t c) {
  switch (c) {
    case '\t':
    case '\n':
    case '\v':
    case '\f':
    case '\r':
    case ' ':
    case 0x85:
    case 0xA0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
      return true;
    default:
      return c >= 0x2000 && c <= 0x200A;
  }
}

std::string_view Trim(std::string_view text) {
  struct Point {
    size_t start, length;
    bool space;
  };
  std::vector<Point> points;
  const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
  for (size_t pos = 0; pos < text.size();) {
    utf8proc_int32_t c = -1;
    utf8proc_ssize_t n =
        utf8proc_iterate(bytes + pos, static_cast<utf8proc_ssize_t>(text.size() - pos), &c);
    const size_t length = n > 0 ? static_cast<size_t>(n) : 1;
    points.push_back({pos, length, n > 0 && IsWhiteSpace(c)});
    pos += length;
  }
  size_t first = 0, last = points.size();
  while (first < last && points[first].space) ++first;
  while (last > first && points[last - 1].space) --last;
  if (first == last) return {};
  const size_t start = points[first].start;
  return text.substr(start, points[last - 1].start + points[last - 1].length - start);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view content = fuzz::Bytes(data, size);
  std::vector<std::string> expected;
  bool valid = true;
  for (size_t pos = 0; pos <= content.size();) {
    size_t end = content.find('\n', pos);
    if (end == std::string_view::npos) end = content.size();
    const std::string_view line = content.substr(pos, end - pos);
    pos = end + 1;
    if (line.empty()) continue;
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos || line.find('=', equals + 1) != std::string_view::npos) {
      valid = false;
      break;
    }
    std::string key;
    for (char c : line.substr(0, equals)) {
      if (c != ' ') key += c;
    }
    expected.push_back(key + "=" + std::string(Trim(line.substr(equals + 1))));
  }

  base::Result<std::vector<std::string>> entries = utils::ParseVarFile(content);
  fuzz::Check(entries.ok() == valid, "a var file is refused exactly when a line is not key=value");
  if (!entries.ok()) {
    fuzz::Check(!entries.error().Message().empty(), "a refused var file has a message");
    return 0;
  }
  fuzz::Check(*entries == expected, "every line gives its trimmed entry");
  return 0;
}
