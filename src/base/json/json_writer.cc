#include "base/json/json_writer.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/json/internal/json_free_walk.h"
#include "base/json/internal/json_internal.h"
#include "base/json/internal/json_writer_internal.h"
#include "base/json/json.h"
#include "base/strings/encoding.h"
#include "base/strings/number_text.h"
#include "base/strings/utf8.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace base {
namespace {

// Capacity a quoted text asks for beyond its own bytes: the quotes, and slack for the scan, which
// stores sixteen bytes at a time.
constexpr std::size_t kQuoteSlack = 32;
// Texts up to this long are copied whole before they are tested for bytes to escape (a longer one
// is quoted as it is looked at, so that a byte to escape near its start costs no second pass).
constexpr std::size_t kPlainCopyBytes = 512;

#if defined(__SSE2__)
using detail::StopBits;

// Copies a text of 4 to 15 bytes at `p` to `o` in two pieces of eight or of four that overlap in
// the middle, and returns the bits of its bytes that end a plain run (bit i for byte i).
template <bool html>
[[gnu::always_inline]] inline unsigned CopyPieces(char* o, const char* p, int size) {
  if (size >= 8) {
    const __m128i low = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
    const __m128i high = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + size - 8));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(o), low);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(o + size - 8), high);
    const unsigned bits = StopBits<html>(_mm_unpacklo_epi64(low, high));
    return (bits & 0xFFu) | (bits >> 8) << (size - 8);
  }
  std::uint32_t first = 0;
  std::uint32_t last = 0;
  std::memcpy(&first, p, 4);
  std::memcpy(&last, p + size - 4, 4);
  std::memcpy(o, &first, 4);
  std::memcpy(o + size - 4, &last, 4);
  const unsigned bits = StopBits<html>(_mm_unpacklo_epi32(
      _mm_cvtsi32_si128(static_cast<int>(first)), _mm_cvtsi32_si128(static_cast<int>(last))));
  return (bits & 0xFu) | ((bits >> 4) & 0xFu) << (size - 4);
}
#endif

// Writes `text` in quotes at `o`, which has capacity for text.size() + kQuoteSlack bytes, and
// returns the end. `grow(at, n)` reserves capacity for `n` bytes after `at` and returns where `at`
// is now.
//
// The SSE2 path copies sixteen bytes at a time while it looks for the bytes that end a plain run,
// and ends the text with one block that overlaps bytes already copied as they are, or with
// overlapping pieces of a short rest; the scalar fallback (the SSE2 path's last three bytes, and
// the whole text where there is no SSE2) goes one byte at a time. A multi-byte character that is
// valid UTF-8, neither U+2028 nor U+2029, is copied as it is.
template <bool html, bool simd, class Grow>
char* WriteQuoted(char* o, std::string_view text, Grow grow) {
  const bool* stop = html ? detail::kHtmlStops.stop : detail::kPlainStops.stop;
  const char* p = text.data();
  const char* const end = p + text.size();
  const char* run = p;  // where the bytes copied as they are begin
  *o++ = '"';
  while (true) {
#if defined(__SSE2__)
    if constexpr (simd) {
      auto load = [](const char* at) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
      };
      auto store = [](char* at, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(at), v); };
      unsigned found = 0;
      while (end - p >= 16) {
        const __m128i v = load(p);
        store(o, v);
        found = StopBits<html>(v);
        if (found != 0) break;
        p += 16;
        o += 16;
      }
      if (found != 0) {
        const int k = std::countr_zero(found);
        p += k;
        o += k;
      } else if (p != end) {
        // Fewer than sixteen bytes are left: one block ending at the text's end where the bytes
        // before them were copied as they are, else two pieces of eight or of four that overlap
        // in the middle, tested as one block.
        const int left = static_cast<int>(end - p);
        int k = -1;
        if (end - run >= 16) {
          const __m128i v = load(end - 16);
          store(o - (16 - left), v);
          found = StopBits<html>(v) >> (16 - left);
          k = found != 0 ? std::countr_zero(found) : left;
        } else if (left >= 4) {
          found = CopyPieces<html>(o, p, left);
          k = found != 0 ? std::countr_zero(found) : left;
        }
        if (k >= 0) {
          p += k;
          o += k;
        }
      }
    }
#endif
    while (p < end && !stop[static_cast<unsigned char>(*p)]) *o++ = *p++;
    if (p == end) break;
    const unsigned char c = static_cast<unsigned char>(*p);
    std::size_t used = 1;
    std::uint32_t cp = c;
    if (c >= 0x80) {
      used = DecodeUtf8(std::string_view(p, static_cast<std::size_t>(end - p)), cp);
      if (used != 0 && cp != 0x2028 && cp != 0x2029) {
        for (std::size_t i = 0; i < used; ++i) *o++ = *p++;
        continue;
      }
      if (used == 0) {
        used = 1;
        cp = kReplacementCharacter;
      }
    }
    // Capacity for the escape (at most six bytes) and for what is left of the text as it is.
    o = grow(o, static_cast<std::size_t>(end - p) + kQuoteSlack);
    *o++ = '\\';
    switch (cp) {
      case '"':
      case '\\':
        *o++ = static_cast<char>(cp);
        break;
      case '\n':
        *o++ = 'n';
        break;
      case '\r':
        *o++ = 'r';
        break;
      case '\t':
        *o++ = 't';
        break;
      default:
        *o++ = 'u';
        for (int shift = 12; shift >= 0; shift -= 4) *o++ = kLowerHexDigits[(cp >> shift) & 0xF];
    }
    p += used;
    run = p;
  }
  *o++ = '"';
  return o;
}

template <bool simd, class Grow>
char* WriteQuoted(char* o, std::string_view text, bool escape_html, Grow grow) {
  return escape_html ? WriteQuoted<true, simd>(o, text, grow)
                     : WriteQuoted<false, simd>(o, text, grow);
}

template <bool simd>
std::string Quoted(std::string_view text, bool escape_html) {
  std::string out(text.size() + kQuoteSlack, '\0');
  char* end = WriteQuoted<simd>(out.data(), text, escape_html, [&out](char* at, std::size_t n) {
    const std::size_t used = static_cast<std::size_t>(at - out.data());
    if (out.size() - used < n) out.resize(std::max(out.size() * 2, used + n));
    return out.data() + used;
  });
  out.resize(static_cast<std::size_t>(end - out.data()));
  return out;
}

// Line starts this long or shorter are copied as one block of this many bytes (the bytes after
// them are stored too, and written over or left beyond the text).
constexpr std::size_t kLinePadding = 32;

inline void CopyBlock(char* o, const char* s) { std::memcpy(o, s, kLinePadding); }

// Keys up to this long (quoted) are copied by QuotedKey without a call.
constexpr std::size_t kShortKey = 32;

// Copies `n` bytes; each memcpy of a fixed size becomes a move or two, the two of a pair
// overlapping where `n` is not a power of two.
inline void CopyBytes(char* o, const char* s, std::size_t n) {
  if (n >= 16) {
    if (n > 32) {
      std::memcpy(o, s, n);
      return;
    }
    std::memcpy(o, s, 16);
    std::memcpy(o + n - 16, s + n - 16, 16);
  } else if (n >= 8) {
    std::memcpy(o, s, 8);
    std::memcpy(o + n - 8, s + n - 8, 8);
  } else if (n >= 4) {
    std::memcpy(o, s, 4);
    std::memcpy(o + n - 4, s + n - 4, 4);
  } else if (n > 0) {
    o[0] = s[0];
    o[n / 2] = s[n / 2];
    o[n - 1] = s[n - 1];
  }
}

// Writes `text` in quotes at `o`, which has capacity for text.size() + kQuoteSlack bytes, when
// none of its bytes is one to escape, and returns the end; else null, having written over the
// capacity only. Texts longer than kPlainCopyBytes are not tried (null). Each size is copied in as
// few moves as it takes and tested once copied: one to three bytes one at a time, four to fifteen
// in two pieces that overlap in the middle, sixteen to thirty-two in two blocks of sixteen
// likewise, longer ones sixteen bytes at a time, the last block ending at the text's end.
template <bool html>
[[gnu::always_inline]] inline char* CopyPlainQuoted(char* o, std::string_view text) {
  const std::size_t size = text.size();
  const char* const p = text.data();
  unsigned found = 0;
  if (size < 4) {
    const bool* stop = html ? detail::kHtmlStops.stop : detail::kPlainStops.stop;
    for (std::size_t i = 0; i < size; ++i) {
      o[i + 1] = p[i];
      found |= stop[static_cast<unsigned char>(p[i])] ? 1u : 0u;
    }
#if defined(__SSE2__)
  } else if (size < 16) {
    found = CopyPieces<html>(o + 1, p, static_cast<int>(size));
  } else if (size <= 32) {
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + size - 16));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(o + 1), low);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(o + 1 + size - 16), high);
    found = StopBits<html>(low) | StopBits<html>(high);
  } else if (size <= kPlainCopyBytes) {
    const char* q = p;
    const char* const last = p + size - 16;
    char* w = o + 1;
    for (; q < last; q += 16, w += 16) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(w), v);
      found |= StopBits<html>(v);
    }
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(last));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(o + 1 + size - 16), v);
    found |= StopBits<html>(v);
#endif
  } else {
    return nullptr;
  }
  if (found != 0) return nullptr;
  o[0] = '"';
  o[size + 1] = '"';
  return o + size + 2;
}

}  // namespace

namespace detail {

std::string QuoteJsonByteByByte(std::string_view text, bool escape_html) {
  return Quoted<false>(text, escape_html);
}

}  // namespace detail

std::string QuoteJson(std::string_view text, bool escape_html) {
#if defined(__SSE2__)
  return Quoted<true>(text, escape_html);
#else
  return Quoted<false>(text, escape_html);
#endif
}

JsonWriter::JsonWriter(JsonStyle style) : style_(std::move(style)) {
  if (!style_.indent.empty()) {
    line_start_ = "\n" + style_.prefix;
    line_ = line_start_.size();
  }
  line_start_.append(kLinePadding, ' ');
}

[[gnu::always_inline]] inline char* JsonWriter::PutLineStart(char* o) const {
  // Whole blocks, the last one ending at most kLinePadding bytes past the line start (inside
  // line_start_'s padding), so that no length calls memcpy.
  const char* const line_start = line_start_.data();
  const std::size_t size = line_;
  CopyBlock(o, line_start);
  for (std::size_t at = kLinePadding; at < size; at += kLinePadding) {
    CopyBlock(o + at, line_start + at);
  }
  return o + size;
}

std::string JsonWriter::Take() {
  std::string text(out_.get(), size_);
  size_ = 0;
  return text;
}

std::vector<std::string_view> JsonWriter::Blocks() const {
  std::vector<std::string_view> blocks;
  blocks.reserve(blocks_.size());
  for (const Block& block : blocks_) blocks.emplace_back(block.bytes.get(), block.size);
  return blocks;
}

void JsonWriter::Grow(std::size_t n) {
  const std::size_t capacity = std::max({size_ + n, capacity_ * 2, std::size_t{256}});
  // Large texts grow in place where the allocator can (without copying).
  char* bytes = static_cast<char*>(std::realloc(out_.get(), capacity));
  if (bytes == nullptr) throw std::bad_alloc();
  out_.release();
  out_.reset(bytes);
  capacity_ = capacity;
}

void JsonWriter::Put(std::string_view text) {
  char* o = Reserve(text.size());
  CopyBytes(o, text.data(), text.size());
  size_ += text.size();
}

void JsonWriter::SetAside() {
  blocks_.push_back({std::move(out_), size_});
  set_aside_ += size_;
  size_ = 0;
  capacity_ = 0;
  Grow(BlockCapacity());
}

JsonWriter JsonWriter::Piece(bool after_others, std::size_t capacity) const {
  JsonWriter piece(style_);
  if (capacity > 0) piece.Grow(capacity);
  piece.line_start_ = line_start_;
  piece.line_ = line_;
  const bool first = !after_others && (stack_.empty() || stack_.back().count == 0);
  piece.piece_base_ = first ? 0 : 1;
  piece.stack_.push_back({false, piece.piece_base_});
  return piece;
}

void JsonWriter::Join(JsonWriter&& piece) {
  if (!piece.error_.ok()) Fail(std::move(piece.error_));
  if (!stack_.empty() && !piece.stack_.empty()) {
    stack_.back().count += piece.stack_.front().count - piece.piece_base_;
  }
  after_key_ = false;
  for (Block& block : piece.blocks_) Adopt(std::move(block.bytes), block.size, block.size);
  Adopt(std::move(piece.out_), piece.size_, piece.capacity_);
  piece = JsonWriter(piece.style_);
}

void JsonWriter::Adopt(Bytes bytes, std::size_t size, std::size_t capacity) {
  // Below this a piece is copied: a block of its own would cost more than the copy.
  constexpr std::size_t kSmallest = std::size_t{16} << 10;
  if (size == 0) return;
  if (chunk_ == 0 || size < kSmallest) {
    CopyBytes(Reserve(size), bytes.get(), size);
    size_ += size;
    return;
  }
  if (size_ > 0) {
    blocks_.push_back({std::move(out_), size_});
    set_aside_ += size_;
    size_ = 0;
    capacity_ = 0;
  }
  // The capacity the piece did not use goes back (shrinking leaves the bytes where they are).
  if (capacity - size >= 4096) {
    if (char* shrunk = static_cast<char*>(std::realloc(bytes.get(), size))) {
      bytes.release();
      bytes.reset(shrunk);
    }
  }
  blocks_.push_back({std::move(bytes), size});
  set_aside_ += size;
}

JsonWriter& JsonWriter::Quote(std::string_view text) {
#if defined(__SSE2__)
  constexpr bool kSimd = true;
#else
  constexpr bool kSimd = false;
#endif
  char* end = WriteQuoted<kSimd>(Reserve(text.size() + kQuoteSlack), text, style_.escape_html,
                                 [this](char* at, std::size_t n) {
                                   Commit(at);
                                   return Reserve(n);
                                 });
  Commit(end);
  return *this;
}

[[gnu::always_inline]] inline char* JsonWriter::PutSeparator(char* o) {
  *o = ',';
  o += stack_.back().count++ > 0 ? 1 : 0;
  return PutLineStart(o);
}

// Inline: every member, item and key of a document passes here.
[[gnu::always_inline]] inline char* JsonWriter::Next(std::size_t n) {
  if (chunk_ != 0 && size_ >= chunk_) SetAside();
  if (stack_.empty()) return Reserve(n);
  return PutSeparator(Reserve(n + line_ + 1 + kLinePadding));
}

char* JsonWriter::BeforeValue(std::size_t n) {
  if (after_key_) {
    after_key_ = false;
    return Reserve(n);
  }
  return Next(n);
}

// Whether Next(n) would only write the separator: inside a container, with no block to set aside
// and the capacity at hand.
[[gnu::always_inline]] inline bool JsonWriter::NextAtHand(std::size_t n) const {
  return !stack_.empty() && (chunk_ == 0 || size_ < chunk_) &&
         capacity_ - size_ >= n + line_ + 1 + kLinePadding;
}

// The common cases of BeforeValue, which need no call (and so no stack frame in the callers that
// take only them): after a key, or as an item when the text need not be set aside; with the
// capacity at hand. Null, with nothing changed, in any other case.
[[gnu::always_inline]] inline char* JsonWriter::BeforeValueAtHand(std::size_t n) {
  char* o = out_.get() + size_;
  if (after_key_) {
    if (capacity_ - size_ < n) return nullptr;
    after_key_ = false;
    return o;
  }
  return NextAtHand(n) ? PutSeparator(o) : nullptr;
}

void JsonWriter::Push(bool object) {
  stack_.push_back({object, 0});
  if (style_.indent.empty()) return;
  line_ += style_.indent.size();
  if (line_start_.size() < line_ + kLinePadding) {
    line_start_.resize(line_ - style_.indent.size());
    line_start_ += style_.indent;
    line_start_.append(kLinePadding, ' ');
  }
}

// Without a call where the level's place on the stack and its line start are at hand.
[[gnu::always_inline]] inline JsonWriter& JsonWriter::Begin(bool object) {
  const std::size_t line = line_ + style_.indent.size();
  char* o = nullptr;
  if (stack_.size() == stack_.capacity() || line_start_.size() < line + kLinePadding ||
      (o = BeforeValueAtHand(1)) == nullptr) [[unlikely]] {
    return BeginSlowly(object);
  }
  *o++ = object ? '{' : '[';
  Commit(o);
  // Tested above; said again after the stores of bytes, which might alias the stack's pointers,
  // so that the push's growth (a call) is not compiled in.
  if (stack_.size() == stack_.capacity()) __builtin_unreachable();
  stack_.push_back({object, 0});
  line_ = line;
  return *this;
}

JsonWriter& JsonWriter::BeginSlowly(bool object) {
  char* o = BeforeValue(1);
  *o++ = object ? '{' : '[';
  Commit(o);
  Push(object);
  return *this;
}

JsonWriter& JsonWriter::BeginObject() { return Begin(true); }

JsonWriter& JsonWriter::BeginArray() { return Begin(false); }

JsonWriter& JsonWriter::Close(char bracket) {
  if (stack_.empty()) return *this;
  // The capacity first, so that the rest needs no call.
  if (capacity_ - size_ < line_ + 1 + kLinePadding) [[unlikely]]
    return GrowAndClose(bracket);
  const std::size_t count = stack_.back().count;
  stack_.pop_back();
  after_key_ = false;
  const bool indented = !style_.indent.empty();
  if (indented) line_ -= style_.indent.size();
  char* o = out_.get() + size_;
  if (count > 0 && indented) o = PutLineStart(o);
  *o++ = bracket;
  Commit(o);
  return *this;
}

JsonWriter& JsonWriter::GrowAndClose(char bracket) {
  Grow(line_ + 1 + kLinePadding);
  return Close(bracket);
}

JsonWriter& JsonWriter::EndObject() { return Close('}'); }

JsonWriter& JsonWriter::EndArray() { return Close(']'); }

JsonWriter& JsonWriter::Key(std::string_view key) {
  Commit(Next(key.size() + kQuoteSlack));
  Quote(key);
  char* o = Reserve(2);
  *o++ = ':';
  if (!style_.indent.empty()) *o++ = ' ';
  Commit(o);
  after_key_ = true;
  return *this;
}

[[gnu::always_inline]] inline JsonWriter& JsonWriter::PutQuotedKey(char* o,
                                                                   std::string_view quoted) {
  CopyBytes(o, quoted.data(), quoted.size());
  o += quoted.size();
  // The colon, and the blank after it when indented, without a branch.
  o[0] = ':';
  o[1] = ' ';
  o += style_.indent.empty() ? 1 : 2;
  Commit(o);
  after_key_ = true;
  return *this;
}

// Most keys are short, with the capacity at hand: that case needs no call, and so no stack frame.
JsonWriter& JsonWriter::QuotedKey(std::string_view quoted) {
  if (quoted.size() > kShortKey || !NextAtHand(quoted.size() + 2)) [[unlikely]] {
    return QuotedKeySlowly(quoted);
  }
  return PutQuotedKey(PutSeparator(out_.get() + size_), quoted);
}

JsonWriter& JsonWriter::QuotedKeySlowly(std::string_view quoted) {
  return PutQuotedKey(Next(quoted.size() + 2), quoted);
}

[[gnu::always_inline]] inline JsonWriter& JsonWriter::PutString(char* o, std::string_view text) {
  char* end = style_.escape_html ? CopyPlainQuoted<true>(o, text) : CopyPlainQuoted<false>(o, text);
  Commit(end != nullptr ? end : o);
  return end != nullptr ? *this : Quote(text);
}

// A text with nothing to escape (the most common kind) is written without a call where its place
// is at hand.
JsonWriter& JsonWriter::String(std::string_view text) {
  char* o = BeforeValueAtHand(text.size() + kQuoteSlack);
  if (o == nullptr) [[unlikely]]
    return StringSlowly(text);
  return PutString(o, text);
}

JsonWriter& JsonWriter::StringSlowly(std::string_view text) {
  return PutString(BeforeValue(text.size() + kQuoteSlack), text);
}

JsonWriter& JsonWriter::Int(std::int64_t value) {
  char* o = BeforeValue(24);
  Commit(std::to_chars(o, o + 24, value).ptr);
  return *this;
}

JsonWriter& JsonWriter::Uint(std::uint64_t value) {
  char* o = BeforeValue(24);
  Commit(std::to_chars(o, o + 24, value).ptr);
  return *this;
}

JsonWriter& JsonWriter::Double(double value) {
  Commit(BeforeValue(0));
  if (!std::isfinite(value)) {
    Fail(Error::New("cannot write " + FloatText(value) + " as JSON"));
    Put("null");
    return *this;
  }
  const std::string text = JsonDoubleText(value);
  Put(text);
  if (style_.keep_doubles && text.find_first_of(".e") == std::string::npos) Put(".0");
  return *this;
}

JsonWriter& JsonWriter::Float32(float value) {
  Commit(BeforeValue(0));
  if (!std::isfinite(value)) {
    Fail(Error::New("cannot write " + Float32Text(value) + " as JSON"));
    Put("null");
    return *this;
  }
  Put(JsonFloat32Text(value));
  return *this;
}

JsonWriter& JsonWriter::Bool(bool value) {
  Commit(BeforeValue(0));
  Put(value ? std::string_view("true") : std::string_view("false"));
  return *this;
}

JsonWriter& JsonWriter::Null() {
  Commit(BeforeValue(0));
  Put("null");
  return *this;
}

JsonWriter& JsonWriter::Raw(std::string_view json_text) {
  Result<Json> parsed = ParseJson(json_text);
  if (!parsed.ok()) {
    Fail(Error::New("cannot write raw text that is not JSON: " + parsed.error().Message()));
    return Null();
  }
  // Raw text keeps the order of its keys.
  bool sort = style_.sort_keys;
  style_.sort_keys = false;
  WriteValue(*parsed);
  style_.sort_keys = sort;
  return *this;
}

void JsonWriter::OpenFreeLevel(bool object, std::size_t begin) {
  if (object && style_.sort_keys) {
    std::sort(free_items_.begin() + static_cast<std::ptrdiff_t>(begin), free_items_.end(),
              [](const FreeItem& a, const FreeItem& b) { return a.key < b.key; });
  }
  free_levels_.push_back({object, begin, begin, free_items_.size()});
}

void JsonWriter::RawNumber(std::string_view literal) {
  char* o = BeforeValue(literal.size());
  if (!literal.empty()) std::memcpy(o, literal.data(), literal.size());
  Commit(o + literal.size());
}

void JsonWriter::WriteValue(const Json& root) {
  using J = Json;
  WalkFree(&root, [this](const void* at) {
    const J& value = *static_cast<const J*>(at);
    switch (value.type()) {
      case J::value_t::null:
        Null();
        break;
      case J::value_t::boolean:
        Bool(*value.template get_ptr<const typename J::boolean_t*>());
        break;
      case J::value_t::string:
        String(*value.template get_ptr<const typename J::string_t*>());
        break;
      case J::value_t::number_integer:
        Int(*value.template get_ptr<const typename J::number_integer_t*>());
        break;
      case J::value_t::number_unsigned:
        Uint(*value.template get_ptr<const typename J::number_unsigned_t*>());
        break;
      case J::value_t::number_float:
        Double(*value.template get_ptr<const typename J::number_float_t*>());
        break;
      case J::value_t::array: {
        BeginArray();
        const std::size_t begin = free_items_.size();
        for (const auto& item : value) free_items_.push_back({std::string_view(), &item});
        OpenFreeLevel(false, begin);
        break;
      }
      case J::value_t::object: {
        BeginObject();
        const std::size_t begin = free_items_.size();
        for (auto it = value.begin(); it != value.end(); ++it) {
          free_items_.push_back({it.key(), &it.value()});
        }
        OpenFreeLevel(true, begin);
        break;
      }
      case J::value_t::binary: {
        const auto& bytes = value.get_binary();
        if (bytes.has_subtype() && bytes.subtype() == kRawNumberSubtype) {
          RawNumber(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        } else {
          Fail(Error::New("cannot write binary data as JSON"));
          Null();
        }
        break;
      }
      case J::value_t::discarded:
        Fail(Error::New("cannot write a discarded value as JSON"));
        Null();
        break;
    }
  });
}

JsonWriter& JsonWriter::Value(const Json& value) {
  WriteValue(value);
  return *this;
}

void JsonWriter::Fail(Error error) {
  if (error_.ok()) error_ = std::move(error);
}

Result<std::string> WriteJson(const Json& value, const JsonStyle& style) {
  JsonWriter out(style);
  out.Value(value);
  if (!out.ok()) return Result<std::string>(out.error());
  return Result<std::string>(out.Take());
}

}  // namespace base
