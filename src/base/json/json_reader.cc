#include "base/json/json_reader.h"

#include <charconv>
#include <cstring>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "base/json/internal/json_internal.h"
#include "base/strings/encoding.h"
#include "base/strings/utf8.h"

namespace base {

// What the reader found wrong, and the one text for each.
enum class JsonReader::Syntax : std::uint8_t {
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

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// After "unexpected character 'x' at offset N, ", in the order of JsonReader::Syntax.
constexpr const char* kSyntaxTexts[] = {
    "unexpected end of input",
    "after the end of the value",
    "expecting a key in double quotes",
    "expecting ':' after a key",
    "expecting a value",
    "expecting ',' or '}' after a member",
    "expecting ',' or ']' after an item",
    "in the word ",
    "expecting a digit",
    "expecting a digit after the decimal point",
    "expecting a digit in the exponent",
    "inside a string (control characters must be escaped)",
    "expecting an escape letter after '\\'",
    "expecting a hexadecimal digit in a \\u escape",
    "nested deeper than 10000 levels",
};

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
  if (c >= 0x20 && c < 0x7f) return std::string("character '") + static_cast<char>(c) + "'";
  return std::string("byte 0x") + kUpperHexDigits[c >> 4] + kUpperHexDigits[c & 0xf];
}

// The entries of an object as read, in input order, moved into a free JSON object: of keys given
// more than once only the last counts, at its own position.
Json MakeObject(std::vector<std::pair<std::string, Json>>& entries, std::vector<char>& dropped) {
  const std::size_t n = entries.size();
  const std::size_t kept = detail::MarkReplacedMembers(
      n, [&entries](std::size_t i) -> std::string_view { return entries[i].first; }, dropped);
  Json out = Json::object();
  // ordered_map is a vector of pairs; appending directly skips its linear key search, which is
  // safe because the keys are unique by now.
  auto& storage =
      static_cast<std::vector<std::pair<const std::string, Json>>&>(out.get_ref<Json::object_t&>());
  storage.reserve(kept);
  for (std::size_t i = 0; i < n; ++i) {
    if (!dropped[i])
      storage.emplace_back(std::move(entries[i].first), std::move(entries[i].second));
  }
  entries.clear();
  return out;
}

// The items of an array as read, moved into a free JSON array of just their size.
Json MakeArray(std::vector<Json>& items) {
  Json out(
      Json::array_t(std::make_move_iterator(items.begin()), std::make_move_iterator(items.end())));
  items.clear();
  return out;
}

}  // namespace

std::string_view JsonTokenKindName(JsonToken token) {
  switch (token) {
    case JsonToken::kString:
      return "a string";
    case JsonToken::kNumber:
      return "a number";
    case JsonToken::kTrue:
    case JsonToken::kFalse:
      return "a boolean";
    case JsonToken::kArray:
      return "a list";
    case JsonToken::kObject:
      return "an object";
    case JsonToken::kNull:
      return "null";
    case JsonToken::kError:
      break;
  }
  return "an unknown value";
}

// ---------------------------------------------------------------------------------------------
// Numbers

double JsonNumber::Value() const {
  switch (kind) {
    case Kind::kInt:
      return static_cast<double>(i);
    case Kind::kUint:
      return static_cast<double>(u);
    case Kind::kDouble:
      return d;
    case Kind::kRaw:
      break;
  }
  return detail::RawNumberValue(literal);
}

Json JsonNumber::ToJson() const {
  switch (kind) {
    case Kind::kInt:
      if (NegativeZero()) [[unlikely]]
        break;
      return Json(i);
    case Kind::kUint:
      return Json(u);
    case Kind::kDouble:
      return Json(d);
    case Kind::kRaw:
      break;
  }
  return MakeRawNumber(literal);
}

bool JsonNumber::Integral() const { return literal.find_first_of(".eE") == std::string::npos; }

// ---------------------------------------------------------------------------------------------
// Errors

bool JsonReader::Fail(std::string message) {
  if (!failed_) {
    failed_ = true;
    error_ = Error::Make<JsonSyntaxError>(std::move(message), pos_);
  }
  return false;
}

bool JsonReader::FailEnd() { return Fail(kSyntaxTexts[static_cast<int>(Syntax::kEnd)]); }

// "unexpected character 'x' at offset 12, expecting a value"
bool JsonReader::FailHere(Syntax fault, std::string_view detail) {
  if (AtEnd()) return FailEnd();
  return Fail("unexpected " + ShowByte(Byte()) + " at offset " + std::to_string(pos_) + ", " +
              kSyntaxTexts[static_cast<int>(fault)] + std::string(detail));
}

// ---------------------------------------------------------------------------------------------
// Values

JsonToken JsonReader::PeekSlowly() {
  if (failed_) return JsonToken::kError;
  if (AtEnd()) {
    FailEnd();
    return JsonToken::kError;
  }
  switch (text_[pos_]) {
    case '{':
      return JsonToken::kObject;
    case '[':
      return JsonToken::kArray;
    case '"':
      return JsonToken::kString;
    case 't':
      return JsonToken::kTrue;
    case 'f':
      return JsonToken::kFalse;
    case 'n':
      return JsonToken::kNull;
    default:
      break;
  }
  char c = text_[pos_];
  if (c == '-' || IsDigit(c)) return JsonToken::kNumber;
  FailHere(Syntax::kValue);
  return JsonToken::kError;
}

bool JsonReader::ReadLiteral(std::string_view word) {
  if (failed_) return false;
  ++pos_;
  for (std::size_t i = 1; i < word.size(); ++i, ++pos_) {
    if (AtEnd()) return FailEnd();
    if (text_[pos_] != word[i]) return FailHere(Syntax::kLiteral, word);
  }
  return true;
}

bool JsonReader::ReadBool(bool& out) {
  if (failed_) return false;
  bool value = text_[pos_] == 't';
  if (!ReadLiteral(value ? "true" : "false")) return false;
  out = value;
  return true;
}

bool JsonReader::ReadNull() { return ReadLiteral("null"); }

bool JsonReader::ReadNumber(JsonNumber& out) {
  if (failed_) return false;
  std::size_t start = pos_;
  bool integral = true;
  if (text_[pos_] == '-') {
    ++pos_;
    if (AtEnd()) return FailEnd();
    if (!IsDigit(text_[pos_])) return FailHere(Syntax::kNumber);
  }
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
  out.literal = literal;
  const char* first = literal.data();
  const char* last = literal.data() + literal.size();
  if (integral) {
    auto r = std::from_chars(first, last, out.i);
    if (r.ec == std::errc() && r.ptr == last) {
      out.kind = JsonNumber::Kind::kInt;
      return true;
    }
    if (literal[0] != '-') {
      auto ru = std::from_chars(first, last, out.u);
      if (ru.ec == std::errc() && ru.ptr == last) {
        out.kind = JsonNumber::Kind::kUint;
        return true;
      }
    }
    out.kind = JsonNumber::Kind::kRaw;  // beyond 64 bits: keep the digits
    return true;
  }
  auto r = std::from_chars(first, last, out.d);
  if (r.ec == std::errc() && r.ptr == last) {
    out.kind = JsonNumber::Kind::kDouble;
    return true;
  }
  // Out of range: a value too small reads as zero, one too large keeps its literal.
  if (detail::RawNumberValue(literal) == 0) {
    out.kind = JsonNumber::Kind::kDouble;
    out.d = literal[0] == '-' ? -0.0 : 0.0;
  } else {
    out.kind = JsonNumber::Kind::kRaw;
  }
  return true;
}

bool JsonReader::ReadHex4(std::uint32_t& value) {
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

bool JsonReader::CopyString(std::string& out) {
  while (true) {
    // Copy the plain run in one go.
    std::size_t run = detail::PlainRunEnd(text_, pos_);
    out.append(text_.data() + pos_, run - pos_);
    pos_ = run;
    if (AtEnd()) return FailEnd();
    unsigned char c = Byte();
    if (c == '"') {
      ++pos_;
      return true;
    }
    if (c < 0x20) return FailHere(Syntax::kInString);
    if (c >= 0x80) {
      std::uint32_t cp = 0;
      std::size_t n = DecodeUtf8(text_.substr(pos_), cp);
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
        if (!ReadHex4(cp)) return false;
        if (cp >= 0xD800 && cp < 0xDC00) {
          // A high surrogate pairs only with a following \u escape of a low surrogate.
          if (pos_ + 1 < text_.size() && text_[pos_] == '\\' && text_[pos_ + 1] == 'u') {
            std::size_t save = pos_;
            pos_ += 2;
            std::uint32_t low = 0;
            if (!ReadHex4(low)) return false;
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

bool JsonReader::ReadStringSlowly(std::string_view& out, std::string& scratch, std::size_t run) {
  const std::size_t start = ++pos_;  // past the opening quote
  pos_ = run;
  // Runs of plain bytes and valid UTF-8 sequences are the text as it stands.
  while (true) {
    pos_ = detail::PlainRunEnd(text_, pos_);
    if (AtEnd()) return FailEnd();
    unsigned char c = Byte();
    if (c == '"') {
      out = text_.substr(start, pos_ - start);
      ++pos_;
      return true;
    }
    if (c < 0x80) break;  // an escape or a control character
    std::uint32_t cp = 0;
    std::size_t n = DecodeUtf8(text_.substr(pos_), cp);
    if (n == 0) break;  // invalid UTF-8: replaced in a copy
    pos_ += n;
  }
  scratch.assign(text_.data() + start, pos_ - start);
  if (!CopyString(scratch)) return false;
  out = scratch;
  return true;
}

// The checks CopyString makes, in the same order, without the copy: a byte from 0x80 up is never
// an error (invalid UTF-8 is replaced, not refused), and each escape is checked on its own (the
// second half of a surrogate pair is the escape CopyString reads next in any case).
bool JsonReader::SkipStringSlowly(std::size_t run) {
  pos_ = run;
  while (true) {
    while (pos_ < text_.size()) {
      const unsigned char c = Byte();
      if (c == '"' || c == '\\' || c < 0x20) break;
      ++pos_;
    }
    if (AtEnd()) return FailEnd();
    const unsigned char c = Byte();
    if (c == '"') {
      ++pos_;
      return true;
    }
    if (c < 0x20) return FailHere(Syntax::kInString);
    ++pos_;  // past the backslash
    if (AtEnd()) return FailEnd();
    switch (text_[pos_]) {
      case '"':
      case '\\':
      case '/':
      case 'b':
      case 'f':
      case 'n':
      case 'r':
      case 't':
        ++pos_;
        break;
      case 'u': {
        ++pos_;
        std::uint32_t cp = 0;
        if (!ReadHex4(cp)) return false;
        break;
      }
      default:
        return FailHere(Syntax::kEscape);
    }
  }
}

bool JsonReader::ReadStringSlowly(std::string& out, std::size_t run) {
  const std::size_t start = pos_ + 1;
  std::string_view view;
  std::string scratch;
  if (!ReadStringSlowly(view, scratch, run)) return false;
  if (view.data() == scratch.data()) {
    out = std::move(scratch);
  } else {
    // Valid UTF-8 without escapes: the text as it stands.
    out.assign(text_.data() + start, view.size());
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// Containers

bool JsonReader::OpenSlowly() {
  if (failed_) return false;
  return Fail("values " + std::string(kSyntaxTexts[static_cast<int>(Syntax::kTooDeep)]) +
              " at offset " + std::to_string(pos_));
}

// Reads "key": at pos_, leaving pos_ at the start of the value.
bool JsonReader::ReadKey(std::string_view& key) {
  if (AtEnd()) return FailEnd();
  if (text_[pos_] != '"') return FailHere(Syntax::kKey);
  if (!ReadString(key, scratch_)) return false;
  SkipBlanks();
  if (AtEnd()) return FailEnd();
  if (text_[pos_] != ':') return FailHere(Syntax::kColon);
  ++pos_;
  SkipBlanks();
  return true;
}

bool JsonReader::NextSlowly(bool first, char bracket, Syntax after) {
  if (failed_) return false;
  if (!first) SkipBlanks();
  if (AtEnd()) return FailEnd();
  char c = text_[pos_];
  if (c == bracket) {
    ++pos_;
    open_.pop_back();
    return false;
  }
  if (!first) {
    if (c != ',') return FailHere(after);
    ++pos_;
    SkipBlanks();
  }
  return true;
}

bool JsonReader::NextMemberSlowly(std::string_view& key, bool first) {
  return NextSlowly(first, '}', Syntax::kAfterMember) && ReadKey(key);
}

bool JsonReader::NextItemSlowly(bool first) { return NextSlowly(first, ']', Syntax::kAfterItem); }

// A value in compact form (no blanks) of plain texts, integers, literals, objects and lists, at
// most kDeepest levels deep, is passed over in one loop that keeps its brackets on the stack and
// stops nowhere: true, the reader then after it. Anything else (a blank, an escape or a byte the
// SIMD scan stops at, a fraction or an exponent, a syntax error, deeper nesting) gives false with
// the reader untouched, and Skip goes over the value token by token, which finds the errors. The
// values taken are valid JSON, so Skip would have ended at the same place.
bool JsonReader::SkipCompact() {
  constexpr std::size_t kDeepest = 64;
  if (failed_ || open_.size() + kDeepest >= kMaxDepth) return false;
  const char* p = text_.data() + pos_;
  const char* const end = text_.data() + text_.size();
  char closers[kDeepest];
  std::size_t depth = 0;
  auto word = [&](std::string_view w) {
    if (static_cast<std::size_t>(end - p) < w.size() || std::memcmp(p, w.data(), w.size()) != 0) {
      return false;
    }
    p += w.size();
    return true;
  };
  // A text whose opening quote is at p, with the checks of SkipString.
  auto text = [&]() {
    const char* stop = detail::SimdPlainRunEnd<true>(p + 1, end);
    if (stop == nullptr || *stop != '"') return false;
    p = stop + 1;
    return true;
  };
  // A key of plain ASCII in quotes and its colon, as NextMember reads them at once.
  auto key = [&]() {
    if (p == end || *p != '"') return false;
    const char* stop = detail::SimdPlainRunEnd(p + 1, end);
    if (stop == nullptr || *stop != '"' || stop + 1 == end || stop[1] != ':') return false;
    p = stop + 2;
    return true;
  };
  while (true) {
    // A value starts at p.
    if (p == end) return false;
    switch (*p) {
      case '{':
      case '[':
        if (depth == kDeepest) return false;
        closers[depth++] = *p == '{' ? '}' : ']';
        ++p;
        if (p != end && *p == closers[depth - 1]) {
          ++p;
          --depth;
          break;
        }
        if (closers[depth - 1] == '}' && !key()) return false;
        continue;
      case '"':
        if (!text()) return false;
        break;
      case 't':
        if (!word("true")) return false;
        break;
      case 'f':
        if (!word("false")) return false;
        break;
      case 'n':
        if (!word("null")) return false;
        break;
      default: {
        // An integer: no leading zero, no fraction, no exponent.
        const char* digits = p != end && *p == '-' ? p + 1 : p;
        if (digits == end || !IsDigit(*digits)) return false;
        p = digits + 1;
        if (*digits != '0') {
          while (p != end && IsDigit(*p)) ++p;
        }
        if (p != end && (*p == '.' || *p == 'e' || *p == 'E' || IsDigit(*p))) return false;
        break;
      }
    }
    // After a value: the containers that close here, then the next member or item.
    while (true) {
      if (depth == 0) {
        pos_ = static_cast<std::size_t>(p - text_.data());
        return true;
      }
      if (p == end) return false;
      if (*p == closers[depth - 1]) {
        ++p;
        --depth;
        continue;
      }
      if (*p != ',') return false;
      ++p;
      if (closers[depth - 1] == '}' && !key()) return false;
      break;
    }
  }
}

bool JsonReader::Skip() {
  if (SkipCompact()) return true;
  const std::size_t depth = open_.size();
  std::string_view key;
  JsonNumber number;
  while (true) {
    // A value starts here.
    switch (Peek()) {
      case JsonToken::kError:
        return false;
      case JsonToken::kObject:
        if (!BeginObject()) return false;
        if (NextMember(key, true)) continue;
        break;
      case JsonToken::kArray:
        if (!BeginArray()) return false;
        if (NextItem(true)) continue;
        break;
      case JsonToken::kString:
        if (!SkipString()) return false;
        break;
      case JsonToken::kNumber:
        if (!ReadNumber(number)) return false;
        break;
      case JsonToken::kTrue:
        if (!ReadLiteral("true")) return false;
        break;
      case JsonToken::kFalse:
        if (!ReadLiteral("false")) return false;
        break;
      case JsonToken::kNull:
        if (!ReadLiteral("null")) return false;
        break;
    }
    if (failed_) return false;
    // After a value: close the containers that end here.
    while (true) {
      if (open_.size() <= depth) return true;
      bool more = open_.back() == '{' ? NextMember(key, false) : NextItem(false);
      if (failed_) return false;
      if (more) break;
    }
  }
}

bool JsonReader::ReadValue(Json& out) {
  std::vector<ValueLevel>& levels = levels_;
  std::size_t depth = 0;
  auto open = [&](bool object) -> ValueLevel& {
    if (depth == levels.size()) levels.emplace_back();
    ValueLevel& level = levels[depth++];
    level.object = object;
    level.entries.clear();  // what a failed read may have left
    level.items.clear();
    return level;
  };
  std::string_view key;
  Json value;
  while (true) {
    switch (Peek()) {
      case JsonToken::kError:
        return false;
      case JsonToken::kObject:
        if (!BeginObject()) return false;
        if (NextMember(key, true)) {
          open(true).entries.emplace_back(std::string(key), Json());
          continue;
        }
        value = Json::object();
        break;
      case JsonToken::kArray:
        if (!BeginArray()) return false;
        if (NextItem(true)) {
          open(false);
          continue;
        }
        value = Json::array();
        break;
      case JsonToken::kString:
        // Straight into the value's own text.
        value = Json(Json::value_t::string);
        if (!ReadString(value.get_ref<Json::string_t&>())) return false;
        break;
      case JsonToken::kNumber: {
        JsonNumber number;
        if (!ReadNumber(number)) return false;
        value = number.ToJson();
        break;
      }
      case JsonToken::kTrue:
      case JsonToken::kFalse: {
        bool b = false;
        if (!ReadBool(b)) return false;
        value = b;
        break;
      }
      case JsonToken::kNull:
        if (!ReadNull()) return false;
        value = nullptr;
        break;
    }
    if (failed_) return false;

    // Hand the value to the enclosing containers, closing those that end here.
    while (true) {
      if (depth == 0) {
        out = std::move(value);
        return true;
      }
      ValueLevel& top = levels[depth - 1];
      if (top.object) {
        top.entries.back().second = std::move(value);
        if (NextMember(key, false)) {
          top.entries.emplace_back(std::string(key), Json());
          break;  // the next value
        }
      } else {
        top.items.push_back(std::move(value));
        if (NextItem(false)) break;
      }
      if (failed_) return false;
      value = top.object ? MakeObject(top.entries, top.dropped) : MakeArray(top.items);
      --depth;
    }
  }
}

bool JsonReader::Finish(bool whole) {
  if (failed_) return false;
  if (!whole) return true;
  SkipBlanks();
  if (pos_ < text_.size()) return FailHere(Syntax::kAfterValue);
  return true;
}

// ---------------------------------------------------------------------------------------------
// Parsing entry points

namespace {

Result<Json> ParseTop(std::string_view text, bool whole, std::size_t* consumed) {
  JsonReader in(text);
  in.SkipBlanks();
  Json value;
  if (!in.ReadValue(value)) return Result<Json>(in.error());
  if (consumed != nullptr) *consumed = in.offset();
  if (!in.Finish(whole)) return Result<Json>(in.error());
  return Result<Json>(std::move(value));
}

}  // namespace

Result<Json> ParseJson(std::string_view text) { return ParseTop(text, true, nullptr); }

Result<Json> ParseFirstJson(std::string_view text, std::size_t* consumed) {
  return ParseTop(text, false, consumed);
}

}  // namespace base
