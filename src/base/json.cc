/*
 * Reads JSON text into Json values, formats floating-point numbers with their shortest digits, and
 * writes values back as JSON. Parser moves one offset through the text and stops at the first
 * fault, which ParseJson and ParseFirstJson return as the error. An integer beyond 64 bits, or a
 * number too large for a double, stays as its literal in a tagged binary value, which the number
 * helpers and the writer recognise. JsonWriter appends to one buffer under a stack of open
 * containers; for a value it cannot write it records an error and writes null, and WriteJson then
 * returns that error instead of the text.
 */
#include "base/json.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <unordered_map>
#include <utility>

#include "base/encoding.h"
#include "base/format.h"
#include "base/utf8.h"

namespace base {
namespace {

// ---------------------------------------------------------------------------------------------
// Reader

constexpr int kMaxDepth = 10000;  // the system's reader stops at this nesting depth

// Just the four blanks of the JSON grammar. The library's isspace would also accept vertical tab
// and form feed.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The bytes that end a run of plain characters in a JSON string, read or written: the quote, the
// backslash, control characters and the first byte of a multi-byte character; and, for a style
// that escapes them, "<", ">" and "&".
struct StopBytes {
  // Indexed by the byte as unsigned char. Users must cast first, because a plain char may be
  // signed and give a negative index.
  bool stop[256];
};
// Evaluated at compile time. Bytes from 0x80 up stop a run in both directions, because a
// multi-byte sequence is checked by DecodeUtf8 before it is copied.
constexpr StopBytes MakeStopBytes(bool html) {
  StopBytes t{};
  for (int c = 0; c < 256; ++c) {
    t.stop[c] = c == '"' || c == '\\' || c < 0x20 || c >= 0x80;
    if (html && (c == '<' || c == '>' || c == '&')) t.stop[c] = true;
  }
  return t;
}
constexpr StopBytes kPlainStops = MakeStopBytes(false);
constexpr StopBytes kHtmlStops = MakeStopBytes(true);
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// What the reader found wrong, and the one text for each.
enum class Syntax {
  kEnd,
  kAfterValue,
  kKey,
  kColon,
  kValue,
  kAfterMember,
  kAfterItem,
  kLiteral,
  kNumber,
  kFraction,
  kExponent,
  kInString,
  kEscape,
  kHexEscape,
  kTooDeep,
};

struct SyntaxText {
  Syntax fault;
  const char* text;  // after "unexpected character 'x' at offset N, "
};

// clang-format off
constexpr SyntaxText kSyntaxTexts[] = {
    {Syntax::kEnd,         "unexpected end of input"},
    {Syntax::kAfterValue,  "after the end of the value"},
    {Syntax::kKey,         "expecting a key in double quotes"},
    {Syntax::kColon,       "expecting ':' after a key"},
    {Syntax::kValue,       "expecting a value"},
    {Syntax::kAfterMember, "expecting ',' or '}' after a member"},
    {Syntax::kAfterItem,   "expecting ',' or ']' after an item"},
    {Syntax::kLiteral,     "in the word "},
    {Syntax::kNumber,      "expecting a digit"},
    {Syntax::kFraction,    "expecting a digit after the decimal point"},
    {Syntax::kExponent,    "expecting a digit in the exponent"},
    {Syntax::kInString,    "inside a string (control characters must be escaped)"},
    {Syntax::kEscape,      "expecting an escape letter after '\\'"},
    {Syntax::kHexEscape,   "expecting a hexadecimal digit in a \\u escape"},
    {Syntax::kTooDeep,     "nested deeper than 10000 levels"},
};
// clang-format on

const char* TextOf(Syntax fault) {
  // A linear scan is enough, as texts are looked up only once parsing has failed.
  for (const auto& t : kSyntaxTexts) {
    if (t.fault == fault) return t.text;
  }
  return "";
}

// A byte as the reader's error texts show it: 'x', '\n', '\'', or byte 0xFF.
std::string ShowByte(unsigned char c) {
  switch (c) {
    case '\n':
      return "character '\\n'";
    case '\r':
      return "character '\\r'";
    case '\t':
      return "character '\\t'";
    case '\'':
      return "character '\\''";
    default:
      break;
  }
  // Printable ASCII is shown as it is. Other bytes, such as DEL or one byte of a multi-byte
  // character, appear as two hex digits: 0xC3 gives "byte 0xC3".
  if (c >= 0x20 && c < 0x7f) return std::string("character '") + static_cast<char>(c) + "'";
  return std::string("byte 0x") + kUpperHexDigits[c >> 4] + kUpperHexDigits[c & 0xf];
}

// Reads one text, once. The parsing methods return false after recording the error, so a caller
// only has to pass the false on; on success they leave pos_ just behind what they read. The text
// is held as a view and must outlive the parser.
class Parser {
 public:
  explicit Parser(std::string_view text) : text_(text) {}

  // With `whole`, anything but blanks after the value is an error; without it the rest of the text
  // is not looked at.
  Result<Json> ParseTop(bool whole, std::size_t* consumed) {
    SkipBlanks();
    Json value;
    if (!ParseValue(value)) return Result<Json>(error_);
    // Taken before trailing blanks are skipped, so for "1 2" it is 1, the offset right behind the
    // first value. A failed parse leaves *consumed untouched.
    if (consumed != nullptr) *consumed = pos_;
    if (whole) {
      SkipBlanks();
      if (pos_ < text_.size()) {
        FailHere(Syntax::kAfterValue);
        return Result<Json>(error_);
      }
    }
    return Result<Json>(std::move(value));
  }

 private:
  unsigned char Peek() const { return static_cast<unsigned char>(text_[pos_]); }
  bool AtEnd() const { return pos_ >= text_.size(); }
  void SkipBlanks() {
    while (pos_ < text_.size() && IsBlank(text_[pos_])) ++pos_;
  }

  bool Fail(std::string message) {
    // Only the first error is kept, with the offset at that moment. Returning false lets callers
    // write `return Fail(...)`.
    if (error_.ok()) error_ = Error::Make<JsonSyntaxError>(std::move(message), pos_);
    return false;
  }
  bool FailEnd() { return Fail(TextOf(Syntax::kEnd)); }
  // "unexpected character 'x' at offset 12, expecting a value"
  bool FailHere(Syntax fault, std::string_view detail = {}) {
    // Peek() needs a byte at pos_, so the end of input is handled first and gets its own text,
    // whatever fault was expected.
    if (AtEnd()) return FailEnd();
    return Fail("unexpected " + ShowByte(Peek()) + " at offset " + std::to_string(pos_) + ", " +
                TextOf(fault) + std::string(detail));
  }

  // An object being read: its entries so far; a later duplicate key replaces the earlier entry
  // and takes the later position.
  struct ObjectBuilder {
    std::vector<std::pair<std::string, Json>> entries;
    // Runs parallel to `entries`: true means that a later duplicate replaced the entry. Replaced
    // entries are marked and not erased, so the positions stored in `index` stay valid.
    std::vector<bool> dropped;
    std::unordered_map<std::string, std::size_t> index;  // built only for larger objects

    // Room for the entries of a usual record at once, instead of growing a step at a time.
    void Reserve() {
      entries.reserve(16);
      dropped.reserve(16);
    }

    void Add(std::string key, Json value) {
      // A record of the service has a few dozen keys at most: scanning them is cheaper than
      // hashing every key into an index.
      constexpr std::size_t kIndexFrom = 32;
      // A value equal to entries.size() means that no earlier live entry has this key.
      std::size_t previous = entries.size();
      if (entries.size() < kIndexFrom) {
        for (std::size_t i = 0; i < entries.size(); ++i) {
          if (!dropped[i] && entries[i].first == key) previous = i;
        }
      } else {
        // Runs once, when the 33rd entry arrives, and takes in the live entries gathered so far.
        // From then on each Add keeps the index current.
        if (index.empty()) {
          for (std::size_t i = 0; i < entries.size(); ++i) {
            if (!dropped[i]) index[entries[i].first] = i;
          }
        }
        auto it = index.find(key);
        if (it != index.end()) previous = it->second;
        index[key] = entries.size();
      }
      // For {"a":1,"b":2,"a":3} this marks entry 0, and Finish gives b then a, with a being 3.
      if (previous < entries.size()) dropped[previous] = true;
      entries.emplace_back(std::move(key), std::move(value));
      dropped.push_back(false);
    }

    // Moves the keys and values out, so the builder is spent afterwards.
    Json Finish() {
      Json out = Json::object();
      // ordered_map is a vector of pairs; appending directly skips its linear key search,
      // which is safe because the keys are unique by now.
      auto& storage = static_cast<std::vector<std::pair<const std::string, Json>>&>(
          out.get_ref<Json::object_t&>());
      storage.reserve(entries.size());
      for (std::size_t i = 0; i < entries.size(); ++i) {
        if (!dropped[i])
          storage.emplace_back(std::move(entries[i].first), std::move(entries[i].second));
      }
      return out;
    }
  };

  // One container that is still open. `object` decides which of the other fields are in use.
  struct Frame {
    bool object;
    Json array;             // the elements so far, for an array
    ObjectBuilder builder;  // for an object
    std::string key;        // the key whose value is being read
  };

  // Reads "key": at pos_, leaving pos_ at the start of the value.
  bool ParseKey(std::string& key) {
    if (AtEnd()) return FailEnd();
    if (text_[pos_] != '"') return FailHere(Syntax::kKey);
    // The string may have been moved from by Add, which leaves its content unspecified, and
    // ParseString appends to what is there.
    key.clear();
    if (!ParseString(key)) return false;
    SkipBlanks();
    if (AtEnd()) return FailEnd();
    if (text_[pos_] != ':') return FailHere(Syntax::kColon);
    ++pos_;
    SkipBlanks();
    return true;
  }

  // Reads one value with an explicit stack, so that deep nesting costs heap, not stack.
  bool ParseValue(Json& out) {
    std::vector<Frame> stack;
    while (true) {
      // A value starts at pos_.
      Json value;
      if (AtEnd()) return FailEnd();
      char c = text_[pos_];
      // Becomes false when a non-empty container was opened: no value is complete yet, and pos_ is
      // at the start of its first one.
      bool produced = true;
      switch (c) {
        case '{':
        case '[': {
          // The stack holds the containers already open, so 10000 may be open at once. The check
          // comes before the test for an empty container, so "[]" at the next level is refused
          // too.
          if (stack.size() >= static_cast<std::size_t>(kMaxDepth))
            return Fail("values " + std::string(TextOf(Syntax::kTooDeep)) + " at offset " +
                        std::to_string(pos_));
          ++pos_;
          SkipBlanks();
          if (AtEnd()) return FailEnd();
          // An empty container is recognised only here, right after its opening bracket. That is
          // why "[1,]" fails: after the comma a value is required, and ']' is none.
          if (text_[pos_] == (c == '{' ? '}' : ']')) {
            ++pos_;
            value = c == '{' ? Json::object() : Json::array();
            break;
          }
          // An object gathers its entries in its builder: only an array needs its element list.
          stack.push_back(Frame{c == '{', c == '{' ? Json() : Json::array(), {}, {}});
          if (c == '{') {
            stack.back().builder.Reserve();
            if (!ParseKey(stack.back().key)) return false;
          }
          produced = false;
          break;
        }
        case '"': {
          std::string text;
          if (!ParseString(text)) return false;
          value = Json(std::move(text));
          break;
        }
        case 't':
          if (!ParseLiteral("true", Json(true), value)) return false;
          break;
        case 'f':
          if (!ParseLiteral("false", Json(false), value)) return false;
          break;
        case 'n':
          if (!ParseLiteral("null", Json(nullptr), value)) return false;
          break;
        default:
          if (c == '-' || IsDigit(c)) {
            if (!ParseNumber(value)) return false;
            break;
          }
          return FailHere(Syntax::kValue);
      }
      if (!produced) continue;

      // Hand the value to the enclosing containers, closing those that end here.
      while (true) {
        // The outermost value is complete. Whether something may follow it is for ParseTop to
        // decide.
        if (stack.empty()) {
          out = std::move(value);
          return true;
        }
        Frame& top = stack.back();
        if (top.object) {
          top.builder.Add(std::move(top.key), std::move(value));
        } else {
          top.array.get_ref<Json::array_t&>().push_back(std::move(value));
        }
        SkipBlanks();
        if (AtEnd()) return FailEnd();
        char next = text_[pos_];
        if (next == ',') {
          ++pos_;
          SkipBlanks();
          // An object needs its next key before the outer loop can read a value, so "{"a":1,}"
          // fails here at the brace.
          if (top.object && !ParseKey(top.key)) return false;
          break;  // the next value
        }
        if (next == (top.object ? '}' : ']')) {
          ++pos_;
          // The finished container becomes the value to hand on, and the loop repeats for its
          // parent. In "[[1]]" the second ']' is handled in the next pass. `top` refers into the
          // stack, so the result is moved out before pop_back.
          value = top.object ? top.builder.Finish() : std::move(top.array);
          stack.pop_back();
          continue;
        }
        return FailHere(top.object ? Syntax::kAfterMember : Syntax::kAfterItem);
      }
    }
  }

  // The caller has already matched the first letter by its switch, so comparing starts at the
  // second. For "trux" the error names 'x' at offset 3, in the word true.
  bool ParseLiteral(std::string_view word, Json value, Json& out) {
    ++pos_;
    for (std::size_t i = 1; i < word.size(); ++i, ++pos_) {
      if (AtEnd()) return FailEnd();
      if (text_[pos_] != word[i]) {
        return FailHere(Syntax::kLiteral, word);
      }
    }
    out = std::move(value);
    return true;
  }

  bool ParseNumber(Json& out) {
    std::size_t start = pos_;
    bool integral = true;
    if (text_[pos_] == '-') {
      ++pos_;
      if (AtEnd()) return FailEnd();
      if (!IsDigit(text_[pos_])) return FailHere(Syntax::kNumber);
    }
    // A leading zero stands alone. For "012" the number ends after the 0, and the caller then
    // reports the '1' as unexpected.
    if (text_[pos_] == '0') {
      ++pos_;
    } else {
      while (pos_ < text_.size() && IsDigit(text_[pos_])) ++pos_;
    }
    if (pos_ < text_.size() && text_[pos_] == '.') {
      integral = false;
      ++pos_;
      if (AtEnd()) return FailEnd();
      if (!IsDigit(text_[pos_])) return FailHere(Syntax::kFraction);
      while (pos_ < text_.size() && IsDigit(text_[pos_])) ++pos_;
    }
    if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
      integral = false;
      ++pos_;
      if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) ++pos_;
      if (AtEnd()) return FailEnd();
      if (!IsDigit(text_[pos_])) return FailHere(Syntax::kExponent);
      while (pos_ < text_.size() && IsDigit(text_[pos_])) ++pos_;
    }
    std::string_view literal = text_.substr(start, pos_ - start);
    const char* first = literal.data();
    const char* last = literal.data() + literal.size();
    // The signed type is tried first, so ordinary positive numbers are stored as signed too.
    // 9223372036854775808 no longer fits and becomes unsigned; 18446744073709551616 fits neither
    // and is kept as its digits.
    if (integral) {
      std::int64_t i = 0;
      auto r = std::from_chars(first, last, i);
      if (r.ec == std::errc() && r.ptr == last) {
        out = Json(i);
        return true;
      }
      if (literal[0] != '-') {
        std::uint64_t u = 0;
        auto ru = std::from_chars(first, last, u);
        if (ru.ec == std::errc() && ru.ptr == last) {
          out = Json(u);
          return true;
        }
      }
      out = MakeRawNumber(literal);  // beyond 64 bits: keep the digits
      return true;
    }
    double d = 0;
    auto r = std::from_chars(first, last, d);
    if (r.ec == std::errc() && r.ptr == last) {
      out = Json(d);
      return true;
    }
    // Out of range: a value too small reads as zero, one too large keeps its literal.
    if (JsonNumberValue(MakeRawNumber(literal)) == 0) {
      // Keeps the sign: "-1e-400" reads as -0.0.
      out = Json(literal[0] == '-' ? -0.0 : 0.0);
    } else {
      out = MakeRawNumber(literal);
    }
    return true;
  }

  // On success pos_ is behind the fourth digit; on a wrong character it stays there, so the error
  // names that offset.
  bool ParseHex4(std::uint32_t& value) {
    value = 0;
    for (int i = 0; i < 4; ++i, ++pos_) {
      if (AtEnd()) return FailEnd();
      char c = text_[pos_];
      value <<= 4;
      if (c >= '0' && c <= '9') {
        value |= static_cast<std::uint32_t>(c - '0');
      } else if (c >= 'a' && c <= 'f') {
        value |= static_cast<std::uint32_t>(c - 'a' + 10);
      } else if (c >= 'A' && c <= 'F') {
        value |= static_cast<std::uint32_t>(c - 'A' + 10);
      } else {
        return FailHere(Syntax::kHexEscape);
      }
    }
    return true;
  }

  // Appends the decoded string to `out` without clearing it. pos_ is at the opening quote on entry
  // and behind the closing one on success.
  bool ParseString(std::string& out) {
    ++pos_;  // the opening quote
    while (true) {
      // Copy the plain run in one go.
      std::size_t run = pos_;
      while (run < text_.size() && !kPlainStops.stop[static_cast<unsigned char>(text_[run])]) ++run;
      out.append(text_.data() + pos_, run - pos_);
      pos_ = run;
      if (AtEnd()) return FailEnd();
      unsigned char c = Peek();
      if (c == '"') {
        ++pos_;
        return true;
      }
      if (c < 0x20) return FailHere(Syntax::kInString);
      if (c >= 0x80) {
        std::uint32_t cp = 0;
        std::size_t n = DecodeUtf8(text_.substr(pos_), cp);
        // Invalid UTF-8 is no error: one byte is replaced and reading resumes at the next, so
        // several bad bytes in a row may give several replacement characters.
        if (n == 0) {
          AppendUtf8(out, kReplacementCharacter);
          ++pos_;
        } else {
          out.append(text_.data() + pos_, n);
          pos_ += n;
        }
        continue;
      }
      // A backslash escape.
      ++pos_;
      if (AtEnd()) return FailEnd();
      char e = text_[pos_];
      switch (e) {
        case '"':
          out += '"';
          break;
        case '\\':
          out += '\\';
          break;
        case '/':
          out += '/';
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 'n':
          out += '\n';
          break;
        case 'r':
          out += '\r';
          break;
        case 't':
          out += '\t';
          break;
        case 'u': {
          ++pos_;
          std::uint32_t cp = 0;
          if (!ParseHex4(cp)) return false;
          if (cp >= 0xD800 && cp < 0xDC00) {
            // A high surrogate pairs only with a following \u escape of a low surrogate.
            if (pos_ + 1 < text_.size() && text_[pos_] == '\\' && text_[pos_ + 1] == 'u') {
              std::size_t save = pos_;
              pos_ += 2;
              std::uint32_t low = 0;
              if (!ParseHex4(low)) return false;
              if (low >= 0xDC00 && low < 0xE000) {
                cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
              } else {
                pos_ = save;  // not a pair: the lone surrogate is replaced, the escape reread
                cp = kReplacementCharacter;
              }
            } else {
              cp = kReplacementCharacter;
            }
          } else if (cp >= 0xDC00 && cp < 0xE000) {
            cp = kReplacementCharacter;
          }
          AppendUtf8(out, cp);
          continue;  // pos_ is already past the escape
        }
        default:
          return FailHere(Syntax::kEscape);
      }
      ++pos_;
    }
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  Error error_;
};

// ---------------------------------------------------------------------------------------------
// Number texts

// The shortest digits of a finite value: "-" sign, the digits, and the decimal exponent of the
// first digit (value = d.ddd x 10^exponent).
struct Digits {
  bool negative = false;
  std::string digits;
  int exponent = 0;
};

// Takes the number in its own type, as the shortest digits depend on it: 0.1f gives "1", while the
// same value widened to double would need many more digits. The value must be finite, since "inf"
// has no exponent part to split off. Example: 1500 is printed as "1.5e+03" and gives digits "15"
// and exponent 3.
template <class F>
Digits ShortestDigits(F value) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  std::string_view s(buf, static_cast<std::size_t>(r.ptr - buf));
  Digits d;
  std::size_t i = 0;
  if (s[i] == '-') {
    d.negative = true;
    ++i;
  }
  for (; i < s.size() && s[i] != 'e'; ++i) {
    if (s[i] != '.') d.digits += s[i];
  }
  std::string_view exp = s.substr(i + 1);
  // from_chars accepts a minus sign but no plus sign.
  if (!exp.empty() && exp[0] == '+') exp.remove_prefix(1);
  std::from_chars(exp.data(), exp.data() + exp.size(), d.exponent);
  return d;
}

std::string PlainNumber(const Digits& d) {
  std::string out = d.negative ? "-" : "";
  int n = static_cast<int>(d.digits.size());
  // The three cases: 0.00015 has digits "15" and point -3, giving "0." + "000" + "15"; 1500 has
  // point 4 and two digits, so two zeros follow; 12.5 has digits "125" and point 2, so the point
  // falls between them.
  int point = d.exponent + 1;  // digits before the decimal point
  if (point <= 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-point), '0');
    out += d.digits;
  } else if (point >= n) {
    out += d.digits;
    out.append(static_cast<std::size_t>(point - n), '0');
  } else {
    out.append(d.digits, 0, static_cast<std::size_t>(point));
    out += '.';
    out.append(d.digits, static_cast<std::size_t>(point), std::string::npos);
  }
  return out;
}

std::string ExponentNumber(const Digits& d) {
  std::string out = d.negative ? "-" : "";
  out += d.digits[0];
  if (d.digits.size() > 1) {
    out += '.';
    out.append(d.digits, 1, std::string::npos);
  }
  out += 'e';
  int e = d.exponent;
  out += e < 0 ? '-' : '+';
  if (e < 0) e = -e;
  // The exponent has at least two digits, as in "1e+06".
  if (e < 10) out += '0';
  out += std::to_string(e);
  return out;
}

}  // namespace

// The %v forms live here too so that both writers of numbers share one digit source.
std::string FloatText(double value) {
  // ShortestDigits takes finite values only, so these two forms must be settled first.
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "+Inf" : "-Inf";
  Digits d = ShortestDigits(value);
  // 123456 has exponent 5 and stays plain, while 1000000 becomes "1e+06". At the small end 0.0001
  // stays plain and 0.00001 becomes "1e-05".
  if (d.exponent < -4 || d.exponent >= 6) return ExponentNumber(d);
  return PlainNumber(d);
}

std::string Float32Text(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "+Inf" : "-Inf";
  // Passing the float itself, not widened to double, selects the digits of the narrower type.
  Digits d = ShortestDigits(value);
  if (d.exponent < -4 || d.exponent >= 6) return ExponentNumber(d);
  return PlainNumber(d);
}

// Precondition: the value is finite. JsonWriter::Double checks this before it calls.
std::string JsonDoubleText(double value) {
  Digits d = ShortestDigits(value);
  double a = std::fabs(value);
  // Zero is excluded because it is below 1e-6 and would otherwise come out as "0e+00" instead of
  // "0".
  if (a != 0 && (a < 1e-6 || a >= 1e21)) return ExponentNumber(d);
  return PlainNumber(d);
}

std::string JsonFloat32Text(float value) {
  Digits d = ShortestDigits(value);
  float a = std::fabs(value);
  // The limits are floats on purpose. 1e-6f is slightly less than the double 1e-6, so a comparison
  // in double would send it to the exponent form instead of "0.000001".
  if (a != 0 && (a < 1e-6f || a >= 1e21f)) return ExponentNumber(d);
  return PlainNumber(d);
}

// ---------------------------------------------------------------------------------------------
// Parsing entry points and raw numbers

Result<Json> ParseJson(std::string_view text) { return Parser(text).ParseTop(true, nullptr); }

// Blanks and further text behind the value are left for the caller, who can go on from *consumed.
Result<Json> ParseFirstJson(std::string_view text, std::size_t* consumed) {
  return Parser(text).ParseTop(false, consumed);
}

// The literal is not checked here, and the writer later copies its bytes unquoted. The caller must
// therefore pass a valid JSON number.
Json MakeRawNumber(std::string_view literal) {
  // binary(container, subtype): a binary_t argument would be sliced to its bytes.
  return Json::binary(std::vector<std::uint8_t>(literal.begin(), literal.end()), kRawNumberSubtype);
}

// A raw number is told from ordinary binary data by its subtype tag alone.
bool IsRawNumber(const Json& value) {
  return value.is_binary() && value.get_binary().has_subtype() &&
         value.get_binary().subtype() == kRawNumberSubtype;
}

std::string RawNumberText(const Json& value) {
  if (!IsRawNumber(value)) return std::string();
  const auto& bytes = value.get_binary();
  return std::string(bytes.begin(), bytes.end());
}

bool IsJsonNumber(const Json& value) { return value.is_number() || IsRawNumber(value); }

// Gives the nearest double, so integers beyond 2^53 may be rounded. Anything that is not a number
// gives 0.
double JsonNumberValue(const Json& value) {
  // is_number_integer() is also true for unsigned values. Without the second test, one above the
  // signed maximum would be read through the signed type.
  if (value.is_number_integer() && !value.is_number_unsigned()) {
    return static_cast<double>(value.get<std::int64_t>());
  }
  if (value.is_number_unsigned()) return static_cast<double>(value.get<std::uint64_t>());
  if (value.is_number_float()) return value.get<double>();
  if (IsRawNumber(value)) {
    std::string text = RawNumberText(value);
    double d = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), d);
    if (r.ec == std::errc()) return d;
    // Out of range: decide between overflow and underflow from the decimal exponent.
    bool negative = !text.empty() && text[0] == '-';
    std::size_t i = negative ? 1 : 0;
    long magnitude = 0;  // position of the first significant digit relative to the point
    bool seen = false;
    long before_point = 0;
    long leading_zeros_after_point = 0;
    bool after_point = false;
    for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
      char c = text[i];
      if (c == '.') {
        after_point = true;
        continue;
      }
      if (!after_point) {
        // Zeros before the first significant digit do not count, so "0" as the whole integer part
        // leaves before_point at 0.
        if (seen || c != '0') {
          seen = true;
          ++before_point;
        }
      } else if (!seen) {
        if (c == '0') {
          ++leading_zeros_after_point;
        } else {
          seen = true;
        }
      }
    }
    long exp = 0;
    if (i < text.size()) {
      std::string_view e(text.data() + i + 1, text.size() - i - 1);
      if (!e.empty() && e[0] == '+') e.remove_prefix(1);
      // Exponents beyond long are absurd; clamp through a saturating read.
      long v = 0;
      bool neg = !e.empty() && e[0] == '-';
      for (std::size_t k = neg ? 1 : 0; k < e.size(); ++k) {
        // The cap is applied at every digit, so a long exponent stays at the limit and keeps its
        // sign.
        v = std::min<long>(v * 10 + (e[k] - '0'), 1L << 40);
      }
      exp = neg ? -v : v;
    }
    // "12e400" has two digits before the point, giving 402 and so infinity. "0.001e-400" has two
    // zeros after the point, giving -402 and so zero.
    magnitude = before_point > 0 ? before_point + exp : exp - leading_zeros_after_point;
    if (!seen || magnitude <= 0) return negative ? -0.0 : 0.0;
    return negative ? -std::numeric_limits<double>::infinity()
                    : std::numeric_limits<double>::infinity();
  }
  return 0;
}

std::string_view JsonKindName(const Json& value) {
  switch (value.type()) {
    case Json::value_t::string:
      return "a string";
    case Json::value_t::boolean:
      return "a boolean";
    case Json::value_t::array:
      return "a list";
    case Json::value_t::object:
      return "an object";
    case Json::value_t::null:
      return "null";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
      return "a number";
    case Json::value_t::binary:
      // A raw number is reported like any other number, so messages do not reveal how it is
      // stored.
      return IsRawNumber(value) ? "a number" : "binary data";
    case Json::value_t::discarded:
      return "a discarded value";
  }
  return "an unknown value";
}

// ---------------------------------------------------------------------------------------------
// Writer

namespace {

// Walks the text in runs: it copies up to the next stop byte, deals with that one character and
// starts again. `i` advances in each branch, so invalid input cannot stall the loop.
void AppendQuoted(std::string& out, std::string_view text, bool escape_html) {
  out += '"';
  std::size_t i = 0;
  while (i < text.size()) {
    // Copy the run of characters that need no escape in one go.
    const bool* stops = escape_html ? kHtmlStops.stop : kPlainStops.stop;
    std::size_t run = i;
    while (run < text.size() && !stops[static_cast<unsigned char>(text[run])]) ++run;
    out.append(text.data() + i, run - i);
    i = run;
    if (i == text.size()) break;
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      switch (c) {
        case '"':
          out += "\\\"";
          break;
        case '\\':
          out += "\\\\";
          break;
        case '\n':
          out += "\\n";
          break;
        case '\r':
          out += "\\r";
          break;
        case '\t':
          out += "\\t";
          break;
        default:
          out += "\\u00";
          out += kLowerHexDigits[c >> 4];
          out += kLowerHexDigits[c & 0xF];
      }
      ++i;
      continue;
    }
    std::uint32_t cp = 0;
    std::size_t n = DecodeUtf8(text.substr(i), cp);
    if (n == 0) {
      // An invalid byte is written as an ASCII escape, one per byte, so the output stays valid
      // UTF-8.
      out += "\\ufffd";
      ++i;
      continue;
    }
    // JSON allows these two separators unescaped, but older JavaScript treats them as line ends
    // inside a string literal. They are escaped whatever escape_html says.
    if (cp == 0x2028 || cp == 0x2029) {
      out += cp == 0x2028 ? "\\u2028" : "\\u2029";
    } else {
      out.append(text.data() + i, n);
    }
    i += n;
  }
  out += '"';
}

}  // namespace

std::string QuoteJson(std::string_view text, bool escape_html) {
  std::string out;
  // Room for the text and its two quotes; escapes make the string grow further.
  out.reserve(text.size() + 2);
  AppendQuoted(out, text, escape_html);
  return out;
}

JsonWriter::JsonWriter(JsonStyle style) : style_(std::move(style)) {}

void JsonWriter::NewLine(std::size_t depth) {
  // line_start_ caches the line break, the prefix and as many indents as the deepest line so far
  // needed, and shallower lines use its front part. With a two-blank indent and no prefix, depth 2
  // takes 5 bytes. The cache relies on prefix and indent staying the same for the writer's life.
  const std::size_t wanted = 1 + style_.prefix.size() + depth * style_.indent.size();
  if (line_start_.empty()) line_start_ = "\n" + style_.prefix;
  while (line_start_.size() < wanted) line_start_ += style_.indent;
  out_.append(line_start_, 0, wanted);
}

// Every value passes here before its own text is written. After a key, Key has already written the
// comma and counted the member, so only the flag is cleared. In an array the comma, line break and
// count are done here; at the top level nothing is added.
void JsonWriter::BeforeValue() {
  if (after_key_) {
    after_key_ = false;
    return;
  }
  if (stack_.empty()) return;
  Level& top = stack_.back();
  if (top.count > 0) out_ += ',';
  if (!style_.indent.empty()) NewLine(stack_.size());
  ++top.count;
}

JsonWriter& JsonWriter::BeginObject() {
  BeforeValue();
  out_ += '{';
  stack_.push_back({true, 0});
  return *this;
}

JsonWriter& JsonWriter::Close(char bracket) {
  // A close without an open container writes nothing.
  if (stack_.empty()) return *this;
  std::size_t count = stack_.back().count;
  stack_.pop_back();
  after_key_ = false;
  // The level is popped first, so the bracket lines up with the parent's depth. An empty container
  // has count 0 and stays on one line as {} or [].
  if (count > 0 && !style_.indent.empty()) NewLine(stack_.size());
  out_ += bracket;
  return *this;
}

JsonWriter& JsonWriter::EndObject() { return Close('}'); }

JsonWriter& JsonWriter::BeginArray() {
  BeforeValue();
  out_ += '[';
  stack_.push_back({false, 0});
  return *this;
}

JsonWriter& JsonWriter::EndArray() { return Close(']'); }

// Does the separator work for the whole member and then sets after_key_, so that the value which
// follows adds neither a comma nor a line break.
JsonWriter& JsonWriter::Key(std::string_view key) {
  if (!stack_.empty()) {
    Level& top = stack_.back();
    if (top.count > 0) out_ += ',';
    if (!style_.indent.empty()) NewLine(stack_.size());
    ++top.count;
  }
  AppendQuoted(out_, key, style_.escape_html);
  out_ += style_.indent.empty() ? ":" : ": ";
  after_key_ = true;
  return *this;
}

JsonWriter& JsonWriter::String(std::string_view text) {
  BeforeValue();
  AppendQuoted(out_, text, style_.escape_html);
  return *this;
}

JsonWriter& JsonWriter::Int(std::int64_t value) {
  BeforeValue();
  out_ += std::to_string(value);
  return *this;
}

JsonWriter& JsonWriter::Uint(std::uint64_t value) {
  BeforeValue();
  out_ += std::to_string(value);
  return *this;
}

JsonWriter& JsonWriter::Double(double value) {
  BeforeValue();
  if (!std::isfinite(value)) {
    // The error is recorded and null takes the value's place, so the buffer keeps its structure
    // and writing can go on. Float32 does the same.
    Fail(Error::New("cannot write " + FloatText(value) + " as JSON"));
    out_ += "null";
    return *this;
  }
  out_ += JsonDoubleText(value);
  return *this;
}

JsonWriter& JsonWriter::Float32(float value) {
  BeforeValue();
  if (!std::isfinite(value)) {
    Fail(Error::New("cannot write " + Float32Text(value) + " as JSON"));
    out_ += "null";
    return *this;
  }
  out_ += JsonFloat32Text(value);
  return *this;
}

JsonWriter& JsonWriter::Bool(bool value) {
  BeforeValue();
  out_ += value ? "true" : "false";
  return *this;
}

JsonWriter& JsonWriter::Null() {
  BeforeValue();
  out_ += "null";
  return *this;
}

// The text is parsed and written again in this writer's style, not copied. Its blanks are lost, a
// repeated key appears once, and a number such as 1e2 comes out as 100.
JsonWriter& JsonWriter::Raw(std::string_view json_text) {
  Result<Json> parsed = ParseJson(json_text);
  if (!parsed.ok()) {
    Fail(Error::New("cannot write raw text that is not JSON: " + parsed.error().Message()));
    return Null();
  }
  // Raw text keeps the order of its keys.
  bool sort = style_.sort_keys;
  // Also covers objects nested in the raw text. The setting is put back afterwards, because the
  // values that follow share the same style.
  style_.sort_keys = false;
  WriteValue(*parsed);
  style_.sort_keys = sort;
  return *this;
}

// A template because Json keeps its keys in insertion order and nlohmann::json is a different
// type. The walk holds pointers and key views into `root`, which must not change meanwhile.
template <class J>
void JsonWriter::WriteValue(const J& root) {
  // An explicit stack, so that deeply nested values cost heap rather than stack.
  struct Frame {
    bool object;
    // An array leaves the key views empty. `next` is the item to write next, so a frame can be
    // resumed after a nested container is done.
    std::vector<std::pair<std::string_view, const J*>> items;
    std::size_t next = 0;
  };
  std::vector<Frame> frames;
  // Non-null means a value is waiting to be written. Null means the top frame goes on with its
  // next item or is closed.
  const J* current = &root;
  while (true) {
    if (current != nullptr) {
      const J& value = *current;
      current = nullptr;
      switch (value.type()) {
        case J::value_t::null:
          Null();
          break;
        case J::value_t::boolean:
          Bool(value.template get<bool>());
          break;
        case J::value_t::string:
          String(value.template get_ref<const typename J::string_t&>());
          break;
        case J::value_t::number_integer:
          Int(value.template get<std::int64_t>());
          break;
        case J::value_t::number_unsigned:
          Uint(value.template get<std::uint64_t>());
          break;
        case J::value_t::number_float:
          Double(value.template get<double>());
          break;
        case J::value_t::array: {
          BeginArray();
          Frame frame{false, {}, 0};
          frame.items.reserve(value.size());
          for (const auto& item : value) frame.items.emplace_back(std::string_view(), &item);
          frames.push_back(std::move(frame));
          break;
        }
        case J::value_t::object: {
          BeginObject();
          Frame frame{true, {}, 0};
          frame.items.reserve(value.size());
          for (auto it = value.begin(); it != value.end(); ++it) {
            frame.items.emplace_back(it.key(), &it.value());
          }
          // Sorts the pointers and leaves the value alone. The order is by bytes, and as the keys
          // of an object are unique, an unstable sort gives one fixed result.
          if (style_.sort_keys) {
            std::sort(frame.items.begin(), frame.items.end(),
                      [](const auto& a, const auto& b) { return a.first < b.first; });
          }
          frames.push_back(std::move(frame));
          break;
        }
        case J::value_t::binary: {
          const auto& bytes = value.get_binary();
          if (bytes.has_subtype() && bytes.subtype() == kRawNumberSubtype) {
            // The digits go straight into out_, so the separator must be asked for here; the other
            // cases get it from the method they call.
            BeforeValue();
            out_.append(bytes.begin(), bytes.end());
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
    }
    // Reached with no frames after a scalar root, or once the outermost container is closed.
    if (frames.empty()) return;
    Frame& top = frames.back();
    if (top.next < top.items.size()) {
      // `next` moves on before the item is written, because a container item pushes a new frame,
      // which may move the vector and end the life of `top`.
      const auto& [key, item] = top.items[top.next++];
      if (top.object) Key(key);
      current = item;
    } else {
      if (top.object) {
        EndObject();
      } else {
        EndArray();
      }
      frames.pop_back();
    }
  }
}

JsonWriter& JsonWriter::Value(const Json& value) {
  WriteValue(value);
  return *this;
}

JsonWriter& JsonWriter::Value(const nlohmann::json& value) {
  WriteValue(value);
  return *this;
}

void JsonWriter::Fail(Error error) {
  // Later errors are usually less telling, so the first one stays.
  if (error_.ok()) error_ = std::move(error);
}

Result<std::string> WriteJson(const Json& value, const JsonStyle& style) {
  JsonWriter out(style);
  out.Value(value);
  // The buffer may hold nulls in place of values that failed, so it is not handed out once an
  // error is recorded.
  if (!out.ok()) return Result<std::string>(out.error());
  return Result<std::string>(out.Take());
}

}  // namespace base
