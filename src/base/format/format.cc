/*
 * Turns typed arguments into text, following a percent-directive format, a plain concatenation or
 * a single default-form value. SprintfArgs has a Filler walk the format once: it copies literal
 * text, reads each directive into the flags of the Printer it owns, then calls Print, which picks
 * a routine by the argument's kind and the verb. Everything is appended to one output string,
 * including complaints such as "%!d(MISSING)", so a bad format still yields readable text. The
 * flags are shared state that must be set before each Print. SprintArgs and ValueText use the
 * Printer without a format, and the quoting helpers at the top serve both QuoteText and the q
 * verb.
 */
#include "base/format/format.h"

#include <utf8proc.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "base/json/json.h"
#include "base/strings/encoding.h"
#include "base/strings/utf8.h"

namespace base {

// ---------------------------------------------------------------------------------------------
// Quoting

namespace {

constexpr std::string_view kLowerHex = kLowerHexDigits;
constexpr std::string_view kUpperHex = kUpperHexDigits;

// The dialect's notion of a printable character: letters, marks, numbers, punctuation,
// symbols and the ASCII blank.
bool IsPrintable(std::uint32_t cp) {
  // The ASCII blank is the one separator accepted. Others, such as the no-break space U+00A0, fall
  // to the default below together with control, format, surrogate, private-use and unassigned
  // characters, and so get escaped.
  if (cp == ' ') return true;
  if (cp < 0x20 || cp == 0x7F) return false;
  switch (utf8proc_category(static_cast<utf8proc_int32_t>(cp))) {
    case UTF8PROC_CATEGORY_LU:
    case UTF8PROC_CATEGORY_LL:
    case UTF8PROC_CATEGORY_LT:
    case UTF8PROC_CATEGORY_LM:
    case UTF8PROC_CATEGORY_LO:
    case UTF8PROC_CATEGORY_MN:
    case UTF8PROC_CATEGORY_MC:
    case UTF8PROC_CATEGORY_ME:
    case UTF8PROC_CATEGORY_ND:
    case UTF8PROC_CATEGORY_NL:
    case UTF8PROC_CATEGORY_NO:
    case UTF8PROC_CATEGORY_PC:
    case UTF8PROC_CATEGORY_PD:
    case UTF8PROC_CATEGORY_PS:
    case UTF8PROC_CATEGORY_PE:
    case UTF8PROC_CATEGORY_PI:
    case UTF8PROC_CATEGORY_PF:
    case UTF8PROC_CATEGORY_PO:
    case UTF8PROC_CATEGORY_SM:
    case UTF8PROC_CATEGORY_SC:
    case UTF8PROC_CATEGORY_SK:
    case UTF8PROC_CATEGORY_SO:
      return true;
    default:
      return false;
  }
}

// Appends one code point as it must stand between the given quotes. Only the active quote is
// escaped, so an apostrophe stays bare inside double quotes and the reverse.
void AppendEscapedRune(std::string& out, std::uint32_t cp, char quote) {
  // Must come before the printable test: quotes and backslashes are printable punctuation and
  // would otherwise be copied bare, which would end the literal early or start a false escape.
  if (cp == static_cast<std::uint32_t>(quote) || cp == '\\') {
    out += '\\';
    out += static_cast<char>(cp);
    return;
  }
  if (IsPrintable(cp)) {
    AppendUtf8(out, cp);
    return;
  }
  switch (cp) {
    case '\a':
      out += "\\a";
      return;
    case '\b':
      out += "\\b";
      return;
    case '\f':
      out += "\\f";
      return;
    case '\n':
      out += "\\n";
      return;
    case '\r':
      out += "\\r";
      return;
    case '\t':
      out += "\\t";
      return;
    case '\v':
      out += "\\v";
      return;
    default:
      break;
  }
  if (cp < ' ' || cp == 0x7F) {
    out += "\\x";
    out += kLowerHex[(cp >> 4) & 0xF];
    out += kLowerHex[cp & 0xF];
  } else if (cp < 0x10000) {
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) out += kLowerHex[(cp >> shift) & 0xF];
  } else {
    out += "\\U";
    for (int shift = 28; shift >= 0; shift -= 4) out += kLowerHex[(cp >> shift) & 0xF];
  }
}

std::string QuoteWith(std::string_view text, char quote) {
  std::string out;
  out.reserve(text.size() + 2);
  out += quote;
  std::size_t i = 0;
  while (i < text.size()) {
    std::uint32_t cp = 0;
    std::size_t n = DecodeUtf8(text.substr(i), cp);
    // A length of zero means no character could be decoded here. The single byte is written as
    // \xNN and the scan moves on by one, so the loop always advances and the bytes after it get
    // their own chance to decode. A genuine U+FFFD in the text is decoded normally and stays
    // distinguishable from a broken byte.
    if (n == 0) {
      unsigned char b = static_cast<unsigned char>(text[i]);
      out += "\\x";
      out += kLowerHex[b >> 4];
      out += kLowerHex[b & 0xF];
      ++i;
      continue;
    }
    AppendEscapedRune(out, cp, quote);
    i += n;
  }
  out += quote;
  return out;
}

}  // namespace

std::string QuoteText(std::string_view text) { return QuoteWith(text, '"'); }

// ---------------------------------------------------------------------------------------------
// The printer

namespace {

// What one directive asks for besides its verb. Width and precision carry a separate presence bit
// because zero is a meaningful value: "%.0d" prints nothing for 0, while "%d" prints "0".
struct Flags {
  bool minus = false;
  bool plus = false;
  bool sharp = false;
  bool space = false;
  bool zero = false;
  bool has_width = false;
  int width = 0;
  bool has_prec = false;
  int prec = 0;
};

// Appends formatted arguments to `out` under the flags in `f`. Print reads the flags but leaves
// them as it found them, which lets a list or map apply the same flags to one item after another;
// routines that change `f` on the way put it back.
class Printer {
 public:
  std::string out;
  Flags f;

  // Pads `s` to the width with blanks (zeros only where a number asks for them).
  void Pad(std::string_view s) {
    if (!f.has_width) {
      out += s;
      return;
    }
    // Width is measured with CountUtf8 rather than in bytes, so that non-ASCII text lines up.
    // Content at or over the width is written whole, since a width never cuts.
    std::size_t n = CountUtf8(s);
    std::size_t w = static_cast<std::size_t>(std::max(f.width, 0));
    if (n >= w) {
      out += s;
      return;
    }
    std::size_t fill = w - n;
    if (f.minus) {
      out += s;
      out.append(fill, ' ');
    } else {
      out.append(fill, ' ');
      out += s;
    }
  }

  // A number with its sign: zero padding goes between the sign and the digits.
  void PadNumber(std::string_view sign_and_prefix, std::string_view digits, bool zero_ok) {
    if (f.zero && zero_ok && f.has_width && !f.minus) {
      // Byte counts serve as lengths because sign, prefix and digits are all ASCII. "%05d" of -42
      // has length 3 and gets two zeros after the sign, giving "-0042"; "%#08x" of 255 gives
      // "0x0000ff". With blanks instead of zeros, sign and digits are joined first and padded as
      // one piece by Pad.
      std::size_t len = sign_and_prefix.size() + digits.size();
      std::size_t w = static_cast<std::size_t>(std::max(f.width, 0));
      std::string s(sign_and_prefix);
      if (len < w) s.append(w - len, '0');
      s += digits;
      out += s;
      return;
    }
    std::string s(sign_and_prefix);
    s += digits;
    Pad(s);
  }

  // Applies the precision before the width, so "%5.2s" of "hello" keeps "he" and then pads it with
  // three blanks.
  void Text(std::string_view s) {
    if (f.has_prec) {
      // Precision cuts the text to that many characters.
      std::size_t i = 0;
      int count = 0;
      while (i < s.size() && count < f.prec) {
        std::uint32_t cp = 0;
        std::size_t n = DecodeUtf8(s.substr(i), cp);
        // A byte that does not decode counts as one character and is stepped over alone, which
        // keeps the loop moving on malformed text. The cut falls between characters and does not
        // split a valid sequence.
        i += n == 0 ? 1 : n;
        ++count;
      }
      s = s.substr(0, i);
    }
    Pad(s);
  }

  // Here precision counts bytes, not characters. For "hi" the plain form is "6869", the space flag
  // gives "68 69", the sharp flag "0x6869" with one prefix in front, and both together "0x68 0x69"
  // with a prefix on each byte.
  void HexText(std::string_view s, bool upper) {
    const std::string_view digits = upper ? kUpperHex : kLowerHex;
    std::string hex;
    std::size_t limit = s.size();
    if (f.has_prec && static_cast<std::size_t>(std::max(f.prec, 0)) < limit) {
      limit = static_cast<std::size_t>(f.prec);
    }
    for (std::size_t i = 0; i < limit; ++i) {
      if (f.space && i > 0) hex += ' ';
      if (f.sharp && (f.space || i == 0)) hex += upper ? "0X" : "0x";
      unsigned char b = static_cast<unsigned char>(s[i]);
      hex += digits[b >> 4];
      hex += digits[b & 0xF];
    }
    Pad(hex);
  }

  // Takes the sign apart from the magnitude so that the full ranges of signed and unsigned 64-bit
  // values share one path. Digits are made first, then stretched by the precision, then given
  // prefix and sign, and padded last.
  void Integer(bool negative, std::uint64_t magnitude, char32_t verb) {
    int base = 10;
    bool upper = false;
    std::string prefix;
    switch (verb) {
      case 'x':
        base = 16;
        if (f.sharp) prefix = "0x";
        break;
      case 'X':
        base = 16;
        upper = true;
        if (f.sharp) prefix = "0X";
        break;
      case 'o':
        base = 8;
        if (f.sharp) prefix = "0";
        break;
      case 'O':
        base = 8;
        prefix = "0o";
        break;
      case 'b':
        base = 2;
        if (f.sharp) prefix = "0b";
        break;
      default:
        break;
    }
    // The longest case is base 2, with 64 digits for a 64-bit value, so the conversion always
    // fits.
    char buf[80];
    auto r = std::to_chars(buf, buf + sizeof buf, magnitude, base);
    std::string digits(buf, r.ptr);
    if (upper) std::transform(digits.begin(), digits.end(), digits.begin(), ::toupper);
    // Precision is a minimum digit count: "%.5d" of 42 gives "00042". A precision of zero with the
    // value 0 leaves no digits at all, though a sign, a prefix or padding may still be printed.
    if (f.has_prec) {
      if (f.prec == 0 && magnitude == 0) digits.clear();
      if (digits.size() < static_cast<std::size_t>(std::max(f.prec, 0))) {
        digits.insert(0, static_cast<std::size_t>(f.prec) - digits.size(), '0');
      }
    }
    // Runs after the precision step because that step may already have supplied a leading zero.
    // "%#.4o" of 8 has the digits "0010" and needs no further "0", and "%#o" of 0 stays "0" rather
    // than "00".
    if (prefix == "0" && !digits.empty() && digits[0] == '0') prefix.clear();
    std::string sign = negative ? "-" : f.plus ? "+" : f.space ? " " : "";
    // A given precision disables zero padding, so "%06.3d" of 42 becomes three blanks and "042".
    PadNumber(sign + prefix, digits, !f.has_prec);
  }

  void Rune(std::uint64_t value) {
    std::string s;
    AppendUtf8(s, value > 0x10FFFF ? kReplacementCharacter : static_cast<std::uint32_t>(value));
    Pad(s);
  }

  void QuotedRune(std::uint64_t value) {
    std::uint32_t cp = value > 0x10FFFF ? kReplacementCharacter : static_cast<std::uint32_t>(value);
    if (cp >= 0xD800 && cp < 0xE000) cp = kReplacementCharacter;
    std::string s = "'";
    AppendEscapedRune(s, cp, '\'');
    s += '\'';
    Pad(s);
  }

  void UnicodeForm(std::uint64_t value) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, value, 16);
    std::string hex(buf, r.ptr);
    std::transform(hex.begin(), hex.end(), hex.begin(), ::toupper);
    // At least four hex digits: 0x41 becomes "U+0041", or "U+0041 'A'" with the sharp flag. Larger
    // values keep their full length, and those beyond U+10FFFF are still shown in hex but without
    // the quoted character.
    if (hex.size() < 4) hex.insert(0, 4 - hex.size(), '0');
    std::string s = "U+" + hex;
    if (f.sharp && value <= 0x10FFFF && IsPrintable(static_cast<std::uint32_t>(value))) {
      s += " '";
      AppendUtf8(s, static_cast<std::uint32_t>(value));
      s += "'";
    }
    Pad(s);
  }

  // Makes the unsigned-looking number text first and splits off its sign afterwards, so that zero
  // padding can go between the two.
  void Float(double value, bool is32, char32_t verb) {
    std::string num;
    // NaN and infinity leave early through Pad, so they are filled with blanks even under the zero
    // flag and keep their mixed case under the upper-case verbs. Positive infinity shows its plus
    // sign without being asked, unless the space flag replaces it with a blank.
    if (std::isnan(value)) {
      num = f.plus ? "+NaN" : f.space ? " NaN" : "NaN";
      bool zero = f.zero;
      f.zero = false;
      Pad(num);
      f.zero = zero;
      return;
    }
    if (std::isinf(value)) {
      num = value < 0 ? "-Inf" : f.plus ? "+Inf" : f.space ? " Inf" : "+Inf";
      bool zero = f.zero;
      f.zero = false;
      Pad(num);
      f.zero = zero;
      return;
    }
    bool upper = verb == 'E' || verb == 'G' || verb == 'F';
    if ((verb == 'v' || verb == 'g' || verb == 'G') && !f.has_prec) {
      num = is32 ? Float32Text(static_cast<float>(value)) : FloatText(value);
    } else {
      std::chars_format format = std::chars_format::general;
      // The default of 6 matters only to the e and f families, since v, g and G without a
      // precision took the branch above: "%f" of 1.5 gives "1.500000". In the general format
      // precision counts significant digits, so zero is raised to one.
      int prec = f.has_prec ? f.prec : 6;
      if (verb == 'e' || verb == 'E') format = std::chars_format::scientific;
      if (verb == 'f' || verb == 'F') format = std::chars_format::fixed;
      if (format == std::chars_format::general && prec == 0) prec = 1;
      char buf[512];
      std::to_chars_result r{};
      if (is32) {
        r = std::to_chars(buf, buf + sizeof buf, static_cast<float>(value), format, prec);
      } else {
        r = std::to_chars(buf, buf + sizeof buf, value, format, prec);
      }
      num.assign(buf, r.ptr);
    }
    if (upper) std::transform(num.begin(), num.end(), num.begin(), ::toupper);
    std::string sign;
    // The sign is read from the text and not by comparing the value with zero, so negative zero
    // keeps its minus. "%08.2f" of -3.14159 splits into "-" and "3.14" and is joined again as
    // "-0003.14".
    if (!num.empty() && num[0] == '-') {
      sign = "-";
      num.erase(0, 1);
    } else if (f.plus) {
      sign = "+";
    } else if (f.space) {
      sign = " ";
    }
    PadNumber(sign, num, true);
  }

  // The "%!verb(type=value)" form of an argument the verb does not fit.
  void BadVerb(char32_t verb, const FormatArg& arg) {
    out += "%!";
    AppendUtf8(out, static_cast<std::uint32_t>(verb));
    out += '(';
    TypedValue(arg);
    out += ')';
  }

  // "type=value" in the default form, or "<nil>" for the absent value.
  void TypedValue(const FormatArg& arg) {
    if (arg.kind() == FormatArg::Kind::kNil) {
      out += "<nil>";
      return;
    }
    out += arg.TypeName();
    out += '=';
    // The value is shown under default flags, so the width or precision of the failed directive
    // does not distort the report. The caller's flags come back afterwards because a list may
    // still have items to print with them. The v verb is accepted for every kind, so this call
    // cannot lead back into BadVerb.
    Flags saved = f;
    f = Flags{};
    Print(arg, 'v');
    f = saved;
  }

  void Print(const FormatArg& arg, char32_t verb) {
    using Kind = FormatArg::Kind;
    // Tested ahead of the kind, so it works for every argument, including nil, lists and maps. It
    // goes through Text, so precision can shorten the type name.
    if (verb == 'T') {
      Text(arg.TypeName());
      return;
    }
    switch (arg.kind()) {
      case Kind::kNil:
        if (verb == 'v') {
          Pad("<nil>");
        } else {
          BadVerb(verb, arg);
        }
        return;
      case Kind::kText:
        PrintText(arg.text(), arg, verb);
        return;
      case Kind::kError:
        PrintText(arg.error().Message(), arg, verb);
        return;
      case Kind::kBool:
        if (verb == 'v' || verb == 't') {
          Pad(arg.bool_value() ? "true" : "false");
        } else {
          BadVerb(verb, arg);
        }
        return;
      case Kind::kInt:
      case Kind::kUint:
        PrintInteger(arg, verb);
        return;
      case Kind::kFloat64:
      case Kind::kFloat32:
        PrintFloat(arg, verb);
        return;
      case Kind::kList:
        PrintList(arg, verb);
        return;
      case Kind::kMap:
        PrintMap(arg, verb);
        return;
      case Kind::kJson:
        PrintJson(arg.json(), verb);
        return;
    }
  }

  // A text, or an error by its message.
  void PrintText(std::string_view text, const FormatArg& arg, char32_t verb) {
    switch (verb) {
      case 'v':
      case 's':
        Text(text);
        return;
      case 'q':
        Pad(QuoteText(text));
        return;
      case 'x':
      case 'X':
        HexText(text, verb == 'X');
        return;
      default:
        BadVerb(verb, arg);
        return;
    }
  }

  // A signed or unsigned integer; as a character only where it is a valid code point.
  void PrintInteger(const FormatArg& arg, char32_t verb) {
    using Kind = FormatArg::Kind;
    bool negative = arg.kind() == Kind::kInt && arg.int_value() < 0;
    // Negating in unsigned arithmetic avoids signed overflow for the smallest 64-bit integer,
    // whose magnitude of 2 to the 63rd has no signed counterpart.
    std::uint64_t magnitude = arg.kind() == Kind::kUint ? arg.uint_value()
                              : negative ? 0 - static_cast<std::uint64_t>(arg.int_value())
                                         : static_cast<std::uint64_t>(arg.int_value());
    switch (verb) {
      case 'v':
      case 'd':
      case 'x':
      case 'X':
      case 'o':
      case 'O':
      case 'b':
        Integer(negative, magnitude, verb);
        return;
      case 'c':
        // A negative number is no code point and becomes the replacement character here, as in the
        // two cases below; its magnitude alone would show an unrelated character.
        Rune(negative ? kReplacementCharacter : magnitude);
        return;
      case 'q':
        QuotedRune(negative ? kReplacementCharacter : magnitude);
        return;
      case 'U':
        UnicodeForm(negative ? kReplacementCharacter : magnitude);
        return;
      default:
        BadVerb(verb, arg);
        return;
    }
  }

  void PrintFloat(const FormatArg& arg, char32_t verb) {
    switch (verb) {
      case 'v':
      case 'g':
      case 'G':
      case 'e':
      case 'E':
      case 'f':
      case 'F':
        Float(arg.float_value(), arg.kind() == FormatArg::Kind::kFloat32, verb);
        return;
      default:
        BadVerb(verb, arg);
        return;
    }
  }

  // "[a b]": every item with the verb.
  void PrintList(const FormatArg& arg, char32_t verb) {
    // The brackets and blanks are written outside the padding, so a width applies to the items and
    // not to the list as a whole: "%3d" of 1 and 2 gives "[  1   2]".
    out += '[';
    bool first = true;
    for (const auto& item : arg.items()) {
      if (!first) out += ' ';
      first = false;
      Print(item, verb);
    }
    out += ']';
  }

  // "map[a:1 b:2]": the entries sorted by key, keys and values with the verb.
  void PrintMap(const FormatArg& arg, char32_t verb) {
    // Sorts pointers, so that entries holding whole nested values are not copied. The stable sort
    // keeps entries with equal keys in their given order.
    std::vector<const std::pair<std::string, FormatArg>*> sorted;
    for (const auto& entry : arg.entries()) sorted.push_back(&entry);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto* a, const auto* b) { return a->first < b->first; });
    out += "map[";
    bool first = true;
    for (const auto* entry : sorted) {
      if (!first) out += ' ';
      first = false;
      Print(FormatArg(entry->first), verb);
      out += ':';
      Print(entry->second, verb);
    }
    out += ']';
  }

  // A free JSON value in the dialect's generic form: numbers as 64-bit floating point, arrays
  // as lists, objects as maps with sorted keys. Walked with an explicit stack, so that a deeply
  // nested server reply costs heap rather than stack.
  void PrintJson(const nlohmann::ordered_json& root, char32_t verb) {
    using J = nlohmann::ordered_json;
    // A container that is open in the output: its children in printing order and the index of the
    // next one. Keys and values point into the JSON tree, which has to stay unchanged during the
    // walk; array items have an empty key that is not printed.
    struct Frame {
      bool object;
      std::vector<std::pair<std::string_view, const J*>> items;
      std::size_t next = 0;
    };
    std::vector<Frame> frames;
    const J* current = &root;
    while (true) {
      // Each turn first prints the pending value, or opens it if it is a container, then asks the
      // innermost frame for the next child. For {"b":["x","y"],"a":null} the root frame is sorted
      // to a, b and the output grows as "map[a:<nil> b:[x y]]".
      if (current != nullptr) {
        const J& value = *current;
        current = nullptr;
        if (value.is_array() || value.is_object()) {
          Frame frame{value.is_object(), {}, 0};
          frame.items.reserve(value.size());
          if (value.is_object()) {
            for (auto it = value.begin(); it != value.end(); ++it)
              frame.items.emplace_back(it.key(), &it.value());
            std::stable_sort(frame.items.begin(), frame.items.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
            out += "map[";
          } else {
            for (const auto& item : value) frame.items.emplace_back(std::string_view(), &item);
            out += '[';
          }
          frames.push_back(std::move(frame));
        } else if (value.is_null()) {
          Print(FormatArg(), verb);
        } else if (value.is_boolean()) {
          Print(FormatArg(value.get<bool>()), verb);
        } else if (value.is_string()) {
          Print(FormatArg(value.get_ref<const std::string&>()), verb);
        } else {
          Print(FormatArg(JsonNumberValue(value)), verb);
        }
      }
      // With no container open the value just printed was the whole document, or the outermost
      // bracket has been closed.
      if (frames.empty()) return;
      // Fetched anew on each turn, because pushing a frame may move the vector's storage and leave
      // an older reference dangling.
      Frame& top = frames.back();
      if (top.next < top.items.size()) {
        if (top.next > 0) out += ' ';
        const auto& [key, item] = top.items[top.next++];
        if (top.object) {
          Print(FormatArg(key), verb);
          out += ':';
        }
        current = item;
      } else {
        out += ']';
        frames.pop_back();
      }
    }
  }
};

constexpr long long kMaxCount = 1000000;  // the largest width or precision taken

// Reads a decimal count at format[i]; returns false when there is none.
bool ParseCount(std::string_view format, std::size_t& i, int& value) {
  std::size_t start = i;
  long long v = 0;
  while (i < format.size() && format[i] >= '0' && format[i] <= '9') {
    // Clamping at every digit keeps the product far from overflow however long the run is, while
    // all digits are still consumed. "2000000" yields 1000000, and the result always fits an int.
    v = std::min(v * 10 + (format[i] - '0'), kMaxCount);
    ++i;
  }
  // Written even when there were no digits, so the caller then finds zero there.
  value = static_cast<int>(v);
  return i > start;
}

// One pass of Sprintf over its format: the text between directives copied, each directive read
// (flags, argument index, width, precision, verb) and its argument printed.
class Filler {
 public:
  Filler(std::string_view format, std::span<const FormatArg> args) : format_(format), args_(args) {
    p_.out.reserve(format.size() + 16 * args.size());
  }

  std::string Fill() && {
    // Looking for '%' byte by byte is sound in UTF-8, since bytes of a multi-byte character are
    // all above the ASCII range.
    while (i_ < format_.size()) {
      std::size_t start = i_;
      while (i_ < format_.size() && format_[i_] != '%') ++i_;
      p_.out.append(format_.data() + start, i_ - start);
      if (i_ >= format_.size()) break;
      ++i_;  // '%'
      if (!Directive()) break;
    }
    // Reached also when the format broke off inside a directive. Once an explicit index has
    // appeared, arguments may be skipped or repeated on purpose, so the position no longer tells
    // which were used.
    if (!reordered_ && arg_num_ < args_.size()) Extra();
    return std::move(p_.out);
  }

 private:
  bool More() const { return i_ < format_.size(); }
  bool At(char c) const { return More() && format_[i_] == c; }

  // One directive after its '%'. False when the format ends before its verb.
  bool Directive() {
    p_.f = Flags{};
    ReadFlags();
    // Each index that is read replaces the verdict of the one before.
    bool good_index = ReadArgIndex();
    ReadWidth(good_index);
    ReadPrecision(good_index);
    // Has to wait until the width is read, because a negative '*' width sets the minus flag too:
    // "%0*d" with -5 and 42 gives "42" and three blanks.
    if (p_.f.minus) p_.f.zero = false;  // a minus flag outranks the zero flag
    if (!More()) {
      p_.out += "%!(NOVERB)";
      return false;
    }
    std::uint32_t verb = ReadVerb();
    // A percent sign takes no argument and ignores flags and width, so it is handled before the
    // index and the argument supply are checked.
    if (verb == '%') {
      p_.out += '%';
    } else if (!good_index) {
      Complaint(verb, "(BADINDEX)");
    } else if (arg_num_ >= args_.size()) {
      Complaint(verb, "(MISSING)");
    } else {
      p_.Print(args_[arg_num_], static_cast<char32_t>(verb));
      ++arg_num_;
    }
    return true;
  }

  void ReadFlags() {
    for (; More(); ++i_) {
      switch (format_[i_]) {
        case '#':
          p_.f.sharp = true;
          break;
        case '0':
          p_.f.zero = true;
          break;
        case '+':
          p_.f.plus = true;
          break;
        case '-':
          p_.f.minus = true;
          break;
        case ' ':
          p_.f.space = true;
          break;
        default:
          return;
      }
    }
  }

  // An explicit argument index "[n]", which makes argument n the next one. False for a bad
  // index (not a number, out of range, or never closed).
  bool ReadArgIndex() {
    if (!At('[')) return true;
    reordered_ = true;
    // With no closing bracket the rest of the format is swallowed, so Directive ends with the
    // NOVERB report and not with BADINDEX.
    std::size_t close = format_.find(']', i_ + 1);
    if (close == std::string_view::npos) {
      i_ = format_.size();
      return false;
    }
    std::size_t j = i_ + 1;
    int n = 0;
    // Moves past the bracket before the number is judged, so the verb can still be read and named
    // in the complaint: "%[9]d" with two arguments gives "%!d(BADINDEX)". The check that parsing
    // stopped exactly at the bracket rejects forms like "[2x]", and arguments count from one.
    i_ = close + 1;
    if (!ParseCount(format_, j, n) || j != close || n < 1 ||
        static_cast<std::size_t>(n) > args_.size()) {
      return false;
    }
    arg_num_ = static_cast<std::size_t>(n - 1);
    return true;
  }

  // Digits, or '*' for the next argument, which must be an integer; a negative one also sets the
  // minus flag.
  void ReadWidth(bool& good_index) {
    if (!At('*')) {
      p_.f.has_width = ParseCount(format_, i_, p_.f.width);
      return;
    }
    ++i_;
    const FormatArg* w = NextArg();
    if (w != nullptr && w->kind() == FormatArg::Kind::kInt) {
      long long width = w->int_value();
      if (width < 0) {
        p_.f.minus = true;
        // Compares before negating, since the smallest 64-bit integer has no positive counterpart.
        width = width < -kMaxCount ? kMaxCount : -width;
      }
      SetWidth(width);
    } else if (w != nullptr && w->kind() == FormatArg::Kind::kUint) {
      SetWidth(static_cast<long long>(std::min<std::uint64_t>(w->uint_value(), kMaxCount)));
    } else {
      p_.out += "%!(BADWIDTH)";
    }
    // The argument counts as used even if it was unfit for a width. An index may follow to choose
    // the value: "%[2]*[1]d" with 42 and 6 takes the width 6 from the second argument and prints
    // 42 after four blanks.
    ++arg_num_;
    good_index = ReadArgIndex();
  }

  void SetWidth(long long width) {
    p_.f.has_width = true;
    p_.f.width = static_cast<int>(std::min(width, kMaxCount));
  }

  // '.' and digits (none is zero), or ".*" for the next argument, a non-negative integer.
  void ReadPrecision(bool& good_index) {
    if (!At('.')) return;
    ++i_;
    good_index = ReadArgIndex();
    if (!At('*')) {
      p_.f.has_prec = true;
      // The return value is not needed: a lone '.' leaves the precision at zero, which is its
      // meaning.
      ParseCount(format_, i_, p_.f.prec);
      return;
    }
    ++i_;
    const FormatArg* prec = NextArg();
    // Unlike a width, a negative precision has no second meaning and is reported as BADPREC,
    // leaving the directive without a precision.
    if (prec != nullptr && prec->kind() == FormatArg::Kind::kInt && prec->int_value() >= 0) {
      p_.f.has_prec = true;
      p_.f.prec = static_cast<int>(std::min<std::int64_t>(prec->int_value(), kMaxCount));
    } else if (prec != nullptr && prec->kind() == FormatArg::Kind::kUint) {
      p_.f.has_prec = true;
      p_.f.prec = static_cast<int>(std::min<std::uint64_t>(prec->uint_value(), kMaxCount));
    } else {
      p_.out += "%!(BADPREC)";
    }
    ++arg_num_;
    good_index = ReadArgIndex();
  }

  // Only looks at the argument; the caller advances the position. Null when the arguments have run
  // out, which the callers report like an argument of the wrong kind.
  const FormatArg* NextArg() const { return arg_num_ < args_.size() ? &args_[arg_num_] : nullptr; }

  // The verb, one character; a byte that is not UTF-8 reads as the replacement character.
  std::uint32_t ReadVerb() {
    std::uint32_t verb = 0;
    std::size_t n = DecodeUtf8(format_.substr(i_), verb);
    if (n == 0) {
      verb = kReplacementCharacter;
      n = 1;
    }
    i_ += n;
    return verb;
  }

  void Complaint(std::uint32_t verb, std::string_view what) {
    p_.out += "%!";
    AppendUtf8(p_.out, verb);
    p_.out += what;
  }

  // Arguments no directive used: "%!(EXTRA type=value, ...)".
  void Extra() {
    p_.f = Flags{};
    p_.out += "%!(EXTRA ";
    for (std::size_t k = arg_num_; k < args_.size(); ++k) {
      if (k > arg_num_) p_.out += ", ";
      p_.TypedValue(args_[k]);
    }
    p_.out += ')';
  }

  // The format and the arguments are borrowed views, so both must outlive the Filler.
  std::string_view format_;
  std::span<const FormatArg> args_;
  Printer p_;
  std::size_t i_ = 0;
  // Index of the argument the next '*' or verb takes. It can run past the end when arguments are
  // short, so it is compared with the size before use.
  std::size_t arg_num_ = 0;
  bool reordered_ = false;  // an index anywhere turns the EXTRA report off
};

}  // namespace

std::string SprintfArgs(std::string_view format, std::span<const FormatArg> args) {
  return Filler(format, args).Fill();
}

std::string SprintArgs(std::span<const FormatArg> args) {
  Printer p;
  bool previous_text = false;
  for (std::size_t k = 0; k < args.size(); ++k) {
    bool is_text = args[k].kind() == FormatArg::Kind::kText;
    // A blank goes only between two neighbours that are both not text: "a", 1, 2, "b" gives "a1
    // 2b". Errors do not count as text here, although they print their message.
    if (k > 0 && !is_text && !previous_text) p.out += ' ';
    p.f = Flags{};
    p.Print(args[k], 'v');
    previous_text = is_text;
  }
  return std::move(p.out);
}

std::string ValueText(const FormatArg& value) {
  Printer p;
  p.Print(value, 'v');
  return std::move(p.out);
}

}  // namespace base
