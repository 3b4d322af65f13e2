#pragma once
// The one JSON tokenizer: a pull reader over the bytes of a text. Every consumer reads through
// it: the record-description facility decodes records from its tokens straight into their
// members, and free JSON values (base::Json trees) are built from the same tokens.
//
//   JsonReader in(text);
//   in.SkipBlanks();
//   if (in.Peek() == JsonToken::kObject) {
//     in.BeginObject();
//     std::string_view key;
//     for (bool more = in.NextMember(key, true); more; more = in.NextMember(key, false)) {
//       ... read or Skip() the value ...
//     }
//   }
//   if (in.failed()) return in.error();
//
// A value starts where the reader stands: blanks before the top value are skipped by
// SkipBlanks(), those inside containers by BeginObject / NextMember / BeginArray / NextItem.
// Every read consumes one whole value. The first syntax error is kept (the same texts and offsets
// as ParseJson gives); after it, every call fails at once.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/errors/error.h"
#include "base/json/internal/json_internal.h"
#include "base/json/json.h"

namespace base {

// The kind of the value that starts at the reader's position.
enum class JsonToken : std::uint8_t {
  kError,  // no value starts here (the syntax error is recorded)
  kObject,
  kArray,
  kString,
  kNumber,
  kTrue,
  kFalse,
  kNull,
};

// "a string", "a number", "a boolean", "a list", "an object", "null" (as JsonKindName).
std::string_view JsonTokenKindName(JsonToken token);

namespace detail {
// The kind of value that each first byte starts; kError for bytes that start none.
constexpr std::array<JsonToken, 256> MakeTokenTable() {
  std::array<JsonToken, 256> t{};
  for (auto& token : t) token = JsonToken::kError;
  t['{'] = JsonToken::kObject;
  t['['] = JsonToken::kArray;
  t['"'] = JsonToken::kString;
  t['t'] = JsonToken::kTrue;
  t['f'] = JsonToken::kFalse;
  t['n'] = JsonToken::kNull;
  t['-'] = JsonToken::kNumber;
  for (int c = '0'; c <= '9'; ++c) t[c] = JsonToken::kNumber;
  return t;
}
inline constexpr std::array<JsonToken, 256> kTokenOf = MakeTokenTable();
}  // namespace detail

// A number as read: an integer literal within 64 bits, a double, or (beyond both) its literal.
struct JsonNumber {
  enum class Kind : std::uint8_t { kInt, kUint, kDouble, kRaw };
  Kind kind = Kind::kInt;
  std::int64_t i = 0;        // kInt
  std::uint64_t u = 0;       // kUint: above the int64 range
  double d = 0;              // kDouble
  std::string_view literal;  // the literal as written (all kinds)

  // The value as a double (raw literals converted, possibly to an infinity).
  double Value() const;
  // The value as a free JSON value (raw literals as raw numbers, and -0, below).
  Json ToJson() const;
  // True when written without a fraction or an exponent.
  bool Integral() const;
  // The integer literal -0: 0 to an integer member, but a free value keeps it as its literal (a
  // raw number), since no int64 holds its sign. The only kInt with 0 and a two-byte literal.
  bool NegativeZero() const { return kind == Kind::kInt && i == 0 && literal.size() == 2; }
};

class JsonReader {
 public:
  explicit JsonReader(std::string_view text) : text_(text) {}

  [[gnu::always_inline]] void SkipBlanks() {
    // Mostly no blank stands there: every byte that starts a token lies above the space.
    if (pos_ < text_.size() && static_cast<unsigned char>(text_[pos_]) > ' ') return;
    while (pos_ < text_.size() && IsBlank(text_[pos_])) ++pos_;
  }

  // The kind of the value at the position; consumes nothing.
  [[gnu::always_inline]] JsonToken Peek() {
    if (!failed_ && pos_ < text_.size()) {
      const JsonToken token = detail::kTokenOf[Byte()];
      if (token != JsonToken::kError) return token;
    }
    return PeekSlowly();
  }

  // Scalars; each consumes the value Peek() announced.
  bool ReadString(std::string& out) {  // replaces `out`
    // The text is found once and copied once, straight from the input into the capacity `out`
    // already has, unless it holds escapes or other than ASCII.
    if (failed_) return false;
    const char* begin = text_.data() + pos_ + 1;
    const char* stop = detail::SimdPlainRunEnd(begin, text_.data() + text_.size());
    if (stop != nullptr && *stop == '"') {
      // The input never overlaps `out`: emptied and appended to, it takes the text into the
      // capacity it has without assign's test for overlap.
      const auto n = static_cast<std::size_t>(stop - begin);
      out.clear();
      out.append(begin, n);
      pos_ = static_cast<std::size_t>(stop + 1 - text_.data());
      return true;
    }
    return ReadStringSlowly(out, RunSoFar(begin, stop));
  }
  // Passes over the string at the position with the checks ReadString makes (the same syntax
  // errors at the same offsets), copying nothing and decoding no character.
  [[gnu::always_inline]] bool SkipString() {
    if (failed_) return false;
    const char* begin = text_.data() + pos_ + 1;
    const char* stop = detail::SimdPlainRunEnd<true>(begin, text_.data() + text_.size());
    if (stop != nullptr && *stop == '"') {
      pos_ = static_cast<std::size_t>(stop + 1 - text_.data());
      return true;
    }
    return SkipStringSlowly(RunSoFar(begin, stop));
  }
  // The text as a view into the input when it holds no escape and no invalid UTF-8, else into
  // `scratch`.
  bool ReadString(std::string_view& out, std::string& scratch) {
    if (failed_) return false;
    const char* begin = text_.data() + pos_ + 1;
    const char* stop = detail::SimdPlainRunEnd(begin, text_.data() + text_.size());
    if (stop != nullptr && *stop == '"') {
      out = std::string_view(begin, static_cast<std::size_t>(stop - begin));
      pos_ = static_cast<std::size_t>(stop + 1 - text_.data());
      return true;
    }
    return ReadStringSlowly(out, scratch, RunSoFar(begin, stop));
  }
  bool ReadNumber(JsonNumber& out);
  bool ReadBool(bool& out);
  bool ReadNull();
  // Skips one value of any kind, checking its syntax and building nothing.
  bool Skip();
  // One value as a free JSON value (a later duplicate key replaces the earlier one and takes its
  // position).
  bool ReadValue(Json& out);

  // Containers. Begin* consumes the bracket; Next* (first = true right after Begin*) reads up to
  // the next member's value (`key` valid until the next call) or item and returns true, or
  // consumes the closing bracket and returns false. A failure returns false too (see failed()).
  bool BeginObject() { return Open('{'); }
  [[gnu::always_inline]] bool NextMember(std::string_view& key, bool first) {
    // The compact form `,"key":` (or `"key":` first) with a key of plain ASCII is read at once.
    if (!failed_) {
      const char* p = text_.data() + pos_;
      const char* end = text_.data() + text_.size();
      if (!first) {
        if (p == end || *p != ',') return NextMemberSlowly(key, first);
        ++p;
      }
      if (p != end && *p == '"') {
        const char* stop = detail::SimdPlainRunEnd(p + 1, end);
        if (stop != nullptr && *stop == '"' && stop + 1 < end && stop[1] == ':') {
          key = std::string_view(p + 1, static_cast<std::size_t>(stop - p - 1));
          pos_ = static_cast<std::size_t>(stop + 2 - text_.data());
          SkipBlanks();
          return true;
        }
      }
    }
    return NextMemberSlowly(key, first);
  }
  // The compact form's next key, for a reader that knows the keys it expects: where the key's
  // text starts (after `,"`, or `"` first) when at least sixteen bytes can be read from there;
  // else null. Nothing is consumed.
  [[gnu::always_inline]] const char* PeekKey(bool first) const {
    if (failed_) return nullptr;
    const char* p = text_.data() + pos_;
    const char* end = text_.data() + text_.size();
    if (!first) {
      if (p == end || *p != ',') return nullptr;
      ++p;
    }
    if (p == end || *p != '"' || end - p < 17) return nullptr;
    return p + 1;
  }
  // Consumes the key at `key` (from PeekKey), found to be `size` plain bytes followed by `":`, as
  // NextMember would: the reader then stands at the member's value.
  [[gnu::always_inline]] void TakeKey(const char* key, std::size_t size) {
    pos_ = static_cast<std::size_t>(key + size + 2 - text_.data());
    SkipBlanks();
  }
  bool BeginArray() { return Open('['); }
  [[gnu::always_inline]] bool NextItem(bool first) {
    if (!failed_ && pos_ < text_.size()) {
      if (first) {
        if (text_[pos_] != ']') return true;
      } else if (text_[pos_] == ',') {
        ++pos_;
        SkipBlanks();
        return true;
      }
    }
    return NextItemSlowly(first);
  }

  // After the top value: with `whole`, only blanks may follow it.
  bool Finish(bool whole);

  // A position to come back to, for a reader that looks ahead over an object.
  struct Mark {
    std::size_t pos;
    std::size_t depth;
  };
  Mark Here() const { return {pos_, open_.size()}; }
  void Seek(Mark mark) {
    pos_ = mark.pos;
    open_.resize(mark.depth);
  }

  // A reader of the same text standing at `pos`, inside the same open containers as this one
  // (a long list is read in parallel, a chunk by each reader; offsets stay those of the text).
  JsonReader Fork(std::size_t pos) const {
    JsonReader r(text_);
    r.pos_ = pos;
    r.open_ = open_;
    return r;
  }

  const std::string_view& text() const { return text_; }
  // The reader stops at this nesting depth, as the system's does.
  static constexpr std::size_t kMaxDepth = 10000;
  // The blanks JSON allows between tokens.
  static bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
  std::size_t offset() const { return pos_; }
  bool failed() const { return failed_; }
  const Error& error() const { return error_; }

 private:
  bool AtEnd() const { return pos_ >= text_.size(); }
  unsigned char Byte() const { return static_cast<unsigned char>(text_[pos_]); }
  enum class Syntax : std::uint8_t;
  JsonToken PeekSlowly();
  // Where the SIMD scan of a text stopped: the plain run is known to reach that far.
  std::size_t RunSoFar(const char* begin, const char* stop) const {
    return static_cast<std::size_t>((stop != nullptr ? stop : begin) - text_.data());
  }
  // The string at pos_, whose plain run has been found to reach `run`.
  bool ReadStringSlowly(std::string& out, std::size_t run);
  bool ReadStringSlowly(std::string_view& out, std::string& scratch, std::size_t run);
  bool SkipStringSlowly(std::size_t run);
  // Skip's road for the compact form the service writes (see json_reader.cc).
  bool SkipCompact();
  // Past the comma before the next member or item (none before the first): true when one
  // follows; false past the closing `bracket`, or on a failure (`after` names what was expected).
  bool NextSlowly(bool first, char bracket, Syntax after);
  bool NextMemberSlowly(std::string_view& key, bool first);
  bool NextItemSlowly(bool first);
  bool Fail(std::string message);
  bool FailEnd();
  bool FailHere(Syntax fault, std::string_view detail = {});
  [[gnu::always_inline]] bool Open(char bracket) {
    if (failed_ || open_.size() >= kMaxDepth) return OpenSlowly();
    open_.push_back(bracket);
    ++pos_;
    SkipBlanks();
    return true;
  }
  bool OpenSlowly();
  bool ReadKey(std::string_view& key);
  bool ReadLiteral(std::string_view word);
  bool ReadHex4(std::uint32_t& value);
  // Copies the rest of a string from `pos_` into `out` (escapes resolved).
  bool CopyString(std::string& out);

  // The containers ReadValue is building, innermost last (an explicit stack, so that deep nesting
  // costs heap, not stack). Each depth keeps its vectors from one container to the next and from
  // one value to the next, so that the many small objects of a list are read without growing a
  // vector for each.
  struct ValueLevel {
    bool object = false;
    std::vector<std::pair<std::string, Json>> entries;  // an object's, the last one being read
    std::vector<Json> items;                            // an array's
    std::vector<char> dropped;                          // an object's entries a later one replaces
  };

  std::string_view text_;
  std::size_t pos_ = 0;
  std::string open_;     // the brackets of the open containers, innermost last
  std::string scratch_;  // keys that hold escapes
  std::vector<ValueLevel> levels_;
  bool failed_ = false;
  Error error_;
};

}  // namespace base
