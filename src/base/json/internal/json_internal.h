#pragma once
// Pieces shared by the JSON reader and writer.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <unordered_set>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace base::detail {

// The bytes that end a run of plain characters in a JSON string, read or written: the quote, the
// backslash, control characters and the first byte of a multi-byte character; and, for a style
// that escapes them, "<", ">" and "&".
struct StopBytes {
  bool stop[256];
};
constexpr StopBytes MakeStopBytes(bool html) {
  StopBytes t{};
  for (int c = 0; c < 256; ++c) {
    t.stop[c] = c == '"' || c == '\\' || c < 0x20 || c >= 0x80;
    if (html && (c == '<' || c == '>' || c == '&')) t.stop[c] = true;
  }
  return t;
}
inline constexpr StopBytes kPlainStops = MakeStopBytes(false);
inline constexpr StopBytes kHtmlStops = MakeStopBytes(true);

#if defined(__SSE2__)
// The bytes of a block of sixteen that end a plain run, one bit each. As signed bytes, those below
// 0x20 and those from 0x80 up are the ones less than 0x20.
template <bool html>
[[gnu::always_inline]] inline unsigned StopBits(__m128i v) {
  __m128i s = _mm_or_si128(
      _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('"')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\\'))),
      _mm_cmplt_epi8(v, _mm_set1_epi8(0x20)));
  if constexpr (html) {
    s = _mm_or_si128(s, _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('<')),
                                                  _mm_cmpeq_epi8(v, _mm_set1_epi8('>'))),
                                     _mm_cmpeq_epi8(v, _mm_set1_epi8('&'))));
  }
  return static_cast<unsigned>(_mm_movemask_epi8(s));
}
#endif

// The end of the run of plain bytes (kPlainStops, or kHtmlStops with `html`) that starts at `pos`:
// sixteen bytes at a time where the processor has vector registers (every x86-64 does), then
// eight bytes at a time, each block tested for the stop bytes at once.
template <bool html = false>
[[gnu::always_inline]] inline std::size_t PlainRunEnd(std::string_view text, std::size_t pos) {
  const char* p = text.data() + pos;
  const char* end = text.data() + text.size();
#if defined(__SSE2__)
  {
    while (end - p >= 16) {
      const unsigned mask = StopBits<html>(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
      if (mask != 0) {
        return static_cast<std::size_t>(p - text.data()) +
               static_cast<std::size_t>(std::countr_zero(mask));
      }
      p += 16;
    }
  }
#endif
  constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
  constexpr std::uint64_t kHigh = 0x8080808080808080ULL;
  // A byte of the word that equals `c` is flagged (exact for the lowest one flagged).
  auto equal = [](std::uint64_t w, unsigned char c) {
    const std::uint64_t x = w ^ (kOnes * c);
    return (x - kOnes) & ~x;
  };
  if constexpr (std::endian::native == std::endian::little) {
    while (end - p >= 8) {
      std::uint64_t w;
      std::memcpy(&w, p, 8);
      // Zero after the xor, below 0x20, or the high bit set. Only bytes above the first flagged
      // one can be flagged wrongly, so the lowest flag is exact.
      std::uint64_t stops = equal(w, '"') | equal(w, '\\') | ((w - kOnes * 0x20) & ~w) | w;
      if constexpr (html) stops |= equal(w, '<') | equal(w, '>') | equal(w, '&');
      const std::uint64_t flags = stops & kHigh;
      if (flags != 0) {
        return static_cast<std::size_t>(p - text.data()) +
               static_cast<std::size_t>(std::countr_zero(flags) / 8);
      }
      p += 8;
    }
  }
  const bool* stop = html ? kHtmlStops.stop : kPlainStops.stop;
  while (p < end && !stop[static_cast<unsigned char>(*p)]) ++p;
  return static_cast<std::size_t>(p - text.data());
}

// The reader's SIMD scan for the end of a plain run: the stop byte (kPlainStops) at or after `p`,
// found in whole blocks of sixteen bytes; null when fewer than sixteen bytes remain before one is
// found, and the caller then reads the text by its scalar path. `checking`: for a reader that only
// checks a text (JsonReader::SkipString), bytes from 0x80 up stop nothing, as no byte sequence in
// a text is a syntax error.
template <bool checking = false>
[[gnu::always_inline]] inline const char* SimdPlainRunEnd(const char* p, const char* end) {
#if defined(__SSE2__)
  const __m128i quote = _mm_set1_epi8('"');
  const __m128i backslash = _mm_set1_epi8('\\');
  const __m128i control = _mm_set1_epi8(checking ? 0x1f : 0x20);
  if (end - p < 16) return nullptr;
  // Where the last whole block may start, compared as an address: one comparison a block, and
  // no pointer made past the text.
  const std::uintptr_t last = reinterpret_cast<std::uintptr_t>(end) - 16;
  while (true) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    // Checking: v <= 0x1f as unsigned bytes (the smaller of v and 0x1f is v itself); else v below
    // 0x20 as signed bytes, which takes the bytes from 0x80 up too.
    const __m128i controls =
        checking ? _mm_cmpeq_epi8(_mm_min_epu8(v, control), v) : _mm_cmplt_epi8(v, control);
    const __m128i stops = _mm_or_si128(
        _mm_or_si128(_mm_cmpeq_epi8(v, quote), _mm_cmpeq_epi8(v, backslash)), controls);
    const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(stops));
    if (mask != 0) return p + std::countr_zero(mask);
    p += 16;
    if (reinterpret_cast<std::uintptr_t>(p) > last) return nullptr;
  }
#else
  if constexpr (checking) {
    for (; p < end; ++p) {
      const auto c = static_cast<unsigned char>(*p);
      if (c == '"' || c == '\\' || c < 0x20) return p;
    }
    return nullptr;
  } else {
    const std::size_t run = PlainRunEnd(std::string_view(p, static_cast<std::size_t>(end - p)), 0);
    return p + run < end ? p + run : nullptr;
  }
#endif
}

// The value of a number literal as a double; beyond the double range an infinity, below it zero.
double RawNumberValue(std::string_view literal);

// Of the `n` members of an object as read, marks in `dropped` those that a later member with the
// same key replaces (of keys given more than once only the last counts, at its own position);
// returns how many are kept. `key(i)` is the i-th member's key.
template <class KeyAt>
std::size_t MarkReplacedMembers(std::size_t n, KeyAt key, std::vector<char>& dropped) {
  dropped.assign(n, 0);
  std::size_t kept = n;
  // A record of the service has a few dozen keys at most: comparing them is cheaper than hashing
  // every key into a set.
  constexpr std::size_t kHashFrom = 32;
  if (n < kHashFrom) {
    for (std::size_t i = 0; i + 1 < n; ++i) {
      const std::string_view first = key(i);
      for (std::size_t j = i + 1; j < n; ++j) {
        if (key(j) == first) {
          dropped[i] = 1;
          --kept;
          break;
        }
      }
    }
  } else {
    std::unordered_set<std::string_view> later;
    later.reserve(n);
    for (std::size_t i = n; i-- > 0;) {
      if (!later.insert(key(i)).second) {
        dropped[i] = 1;
        --kept;
      }
    }
  }
  return kept;
}

}  // namespace base::detail
