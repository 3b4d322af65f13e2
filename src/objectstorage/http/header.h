#pragma once
// HTTP header maps: several values per name, names kept in canonical form ("Content-Type") by
// the operations below. The map itself can still be filled under any key.
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace objectstorage::http {

// The canonical form of a header name: the first letter and each letter after a hyphen in upper
// case, the others in lower case. A name holding a byte that cannot be part of a header name
// (a blank, a control byte, a separator) is returned unchanged.
std::string CanonicalHeaderKey(std::string_view key);

class Header : public std::map<std::string, std::vector<std::string>> {
 public:
  using std::map<std::string, std::vector<std::string>>::map;

  // Appends a value under the canonical key.
  void Add(std::string_view key, std::string value);
  // Makes the value the only one under the canonical key.
  void Set(std::string_view key, std::string value);
  // The first value under the canonical key, or empty.
  std::string Get(std::string_view key) const;
  // The values under the canonical key.
  std::vector<std::string> Values(std::string_view key) const;
  void Del(std::string_view key);
};

}  // namespace objectstorage::http
