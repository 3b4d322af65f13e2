#pragma once
// UTF-8 as the system's runtime reads it: a byte sequence that is not a valid encoding (overlong
// forms, surrogates, values beyond U+10FFFF, cut sequences) is one invalid byte at a time.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace base {

inline constexpr std::uint32_t kReplacementCharacter = 0xFFFD;

// Decodes the character at the start of `text` into `cp` and returns its length in bytes; 0
// when the first byte does not begin a valid encoding (or `text` is empty).
std::size_t DecodeUtf8(std::string_view text, std::uint32_t& cp);

// Appends the UTF-8 encoding of `cp`; surrogates and values beyond U+10FFFF as U+FFFD.
void AppendUtf8(std::string& out, std::uint32_t cp);

// The number of characters, each invalid byte counting as one.
std::size_t CountUtf8(std::string_view text);

// The size of the longest start of `text` that holds at most `limit` bytes and does not split a
// character: a character that straddles byte `limit` is left out whole (an invalid byte is a
// character of its own). `text.size()` when the whole text fits.
std::size_t Utf8PrefixSize(std::string_view text, std::size_t limit);

}  // namespace base
