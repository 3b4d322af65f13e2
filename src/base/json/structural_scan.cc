#include "base/json/structural_scan.h"

#include <atomic>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#define ORBITRA_AVX2_SCAN 1
#endif

namespace base::detail {

namespace {

// The bytes of a block of 64 that matter to the scan, one bit each.
struct BlockBits {
  std::uint64_t quote = 0;
  std::uint64_t backslash = 0;
  std::uint64_t bracket = 0;  // [ { ] }: those that open have the bit 0x02, those that close not
  std::uint64_t comma = 0;
};

#if defined(__SSE2__)
[[gnu::always_inline]] inline BlockBits BitsOf(const char* p) {
  BlockBits b;
  const __m128i quote = _mm_set1_epi8('"');
  const __m128i backslash = _mm_set1_epi8('\\');
  const __m128i comma = _mm_set1_epi8(',');
  // '[' and '{', ']' and '}' differ only in the bit 0x20.
  const __m128i case_bit = _mm_set1_epi8(0x20);
  const __m128i open = _mm_set1_epi8('{');
  const __m128i close = _mm_set1_epi8('}');
  for (int i = 0; i < 4; ++i) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
    const __m128i folded = _mm_or_si128(v, case_bit);
    const auto bits = [](__m128i m) {
      return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(m)));
    };
    const int shift = 16 * i;
    b.quote |= bits(_mm_cmpeq_epi8(v, quote)) << shift;
    b.backslash |= bits(_mm_cmpeq_epi8(v, backslash)) << shift;
    b.comma |= bits(_mm_cmpeq_epi8(v, comma)) << shift;
    b.bracket |= bits(_mm_or_si128(_mm_cmpeq_epi8(folded, open), _mm_cmpeq_epi8(folded, close)))
                 << shift;
  }
  return b;
}
#else
inline BlockBits BitsOf(const char* p) {
  BlockBits b;
  for (int i = 0; i < 64; ++i) {
    const std::uint64_t bit = std::uint64_t{1} << i;
    switch (p[i]) {
      case '"':
        b.quote |= bit;
        break;
      case '\\':
        b.backslash |= bit;
        break;
      case ',':
        b.comma |= bit;
        break;
      case '[':
      case '{':
      case ']':
      case '}':
        b.bracket |= bit;
        break;
      default:
        break;
    }
  }
  return b;
}
#endif

// Bit i set when an odd number of bits from 0 to i are set.
[[gnu::always_inline]] inline std::uint64_t PrefixXor(std::uint64_t x) {
  x ^= x << 1;
  x ^= x << 2;
  x ^= x << 4;
  x ^= x << 8;
  x ^= x << 16;
  x ^= x << 32;
  return x;
}

// The scan's two steps over a block of 64 bytes, as every processor of the kind takes them: SSE2
// (the scalar fallback where there is none) and the prefix XOR by shifts.
struct PortableScan {
  static BlockBits Bits(const char* p) { return BitsOf(p); }
  static std::uint64_t Prefix(std::uint64_t x) { return PrefixXor(x); }
};

#if defined(ORBITRA_AVX2_SCAN)
// The same steps on processors with 32-byte vectors and carry-less multiplication: half the
// vector work, and the prefix as one multiplication by all ones.
struct Avx2Scan {
  // One bit for each of the 32 bytes.
  [[gnu::target("avx2")]] static std::uint64_t Mask(__m256i m) {
    return static_cast<std::uint64_t>(static_cast<unsigned>(_mm256_movemask_epi8(m)));
  }
  [[gnu::target("avx2")]] static BlockBits Bits(const char* p) {
    BlockBits b;
    const __m256i quote = _mm256_set1_epi8('"');
    const __m256i backslash = _mm256_set1_epi8('\\');
    const __m256i comma = _mm256_set1_epi8(',');
    const __m256i case_bit = _mm256_set1_epi8(0x20);
    const __m256i open = _mm256_set1_epi8('{');
    const __m256i close = _mm256_set1_epi8('}');
    for (int i = 0; i < 2; ++i) {
      const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32 * i));
      const __m256i folded = _mm256_or_si256(v, case_bit);
      const int shift = 32 * i;
      b.quote |= Mask(_mm256_cmpeq_epi8(v, quote)) << shift;
      b.backslash |= Mask(_mm256_cmpeq_epi8(v, backslash)) << shift;
      b.comma |= Mask(_mm256_cmpeq_epi8(v, comma)) << shift;
      b.bracket |=
          Mask(_mm256_or_si256(_mm256_cmpeq_epi8(folded, open), _mm256_cmpeq_epi8(folded, close)))
          << shift;
    }
    return b;
  }
  [[gnu::target("pclmul")]] static std::uint64_t Prefix(std::uint64_t x) {
    const __m128i all_ones = _mm_set1_epi8(-1);
    return static_cast<std::uint64_t>(_mm_cvtsi128_si64(
        _mm_clmulepi64_si128(_mm_set_epi64x(0, static_cast<long long>(x)), all_ones, 0)));
  }
};

bool ProcessorHasAvx2Scan() {
  return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("pclmul");
}
#endif

// -1 until the first scan chooses: 1 for the AVX2 scan, 0 for the portable one.
std::atomic<int> avx2_scan{-1};

// FindItemCommas by one of the scans; each scan's function is compiled for its own processors.
template <class Scan>
[[gnu::always_inline]] inline bool ScanItemCommas(std::string_view text, std::size_t pos,
                                                  std::size_t max_item,
                                                  std::vector<std::size_t>& commas,
                                                  std::size_t& close) {
  commas.clear();
  const char* data = text.data();
  const std::size_t size = text.size();
  std::uint64_t in_string = 0;  // all ones when a string goes on into the next block
  bool escaped_first = false;   // the next block's first byte follows a backslash
  std::size_t depth = 0;        // containers open inside the list
  std::size_t item_start = pos;
  char tail[64];
  for (std::size_t at = pos; at < size; at += 64) {
    const char* block = data + at;
    if (size - at < 64) {
      // The last bytes, followed by blanks.
      std::memset(tail, ' ', sizeof tail);
      std::memcpy(tail, block, size - at);
      block = tail;
    }
    // A list of a few large items is read on one thread (the lists inside them may be read in
    // parallel).
    if (at - item_start > max_item) return false;
    const BlockBits b = Scan::Bits(block);
    // The bytes that follow a backslash which is not itself escaped.
    std::uint64_t escaped = 0;
    if (b.backslash != 0 || escaped_first) {
      std::uint64_t escapes = b.backslash;
      if (escaped_first) {
        escaped = 1;
        escapes &= ~std::uint64_t{1};
      }
      escaped_first = false;
      while (escapes != 0) {
        const int i = std::countr_zero(escapes);
        if (i == 63) {
          escaped_first = true;
          break;
        }
        const std::uint64_t next = std::uint64_t{1} << (i + 1);
        escaped |= next;
        escapes &= ~((std::uint64_t{1} << i) | next);
      }
    }
    const std::uint64_t inside = Scan::Prefix(b.quote & ~escaped) ^ in_string;
    in_string = static_cast<std::uint64_t>(static_cast<std::int64_t>(inside) >> 63);
    // Only the brackets are walked one by one; the commas between them count when they lie
    // between the list's own items.
    std::uint64_t commas_left = b.comma & ~inside;
    const auto take_commas = [&](std::uint64_t below) {
      std::uint64_t taken = commas_left & below;
      commas_left &= ~below;
      if (depth != 0) return;
      for (; taken != 0; taken &= taken - 1) {
        item_start = at + static_cast<std::size_t>(std::countr_zero(taken));
        commas.push_back(item_start);
      }
    };
    for (std::uint64_t s = b.bracket & ~inside; s != 0; s &= s - 1) {
      const int i = std::countr_zero(s);
      take_commas((std::uint64_t{1} << i) - 1);
      if (block[i] & 0x02) {
        ++depth;
      } else if (depth == 0) {
        close = at + static_cast<std::size_t>(i);
        return block[i] == ']';
      } else {
        --depth;
      }
    }
    take_commas(~std::uint64_t{0});
  }
  return false;
}

bool ScanPortable(std::string_view text, std::size_t pos, std::size_t max_item,
                  std::vector<std::size_t>& commas, std::size_t& close) {
  return ScanItemCommas<PortableScan>(text, pos, max_item, commas, close);
}

#if defined(ORBITRA_AVX2_SCAN)
[[gnu::target("avx2,pclmul")]] bool ScanAvx2(std::string_view text, std::size_t pos,
                                             std::size_t max_item, std::vector<std::size_t>& commas,
                                             std::size_t& close) {
  return ScanItemCommas<Avx2Scan>(text, pos, max_item, commas, close);
}
#endif

}  // namespace

bool SetSimdScanForTest(bool avx2) {
#if defined(ORBITRA_AVX2_SCAN)
  const bool can = avx2 && ProcessorHasAvx2Scan();
#else
  const bool can = false;
#endif
  avx2_scan.store(can ? 1 : 0, std::memory_order_relaxed);
  return can == avx2;
}

bool FindItemCommas(std::string_view text, std::size_t pos, std::size_t max_item,
                    std::vector<std::size_t>& commas, std::size_t& close) {
#if defined(ORBITRA_AVX2_SCAN)
  int avx2 = avx2_scan.load(std::memory_order_relaxed);
  if (avx2 < 0) {
    avx2 = ProcessorHasAvx2Scan() ? 1 : 0;
    avx2_scan.store(avx2, std::memory_order_relaxed);
  }
  if (avx2 == 1) return ScanAvx2(text, pos, max_item, commas, close);
#endif
  return ScanPortable(text, pos, max_item, commas, close);
}

}  // namespace base::detail
