/*
 * Keeps header names in one spelling by passing each key through CanonicalHeaderKey before the map
 * is touched. An entry put into the map directly as "etag" is therefore not found by Get("etag"),
 * which looks for "Etag".
 */
#include "objectstorage/http/header.h"

#include "base/strings/ascii.h"

namespace objectstorage::http {

namespace {

bool IsTokenByte(unsigned char c) {
  // Drops control bytes, the blank, DEL and all non-ASCII bytes; the switch then drops the
  // separators.
  if (c <= ' ' || c >= 0x7F) return false;
  switch (c) {
    case '(':
    case ')':
    case '<':
    case '>':
    case '@':
    case ',':
    case ';':
    case ':':
    case '\\':
    case '"':
    case '/':
    case '[':
    case ']':
    case '?':
    case '=':
    case '{':
    case '}':
      return false;
    default:
      return true;
  }
}

}  // namespace

std::string CanonicalHeaderKey(std::string_view key) {
  for (char c : key) {
    if (!IsTokenByte(static_cast<unsigned char>(c))) return std::string(key);
  }
  std::string out(key);
  bool upper = true;
  for (char& c : out) {
    c = upper ? base::AsciiUpper(c) : base::AsciiLower(c);
    // A hyphen makes the next letter upper case: "content-TYPE" becomes "Content-Type".
    upper = c == '-';
  }
  return out;
}

void Header::Add(std::string_view key, std::string value) {
  (*this)[CanonicalHeaderKey(key)].push_back(std::move(value));
}

void Header::Set(std::string_view key, std::string value) {
  (*this)[CanonicalHeaderKey(key)] = {std::move(value)};
}

std::string Header::Get(std::string_view key) const {
  auto it = find(CanonicalHeaderKey(key));
  // A name can be present with no values, and front() on an empty vector is undefined. The result
  // does not tell a missing name from an empty value.
  if (it == end() || it->second.empty()) return "";
  return it->second.front();
}

std::vector<std::string> Header::Values(std::string_view key) const {
  auto it = find(CanonicalHeaderKey(key));
  if (it == end()) return {};
  return it->second;
}

void Header::Del(std::string_view key) { erase(CanonicalHeaderKey(key)); }

}  // namespace objectstorage::http
