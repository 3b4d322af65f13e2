#pragma once
// The member a key of the input fills, for the walker of base/records/record.h: each record's keys
// in blocks of sixteen bytes for SSE2 comparisons in place, with the exact and the case-folded
// lookups behind them (record_keys.cc).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace base::detail {

inline constexpr std::uint32_t kFnvBasis = 2166136261u;
inline constexpr std::uint32_t kFnvPrime = 16777619u;

inline std::uint32_t KeyHash(std::string_view key) {
  std::uint32_t h = kFnvBasis;
  for (char c : key) h = (h ^ static_cast<unsigned char>(c)) * kFnvPrime;
  return h;
}

// The keys of a record's members (views of the members' own texts), and the member an input key
// fills: exact key, else the first whose key equals it without regard to case (folded keys are
// compared by hash first).
class KeyIndex {
 public:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  // Capacity for all members at once: the table is built member by member at first use.
  void Reserve(std::size_t members) {
    blocks_.reserve(members);
    keys_.reserve(members);
    folded_.reserve(members);
    folded_hashes_.reserve(members);
  }
  // `plain`: no byte of the key is one the reader stops at in a text.
  void Add(std::string_view key, std::string_view folded, bool plain) {
    for (std::string_view k : keys_) unique_ = unique_ && k != key;
    keys_.push_back(key);
    KeyBlock block{};
    std::memcpy(block.bytes, key.data(), key.size() < 16 ? key.size() : 16);
    block.size = key.size();
    block.beyond = key.size() < 16 ? (0xffffu << key.size()) & 0xffffu : 0;
    // A key of plain bytes stands in the input as it is, followed by `":`.
    if (plain && key.size() + 2 <= 16) {
      std::memcpy(block.colon, block.bytes, sizeof block.colon);
      block.colon[key.size()] = '"';
      block.colon[key.size() + 1] = ':';
      block.colon_beyond = (0xffffu << (key.size() + 2)) & 0xffffu;
    } else {
      block.colon_beyond = kNoColonBlock;
    }
    blocks_.push_back(block);
    folded_.push_back(folded);
    folded_hashes_.push_back(KeyHash(folded));
  }
  // `hint` is tried first.
  std::size_t Find(std::string_view key, std::size_t hint) const;
  // True when `key` is exactly the key of member `i` (< the number of members).
  [[gnu::always_inline]] bool Is(std::size_t i, std::string_view key) const {
    const std::string_view k = keys_[i];
    if (k.size() != key.size()) return false;
    // Keys are short: compared eight bytes at a time, the last block overlapping the one before.
    const char* a = k.data();
    const char* b = key.data();
    std::size_t n = k.size();
    if (n >= 8) {
      for (; n > 8; n -= 8, a += 8, b += 8) {
        if (Load8(a) != Load8(b)) return false;
      }
      return Load8(a + n - 8) == Load8(b + n - 8);
    }
    for (std::size_t j = 0; j < n; ++j) {
      if (a[j] != b[j]) return false;
    }
    return true;
  }
  // The same for a key with at least sixteen bytes readable from its start (a key standing in
  // the input text, away from its end): keys of up to sixteen bytes are compared in one block.
  [[gnu::always_inline]] bool IsInText(std::size_t i, std::string_view key) const {
#if defined(__SSE2__)
    const KeyBlock& b = blocks_[i];
    if (b.size != key.size()) return false;
    if (b.size > 16) return Is(i, key);
    const __m128i given = _mm_loadu_si128(reinterpret_cast<const __m128i*>(key.data()));
    const __m128i own = _mm_load_si128(reinterpret_cast<const __m128i*>(b.bytes));
    const unsigned same = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(given, own)));
    return (same | b.beyond) == 0xffff;
#else
    return Is(i, key);
#endif
  }
  bool unique() const { return unique_; }
  // The member whose key stands at `at` followed by `":` (sixteen bytes readable from there, the
  // key's opening quote just before): member `hint`, or where keys are unique the one after it;
  // else kNone. The member's key has `size(i)` bytes. `n`: the number of members, which the
  // walk holds at hand.
  [[gnu::always_inline]] std::size_t MatchAt(const char* at, std::size_t hint,
                                             std::size_t n) const {
#if defined(__SSE2__)
    const __m128i given = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    const std::size_t stop = std::min(n, hint + (unique_ ? 2 : 1));
    for (std::size_t i = hint; i < stop; ++i) {
      const KeyBlock& b = blocks_[i];
      const __m128i own = _mm_load_si128(reinterpret_cast<const __m128i*>(b.colon));
      const unsigned same = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(given, own)));
      if ((same | b.colon_beyond) == 0xffff) return i;
    }
#else
    static_cast<void>(at);
    static_cast<void>(hint);
    static_cast<void>(n);
#endif
    return kNone;
  }
  std::size_t size(std::size_t i) const { return blocks_[i].size; }

 private:
  // No block of the key and `":` (longer than sixteen bytes, or not plain).
  static constexpr unsigned kNoColonBlock = 0x10000;
  // A key's first sixteen bytes (zeros after its end), its length and one bit for each byte of
  // the block past its end; the same of the key followed by `":`.
  struct KeyBlock {
    alignas(16) char bytes[16];
    alignas(16) char colon[16];
    std::size_t size;
    unsigned beyond;
    unsigned colon_beyond;
  };
  static std::uint64_t Load8(const char* p) {
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    return w;
  }
  std::vector<KeyBlock> blocks_;
  std::vector<std::string_view> keys_, folded_;
  std::vector<std::uint32_t> folded_hashes_;
  bool unique_ = true;  // no two members share a key
};

}  // namespace base::detail
