#include "base/list_pieces.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>

#include "base/json_reader.h"
#include "base/parallel.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#define ORBITRA_WIDE_QUICK_LOOK 1
#endif

namespace base::detail {

std::atomic<std::size_t> list_pieces_from{kListPiecesFrom};
std::atomic<std::size_t> lists_read_in_pieces{0};

void SetListPiecesFromForTest(std::size_t bytes) {
  list_pieces_from.store(bytes == 0 ? kListPiecesFrom : bytes, std::memory_order_relaxed);
}

namespace {

// The bytes of a block of 64 that matter to the quick look, one bit each.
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

// The quick look's two steps over a block of 64 bytes, as every processor of the kind takes them.
struct PlainLook {
  static BlockBits Bits(const char* p) { return BitsOf(p); }
  static std::uint64_t Prefix(std::uint64_t x) { return PrefixXor(x); }
};

#if defined(ORBITRA_WIDE_QUICK_LOOK)
// The same steps on processors with 32-byte vectors and carry-less multiplication: half the
// vector work, and the prefix as one multiplication by all ones.
struct WideLook {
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

bool ProcessorHasWideLook() {
  return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("pclmul");
}
#endif

// -1 until the first look chooses: 1 for the wide road, 0 for the plain one.
std::atomic<int> wide_look{-1};

// The bytes of a block that follow a backslash which is not itself escaped; `escaped_first`
// says whether the block's first byte does, and then whether the next block's first byte does.
[[gnu::always_inline]] inline std::uint64_t EscapedBits(std::uint64_t backslash,
                                                        bool& escaped_first) {
  std::uint64_t escaped = 0;
  if (backslash == 0 && !escaped_first) return 0;
  std::uint64_t escapes = backslash;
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
  return escaped;
}

// The block of 64 bytes at `at`; the last bytes of the text followed by blanks in `tail`.
[[gnu::always_inline]] inline const char* BlockAt(std::string_view text, std::size_t at,
                                                  char (&tail)[64]) {
  if (text.size() - at >= 64) return text.data() + at;
  std::memset(tail, ' ', sizeof tail);
  std::memcpy(tail, text.data() + at, text.size() - at);
  return tail;
}

enum class Outcome { kClosed, kFailed, kOpen };

// FindItemCommas by one road, over the blocks that begin before `limit` (kOpen when the list
// goes on past them); each road's function is compiled for its own processors.
template <class Look>
[[gnu::always_inline]] inline Outcome ScanItemCommas(std::string_view text, std::size_t pos,
                                                     std::size_t max_item, std::size_t limit,
                                                     std::vector<std::size_t>& commas,
                                                     std::size_t& close) {
  commas.clear();
  const std::size_t size = text.size();
  std::uint64_t in_string = 0;  // all ones when a string goes on into the next block
  bool escaped_first = false;   // the next block's first byte follows a backslash
  std::size_t depth = 0;        // containers open inside the list
  std::size_t item_start = pos;
  char tail[64];
  for (std::size_t at = pos; at < size; at += 64) {
    if (at >= limit) return Outcome::kOpen;
    const char* block = BlockAt(text, at, tail);
    // A list of a few large items is read in one go (the lists inside them may be shared out).
    if (at - item_start > max_item) return Outcome::kFailed;
    const BlockBits b = Look::Bits(block);
    const std::uint64_t escaped = EscapedBits(b.backslash, escaped_first);
    const std::uint64_t inside = Look::Prefix(b.quote & ~escaped) ^ in_string;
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
        return block[i] == ']' ? Outcome::kClosed : Outcome::kFailed;
      } else {
        --depth;
      }
    }
    take_commas(~std::uint64_t{0});
  }
  return Outcome::kFailed;
}

// What the quick look sees in a stretch of a list's bytes, looked at without the bytes before
// it, in each of the two states the stretch may begin in: outside a string (way[0]) or inside
// one (way[1]). Levels count from the stretch's start: an opening bracket goes one up, a closing
// one down.
struct Stretch {
  struct Way {
    // The commas that lie at the lowest level reached so far, with that level (0 or below).
    std::vector<std::pair<std::size_t, int>> commas;
    // Where the level first went below 0, below -1, ...: the closing bracket's offset.
    std::vector<std::size_t> drops;
    int end_level = 0;
    bool ends_in_string = false;
  };
  Way way[2];
};

// Walks the brackets and commas of one block for one way of a stretch.
[[gnu::always_inline]] inline void WalkBlock(const char* block, std::size_t at,
                                             std::uint64_t brackets, std::uint64_t commas_left,
                                             int& level, int& lowest, Stretch::Way& way) {
  const auto take_commas = [&](std::uint64_t below) {
    std::uint64_t taken = commas_left & below;
    commas_left &= ~below;
    if (level != lowest) return;
    for (; taken != 0; taken &= taken - 1) {
      way.commas.emplace_back(at + static_cast<std::size_t>(std::countr_zero(taken)), level);
    }
  };
  for (std::uint64_t s = brackets; s != 0; s &= s - 1) {
    const int i = std::countr_zero(s);
    take_commas((std::uint64_t{1} << i) - 1);
    if (block[i] & 0x02) {
      ++level;
    } else if (--level < lowest) {
      lowest = level;
      way.drops.push_back(at + static_cast<std::size_t>(i));
    }
  }
  take_commas(~std::uint64_t{0});
}

// Looks at the bytes [from, to) of the list at `pos` (from - pos a multiple of 64).
template <class Look>
[[gnu::always_inline]] inline void ScanStretch(std::string_view text, std::size_t pos,
                                               std::size_t from, std::size_t to, Stretch& out) {
  // Whether the first byte follows a backslash that is not itself escaped: the run of
  // backslashes before it (within the list) is of odd length.
  std::size_t run = 0;
  while (from - run > pos && text[from - run - 1] == '\\') ++run;
  bool escaped_first = run % 2 == 1;
  std::uint64_t in_string = 0;  // for way[0]; way[1] is its opposite
  int level[2] = {0, 0};
  int lowest[2] = {0, 0};
  char tail[64];
  for (std::size_t at = from; at < to; at += 64) {
    const char* block = BlockAt(text, at, tail);
    const BlockBits b = Look::Bits(block);
    const std::uint64_t escaped = EscapedBits(b.backslash, escaped_first);
    const std::uint64_t inside = Look::Prefix(b.quote & ~escaped) ^ in_string;
    in_string = static_cast<std::uint64_t>(static_cast<std::int64_t>(inside) >> 63);
    WalkBlock(block, at, b.bracket & ~inside, b.comma & ~inside, level[0], lowest[0],
              out.way[0]);
    WalkBlock(block, at, b.bracket & inside, b.comma & inside, level[1], lowest[1], out.way[1]);
  }
  for (int w = 0; w < 2; ++w) out.way[w].end_level = level[w];
  out.way[0].ends_in_string = in_string != 0;
  out.way[1].ends_in_string = in_string == 0;
}

Outcome ScanPlain(std::string_view text, std::size_t pos, std::size_t max_item,
                  std::size_t limit, std::vector<std::size_t>& commas, std::size_t& close) {
  return ScanItemCommas<PlainLook>(text, pos, max_item, limit, commas, close);
}

void StretchPlain(std::string_view text, std::size_t pos, std::size_t from, std::size_t to,
                  Stretch& out) {
  ScanStretch<PlainLook>(text, pos, from, to, out);
}

#if defined(ORBITRA_WIDE_QUICK_LOOK)
[[gnu::target("avx2,pclmul")]] Outcome ScanWide(std::string_view text, std::size_t pos,
                                                std::size_t max_item, std::size_t limit,
                                                std::vector<std::size_t>& commas,
                                                std::size_t& close) {
  return ScanItemCommas<WideLook>(text, pos, max_item, limit, commas, close);
}

[[gnu::target("avx2,pclmul")]] void StretchWide(std::string_view text, std::size_t pos,
                                                std::size_t from, std::size_t to,
                                                Stretch& out) {
  ScanStretch<WideLook>(text, pos, from, to, out);
}
#endif

bool WideRoad() {
#if defined(ORBITRA_WIDE_QUICK_LOOK)
  int wide = wide_look.load(std::memory_order_relaxed);
  if (wide < 0) {
    wide = ProcessorHasWideLook() ? 1 : 0;
    wide_look.store(wide, std::memory_order_relaxed);
  }
  return wide == 1;
#else
  return false;
#endif
}

Outcome Scan(std::string_view text, std::size_t pos, std::size_t max_item, std::size_t limit,
             std::vector<std::size_t>& commas, std::size_t& close) {
#if defined(ORBITRA_WIDE_QUICK_LOOK)
  if (WideRoad()) return ScanWide(text, pos, max_item, limit, commas, close);
#endif
  return ScanPlain(text, pos, max_item, limit, commas, close);
}

void LookAtStretch(std::string_view text, std::size_t pos, std::size_t from, std::size_t to,
                   Stretch& out) {
#if defined(ORBITRA_WIDE_QUICK_LOOK)
  if (WideRoad()) return StretchWide(text, pos, from, to, out);
#endif
  StretchPlain(text, pos, from, to, out);
}

std::atomic<std::size_t> first_look_bytes{kFirstLookBytes};
std::atomic<std::size_t> stretch_bytes{kStretchBytes};

}  // namespace

bool SetWideQuickLookForTest(bool wide) {
#if defined(ORBITRA_WIDE_QUICK_LOOK)
  const bool can = wide && ProcessorHasWideLook();
#else
  const bool can = false;
#endif
  wide_look.store(can ? 1 : 0, std::memory_order_relaxed);
  return can == wide;
}

void SetListLookForTest(std::size_t first, std::size_t stretch) {
  first_look_bytes.store(first == 0 ? kFirstLookBytes : first, std::memory_order_relaxed);
  stretch_bytes.store(stretch == 0 ? kStretchBytes : (stretch + 63) / 64 * 64,
                      std::memory_order_relaxed);
}

bool FindItemCommas(std::string_view text, std::size_t pos, std::size_t max_item,
                    std::vector<std::size_t>& commas, std::size_t& close) {
  return Scan(text, pos, max_item, text.size(), commas, close) == Outcome::kClosed;
}

bool FindListCommas(std::string_view text, std::size_t pos, std::size_t max_item,
                    std::vector<std::size_t>& commas, std::size_t& close) {
  const std::size_t width = ParallelWidth();
  const Outcome first =
      Scan(text, pos, max_item, pos + first_look_bytes.load(std::memory_order_relaxed), commas,
           close);
  if (first != Outcome::kOpen) return first == Outcome::kClosed;
  if (width <= 1 || InParallelWork()) return FindItemCommas(text, pos, max_item, commas, close);
  // Rounds of a stretch for every thread, until a stretch holds the list's closing bracket.
  const std::size_t size = text.size();
  const std::size_t stretch = stretch_bytes.load(std::memory_order_relaxed);
  commas.clear();
  std::size_t depth = 0;      // containers open inside the list where the next stretch begins
  bool in_string = false;     // whether a string goes on into the next stretch
  std::size_t item = pos;     // where the last item seen so far begins
  std::vector<Stretch> stretches;
  for (std::size_t start = pos; start < size; start += width * stretch) {
    const std::size_t count = std::min(width, (size - start + stretch - 1) / stretch);
    stretches.assign(count, Stretch());
    ParallelFor(count, [&](std::size_t k) {
      const std::size_t from = start + k * stretch;
      LookAtStretch(text, pos, from, std::min(size, from + stretch), stretches[k]);
    });
    for (std::size_t k = 0; k < count; ++k) {
      const Stretch::Way& way = stretches[k].way[in_string ? 1 : 0];
      const int level = -static_cast<int>(depth);  // the list's own level in this stretch
      const bool closes = way.drops.size() > depth;
      const std::size_t end = closes ? way.drops[depth] : std::string_view::npos;
      for (const auto& [at, at_level] : way.commas) {
        if (at >= end) break;
        if (at_level != level) continue;
        // A list of a few large items is read in one go (the lists inside them may be shared
        // out).
        if (at - item > max_item) return false;
        commas.push_back(at);
        item = at;
      }
      if (closes) {
        close = end;
        return close - item <= max_item && text[close] == ']';
      }
      if (std::min(size, start + (k + 1) * stretch) - item > max_item) return false;
      depth = static_cast<std::size_t>(static_cast<int>(depth) + way.end_level);
      in_string = way.ends_in_string;
    }
  }
  return false;
}

bool SplitList(std::string_view text, std::size_t pos, ListPieces& out) {
  const std::size_t width = ParallelWidth();
  if (width <= 1) return false;
  // Made for each list (only lists of many bytes come here): a list kept on the thread from one
  // list to the next would hold a very long list's room, and would have the program ask the C
  // library at every start for the call that takes such lists apart when a thread ends.
  std::vector<std::size_t> commas;
  std::size_t close = 0;
  if (!FindListCommas(text, pos, kMaxPieceItem, commas, close)) return false;
  if (commas.empty() || close - pos < list_pieces_from.load(std::memory_order_relaxed)) {
    return false;
  }
  const std::size_t items = commas.size() + 1;
  // A few pieces per thread, of about the same number of bytes, so that a thread that is done
  // early takes another.
  const std::size_t wanted = std::min(items, width * 4);
  const std::size_t bytes = (close - pos) / wanted;
  out.pieces.clear();
  out.pieces.reserve(wanted);
  ListPiece piece{0, 0, pos, 0};
  for (std::size_t j = 0; j < commas.size(); ++j) {
    ++piece.count;
    if (commas[j] - piece.start >= bytes && out.pieces.size() + 1 < wanted) {
      piece.end = commas[j];
      out.pieces.push_back(piece);
      std::size_t next = commas[j] + 1;
      while (next < close && JsonReader::IsBlank(text[next])) ++next;
      piece = ListPiece{j + 1, 0, next, 0};
    }
  }
  ++piece.count;
  piece.end = close;
  out.pieces.push_back(piece);
  out.items = items;
  out.close = close;
  return out.pieces.size() >= 2;
}

bool ReadPieces(const ListPieces& split, PieceReader read_piece, void* context, bool& repeated) {
  const std::size_t count = split.pieces.size();
  // One flag per piece (not a vector of bool: the pieces set theirs at once).
  std::vector<unsigned char> read(count, 0);
  std::vector<unsigned char> again(count, 0);
  try {
    ParallelFor(count, [&](std::size_t k) {
      bool twice = false;
      try {
        read[k] = read_piece(context, split.pieces[k], twice);
      } catch (...) {
        // Left unread: reading the list in one go meets the same fault at its own place.
      }
      again[k] = twice;
    });
  } catch (...) {
    return false;  // the threads could not be had
  }
  repeated = std::find(again.begin(), again.end(), 1) != again.end();
  if (std::find(read.begin(), read.end(), 0) != read.end()) return false;
  lists_read_in_pieces.fetch_add(1, std::memory_order_relaxed);
  return true;
}

}  // namespace base::detail
