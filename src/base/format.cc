/*
 * Formats typed arguments into text by printf-like rules with the verbs and error marks of Go's
 * fmt. Each value is first wrapped in a FormatArg, which records its kind and type name.
 * SprintfArgs parses one directive at a time into the Printer's flags and hands the argument to
 * Print, which picks a routine by kind and verb; that routine appends to the shared output. The
 * flags must be set before Print, since the padding routines read them from the Printer. Mistakes
 * in a format never fail the call: they show up in the text as marks such as %!d(MISSING).
 */
#include "base/format.h"

#include <utf8proc.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "base/encoding.h"
#include "base/json.h"
#include "base/utf8.h"

namespace base {

// ---------------------------------------------------------------------------------------------
// FormatArg

FormatArg::FormatArg(const char* text) {
  // Without this overload a string literal would convert to bool, a standard conversion that beats
  // the one to string_view. A null pointer leaves the members at their defaults, the state
  // PrintJson also uses for a JSON null.
  if (text != nullptr) {
    kind_ = Kind::kText;
    text_ = text;
    type_ = "string";
  }
}

FormatArg::FormatArg(std::string_view text) : kind_(Kind::kText), type_("string"), text_(text) {}

FormatArg::FormatArg(const std::string& text) : kind_(Kind::kText), type_("string"), text_(text) {}

FormatArg::FormatArg(bool value) : kind_(Kind::kBool), type_("bool"), bool_(value) {}

FormatArg::FormatArg(double value) : kind_(Kind::kFloat64), type_("float64"), float_(value) {}

FormatArg::FormatArg(float value) : kind_(Kind::kFloat32), type_("float32"), float_(value) {}

FormatArg::FormatArg(const Error& error) {
  // An empty error means success and has no value to ask for a type name, so it keeps the default
  // state.
  if (error) {
    kind_ = Kind::kError;
    error_ = error;
    type_ = error.get()->TypeName();
  }
}

namespace {

// These names are what %T prints and what stands before the equals sign in a mark such as
// %!d(bool=true).
std::string JsonTypeName(const nlohmann::ordered_json& value) {
  if (value.is_string()) return "string";
  if (value.is_boolean()) return "bool";
  if (value.is_array()) return "[]interface {}";
  if (value.is_object()) return "map[string]interface {}";
  if (value.is_null()) return "<nil>";
  return "float64";  // numbers, raw numbers included
}

// A copy of a JSON value made level by level with a stack of its own: nlohmann's copy recurses once
// per level, and a value thousands of levels deep, which the reader accepts, would use up the
// thread's stack.
template <class Source>
nlohmann::ordered_json DeepCopy(const Source& source) {
  nlohmann::ordered_json copy;
  // Each entry pairs a source value with the place its copy goes. The order in which entries are
  // taken does not matter, because every destination already exists when its entry is pushed.
  std::vector<std::pair<const Source*, nlohmann::ordered_json*>> pending = {{&source, &copy}};
  while (!pending.empty()) {
    // The pair is copied out before the pop, and the pushes below may move the vector's storage.
    auto [from, to] = pending.back();
    pending.pop_back();
    // A container gets all its slots first, so that the addresses taken of them stay put; they are
    // filled when their turn comes.
    if (from->is_array()) {
      *to = nlohmann::ordered_json::array();
      auto& items = to->template get_ref<nlohmann::ordered_json::array_t&>();
      // For [1,[2,3]] this makes two null slots, then pushes both; the inner array sizes its own
      // slots when it is popped.
      items.resize(from->size());
      std::size_t i = 0;
      for (const Source& item : *from) pending.emplace_back(&item, &items[i++]);
    } else if (from->is_object()) {
      *to = nlohmann::ordered_json::object();
      // All keys go in before an address is taken: ordered_json keeps its members in a vector, and
      // a later insertion could move them.
      for (auto it = from->begin(); it != from->end(); ++it) to->emplace(it.key(), nullptr);
      // The copy holds the keys in the order they were walked, so the two walk alike.
      auto slot = to->begin();
      for (auto it = from->begin(); it != from->end(); ++it, ++slot) {
        pending.emplace_back(&it.value(), &slot.value());
      }
    } else {
      *to = nlohmann::ordered_json(*from);  // a scalar: no nesting to walk
    }
  }
  return copy;
}

}  // namespace

// The tree is held through a shared pointer to const, so copies of the argument share it.
FormatArg::FormatArg(const nlohmann::ordered_json& value) {
  if (value.is_null()) return;
  kind_ = Kind::kJson;
  json_ = std::make_shared<const nlohmann::ordered_json>(DeepCopy(value));
  type_ = JsonTypeName(value);
}

// DeepCopy turns the key-sorted JSON type into the ordered one, and the constructor above then
// makes its own copy of that temporary.
FormatArg::FormatArg(const nlohmann::json& value) : FormatArg(DeepCopy(value)) {}

FormatArg FormatArg::List(std::vector<FormatArg> items, std::string type_name) {
  FormatArg arg;
  arg.kind_ = Kind::kList;
  arg.list_ = std::make_shared<const std::vector<FormatArg>>(std::move(items));
  arg.type_ = std::move(type_name);
  return arg;
}

FormatArg FormatArg::Map(std::vector<std::pair<std::string, FormatArg>> entries,
                         std::string type_name) {
  FormatArg arg;
  arg.kind_ = Kind::kMap;
  arg.map_ =
      std::make_shared<const std::vector<std::pair<std::string, FormatArg>>>(std::move(entries));
  arg.type_ = std::move(type_name);
  return arg;
}

// The copy shares any list, map or JSON tree with this argument; its type name is its own.
FormatArg FormatArg::WithType(std::string type_name) const& {
  FormatArg copy = *this;
  copy.type_ = std::move(type_name);
  return copy;
}

// Chosen for temporaries: the name is set in place and the whole argument moved out, so nothing is
// duplicated.
FormatArg FormatArg::WithType(std::string type_name) && {
  type_ = std::move(type_name);
  return std::move(*this);
}

const std::vector<FormatArg>& FormatArg::items() const {
  // An argument of another kind answers with a static empty list, so the reference returned stays
  // valid and callers can loop without checking the kind.
  static const std::vector<FormatArg> kNone;
  return list_ ? *list_ : kNone;
}

const std::vector<std::pair<std::string, FormatArg>>& FormatArg::entries() const {
  static const std::vector<std::pair<std::string, FormatArg>> kNone;
  return map_ ? *map_ : kNone;
}

const nlohmann::ordered_json& FormatArg::json() const {
  static const nlohmann::ordered_json kNull;
  return json_ ? *json_ : kNull;
}

// Four bytes give int or uint with no number, one byte gives int8 or uint8, and any size not
// listed is named as 64-bit.
std::string FormatArg::IntegerTypeName(std::size_t size, bool is_signed) {
  std::string base = is_signed ? "int" : "uint";
  switch (size) {
    case 1:
      return base + "8";
    case 2:
      return base + "16";
    case 4:
      return base;  // the plain int of this code base
    default:
      return base + "64";
  }
}

// ---------------------------------------------------------------------------------------------
// Quoting

namespace {

constexpr std::string_view kLowerHex = kLowerHexDigits;
constexpr std::string_view kUpperHex = kUpperHexDigits;

// The dialect's notion of a printable character: letters, marks, numbers, punctuation,
// symbols and the ASCII blank.
bool IsPrintable(std::uint32_t cp) {
  // The blank is let in by hand because its category, space separator, is not in the list below.
  // Other blanks, such as the no-break space U+00A0, are thus escaped.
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

void AppendEscapedRune(std::string& out, std::uint32_t cp, char quote) {
  // The quote and the backslash are printable, so they must be caught before the printable test.
  // Only the quote in use is escaped: an apostrophe inside double quotes stays as it is.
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
    // There is text left here, so a length of 0 means the bytes do not decode. One byte is written
    // as \x and two digits, and decoding resumes at the next, so a stray 0xFF gives \xff and no
    // input is lost.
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

// A width or precision counts only while its has_ flag is set; this keeps a precision of 0, as in
// %.0f, apart from none at all.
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

// Holds the text written so far and the flags of the directive at work. Items of a list or map are
// printed under the same flags, so %3d pads each number and not the list as a whole.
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
    // The width is compared with CountUtf8's count rather than the byte length, so that text
    // beyond ASCII still lines up. Text that is already wide enough is never cut.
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
    // For %+05d and 42 the sign takes one place and the digits two, so two zeros go between them:
    // +0042. Byte lengths will do here, as signs, prefixes and digits are ASCII.
    if (f.zero && zero_ok && f.has_width && !f.minus) {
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

  void Text(std::string_view s) {
    if (f.has_prec) {
      // Precision cuts the text to that many characters.
      std::size_t i = 0;
      int count = 0;
      while (i < s.size() && count < f.prec) {
        std::uint32_t cp = 0;
        std::size_t n = DecodeUtf8(s.substr(i), cp);
        // A byte that does not decode counts as one character, which also keeps the loop moving.
        i += n == 0 ? 1 : n;
        ++count;
      }
      s = s.substr(0, i);
    }
    // Cutting comes before padding: %5.2s of "abc" gives three blanks and then ab.
    Pad(s);
  }

  void HexText(std::string_view s, bool upper) {
    const std::string_view digits = upper ? kUpperHex : kLowerHex;
    std::string hex;
    std::size_t limit = s.size();
    // The precision limits the bytes read, not the hex digits written: %.1x of "hi" gives 68.
    if (f.has_prec && static_cast<std::size_t>(std::max(f.prec, 0)) < limit) {
      limit = static_cast<std::size_t>(f.prec);
    }
    for (std::size_t i = 0; i < limit; ++i) {
      if (f.space && i > 0) hex += ' ';
      // With the space flag each byte gets a prefix of its own, without it only the first: "hi"
      // gives 0x68 0x69 under "% #x" and 0x6869 under "%#x".
      if (f.sharp && (f.space || i == 0)) hex += upper ? "0X" : "0x";
      unsigned char b = static_cast<unsigned char>(s[i]);
      hex += digits[b >> 4];
      hex += digits[b & 0xF];
    }
    Pad(hex);
  }

  // Sign and magnitude come apart so that the lowest 64-bit integer, whose magnitude does not fit
  // the signed type, prints like any other.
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
    // Base 2 needs the most room, 64 digits for a 64-bit magnitude, so the conversion cannot run
    // out of space.
    char buf[80];
    auto r = std::to_chars(buf, buf + sizeof buf, magnitude, base);
    std::string digits(buf, r.ptr);
    if (upper) std::transform(digits.begin(), digits.end(), digits.begin(), ::toupper);
    // For integers the precision is the least number of digits: %.5d of -42 gives -00042. With
    // precision 0 the value 0 has no digits.
    if (f.has_prec) {
      if (f.prec == 0 && magnitude == 0) digits.clear();
      if (digits.size() < static_cast<std::size_t>(std::max(f.prec, 0))) {
        digits.insert(0, static_cast<std::size_t>(f.prec) - digits.size(), '0');
      }
    }
    // The octal prefix is there to give a leading zero, so it is dropped when the digits have one:
    // %#o of 0 gives 0, and %#.4o of 8 gives 0010.
    if (prefix == "0" && !digits.empty() && digits[0] == '0') prefix.clear();
    std::string sign = negative ? "-" : f.plus ? "+" : f.space ? " " : "";
    // An explicit precision turns zero padding off: %08.3d of 7 gives five blanks and then 007.
    PadNumber(sign + prefix, digits, !f.has_prec);
  }

  void Rune(std::uint64_t value) {
    std::string s;
    // The range is tested on all 64 bits before narrowing; otherwise 0x100000041 would lose its
    // high bits and print as A.
    AppendUtf8(s, value > 0x10FFFF ? kReplacementCharacter : static_cast<std::uint32_t>(value));
    Pad(s);
  }

  void QuotedRune(std::uint64_t value) {
    std::uint32_t cp = value > 0x10FFFF ? kReplacementCharacter : static_cast<std::uint32_t>(value);
    // Surrogate code points are not characters and have no UTF-8 form, so the replacement
    // character stands in for them.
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
    // At least four digits are shown, so 0x41 gives U+0041. A value above 0x10FFFF is still
    // written in full, but gets no quoted character under the sharp flag.
    if (hex.size() < 4) hex.insert(0, 4 - hex.size(), '0');
    std::string s = "U+" + hex;
    if (f.sharp && value <= 0x10FFFF && IsPrintable(static_cast<std::uint32_t>(value))) {
      s += " '";
      AppendUtf8(s, static_cast<std::uint32_t>(value));
      s += "'";
    }
    Pad(s);
  }

  void Float(double value, bool is32, char32_t verb) {
    std::string num;
    if (std::isnan(value)) {
      num = f.plus ? "+NaN" : f.space ? " NaN" : "NaN";
      bool zero = f.zero;
      f.zero = false;
      // Pad fills with blanks, so %06f of NaN gives three blanks and then NaN, never zeros before
      // a word.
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
      // A float argument is stored as a double and must be narrowed again before its shortest
      // digits are sought: 0.1f then prints as 0.1, not with the long tail of its double value.
      num = is32 ? Float32Text(static_cast<float>(value)) : FloatText(value);
    } else {
      std::chars_format format = std::chars_format::general;
      int prec = f.has_prec ? f.prec : 6;
      if (verb == 'e' || verb == 'E') format = std::chars_format::scientific;
      if (verb == 'f' || verb == 'F') format = std::chars_format::fixed;
      // In the general form the precision counts significant digits, and a number needs at least
      // one.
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
    // The minus is taken off so that PadNumber can put zeros after it: %06.1f of -2.5 gives
    // -002.5.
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

  // Writes the mark for a verb the kind does not know: %d with the text hi gives %!d(string=hi).
  void BadVerb(char32_t verb, const FormatArg& arg) {
    out += "%!";
    AppendUtf8(out, static_cast<std::uint32_t>(verb));
    out += '(';
    if (arg.kind() == FormatArg::Kind::kNil) {
      out += "<nil>";
    } else {
      out += arg.TypeName();
      out += '=';
      Flags saved = f;
      f = Flags{};
      // This cannot come back here without end, because Print accepts v for every kind. The flags
      // are cleared so that width and precision do not shape the value inside the mark, and
      // restored for the items that may follow in a list.
      Print(arg, 'v');
      f = saved;
    }
    out += ')';
  }

  void Print(const FormatArg& arg, char32_t verb) {
    using Kind = FormatArg::Kind;
    // Handled ahead of the kinds, since %T asks for the type name alone; width and precision apply
    // to it as to text.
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
        switch (verb) {
          case 'v':
          case 's':
            Text(arg.text());
            return;
          case 'q':
            Pad(QuoteText(arg.text()));
            return;
          case 'x':
          case 'X':
            HexText(arg.text(), verb == 'X');
            return;
          default:
            BadVerb(verb, arg);
            return;
        }
      case Kind::kError:
        switch (verb) {
          case 'v':
          case 's':
            Text(arg.error().Message());
            return;
          case 'q':
            Pad(QuoteText(arg.error().Message()));
            return;
          case 'x':
          case 'X':
            HexText(arg.error().Message(), verb == 'X');
            return;
          default:
            BadVerb(verb, arg);
            return;
        }
      case Kind::kBool:
        if (verb == 'v' || verb == 't') {
          Pad(arg.bool_value() ? "true" : "false");
        } else {
          BadVerb(verb, arg);
        }
        return;
      case Kind::kInt:
      case Kind::kUint: {
        bool negative = arg.kind() == Kind::kInt && arg.int_value() < 0;
        // Negation is done in unsigned arithmetic, where it wraps: -5 gives 5, and the lowest
        // int64 gives 2^63 without signed overflow.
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
            // No character has a negative number, so the replacement character is shown; %q and %U
            // do the same.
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
      case Kind::kFloat64:
      case Kind::kFloat32:
        switch (verb) {
          case 'v':
          case 'g':
          case 'G':
          case 'e':
          case 'E':
          case 'f':
          case 'F':
            Float(arg.float_value(), arg.kind() == Kind::kFloat32, verb);
            return;
          default:
            BadVerb(verb, arg);
            return;
        }
      case Kind::kList: {
        out += '[';
        bool first = true;
        for (const auto& item : arg.items()) {
          if (!first) out += ' ';
          first = false;
          // The verb is passed down, so an unsuitable one is marked at each item: %d of a list of
          // a and 1 gives [%!d(string=a) 1].
          Print(item, verb);
        }
        out += ']';
        return;
      }
      case Kind::kMap: {
        // Pointers are sorted, not the entries, which belong to the argument and are const.
        // Sorting makes the output independent of insertion order, and the stable sort leaves
        // equal keys in the order given.
        std::vector<const std::pair<std::string, FormatArg>*> sorted;
        for (const auto& entry : arg.entries()) sorted.push_back(&entry);
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const auto* a, const auto* b) { return a->first < b->first; });
        out += "map[";
        bool first = true;
        for (const auto* entry : sorted) {
          if (!first) out += ' ';
          first = false;
          // Keys go through the verb as well: %d of a map from a to 1 gives map[%!d(string=a):1].
          Print(FormatArg(entry->first), verb);
          out += ':';
          Print(entry->second, verb);
        }
        out += ']';
        return;
      }
      case Kind::kJson:
        PrintJson(arg.json(), verb);
        return;
    }
  }

  // A free JSON value in the dialect's generic form: numbers as 64-bit floating point, arrays
  // as lists, objects as maps with sorted keys. Walked with an explicit stack, so that a deeply
  // nested server reply costs heap rather than stack.
  void PrintJson(const nlohmann::ordered_json& root, char32_t verb) {
    using J = nlohmann::ordered_json;
    // One open array or object: its children in printing order and the index of the next. Keys are
    // views into the JSON tree, which must stay unchanged while it is printed; array items have
    // empty keys.
    struct Frame {
      bool object;
      std::vector<std::pair<std::string_view, const J*>> items;
      std::size_t next = 0;
    };
    std::vector<Frame> frames;
    // Set while a value waits to be written, null when the innermost open container should move
    // on. For {"b":1,"a":[2]} the walk writes map[a:[2] b:1].
    const J* current = &root;
    while (true) {
      if (current != nullptr) {
        const J& value = *current;
        current = nullptr;
        if (value.is_array() || value.is_object()) {
          Frame frame{value.is_object(), {}, 0};
          frame.items.reserve(value.size());
          if (value.is_object()) {
            for (auto it = value.begin(); it != value.end(); ++it)
              frame.items.emplace_back(it.key(), &it.value());
            // ordered_json walks its members in insertion order, so sorted output needs this step.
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
      // With no container open the root is finished; a scalar root ends here in the first round.
      if (frames.empty()) return;
      // Taken anew in each round, because pushing a frame can move the others in memory.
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
        // The frame's children are done. Popping it lets the next round go on with the parent's
        // next child.
        out += ']';
        frames.pop_back();
      }
    }
  }
};

// Reads a decimal count at format[i]; returns false when there is none.
bool ParseCount(std::string_view format, std::size_t& i, int& value) {
  std::size_t start = i;
  long v = 0;
  while (i < format.size() && format[i] >= '0' && format[i] <= '9') {
    // Capping after each digit keeps the product small however long the run of digits is:
    // 99999999999 reads as 1000000. All digits are still consumed.
    v = std::min<long>(v * 10 + (format[i] - '0'), 1000000);
    ++i;
  }
  value = static_cast<int>(v);
  return i > start;
}

}  // namespace

// Reads each directive in a fixed order: flags, width, precision, verb, with an optional [n]
// before a star or the verb. arg_num is the next argument to use; a star takes one and the verb
// another.
std::string SprintfArgs(std::string_view format, std::span<const FormatArg> args) {
  Printer p;
  p.out.reserve(format.size() + 16 * args.size());
  std::size_t arg_num = 0;
  // Once a format picks arguments by index, leaving some unused may be intended, so the EXTRA
  // report at the end is skipped.
  bool reordered = false;
  std::size_t i = 0;
  const std::size_t end = format.size();

  // An explicit argument index "[n]" at format[i]; sets arg_num. Returns false for a bad index.
  auto arg_index = [&](bool& ok) {
    ok = true;
    if (i >= end || format[i] != '[') return;
    reordered = true;
    std::size_t close = format.find(']', i + 1);
    if (close == std::string_view::npos) {
      ok = false;
      // Without a closing bracket the rest of the format is given up, and the directive ends as
      // %!(NOVERB).
      i = end;
      return;
    }
    std::size_t j = i + 1;
    int n = 0;
    // The brackets must hold digits only, counted from 1 and within the arguments. With two
    // arguments, %[3]d gives %!d(BADINDEX) and arg_num stays where it was.
    if (!ParseCount(format, j, n) || j != close || n < 1 ||
        static_cast<std::size_t>(n) > args.size()) {
      ok = false;
      i = close + 1;
      return;
    }
    arg_num = static_cast<std::size_t>(n - 1);
    i = close + 1;
  };

  while (i < end) {
    std::size_t start = i;
    while (i < end && format[i] != '%') ++i;
    p.out.append(format.data() + start, i - start);
    if (i >= end) break;
    ++i;  // '%'
    p.f = Flags{};
    // Flags may come in any order and repeat. A leading 0 is taken here as a flag, so the 5 in
    // %05d is the whole width.
    for (; i < end; ++i) {
      char c = format[i];
      if (c == '#') {
        p.f.sharp = true;
      } else if (c == '0') {
        p.f.zero = true;
      } else if (c == '+') {
        p.f.plus = true;
      } else if (c == '-') {
        p.f.minus = true;
      } else if (c == ' ') {
        p.f.space = true;
      } else {
        break;
      }
    }
    bool good_index = true;
    arg_index(good_index);
    // Width.
    if (i < end && format[i] == '*') {
      ++i;
      if (arg_num < args.size() && (args[arg_num].kind() == FormatArg::Kind::kInt ||
                                    args[arg_num].kind() == FormatArg::Kind::kUint)) {
        const FormatArg& w = args[arg_num];
        long long width =
            w.kind() == FormatArg::Kind::kInt
                ? w.int_value()
                : static_cast<long long>(std::min<std::uint64_t>(w.uint_value(), 1000000));
        // A negative width from an argument means left alignment: %*d with -5 and 42 gives 42 and
        // three blanks.
        if (width < 0) {
          p.f.minus = true;
          width = -width;
        }
        p.f.has_width = true;
        p.f.width = static_cast<int>(std::min<long long>(width, 1000000));
      } else {
        p.out += "%!(BADWIDTH)";
      }
      // The argument is used up even when it was no integer, so the verb gets the one after it:
      // %*d with "x" and 7 gives %!(BADWIDTH)7.
      ++arg_num;
      arg_index(good_index);
    } else {
      p.f.has_width = ParseCount(format, i, p.f.width);
    }
    // Precision.
    if (i < end && format[i] == '.') {
      ++i;
      arg_index(good_index);
      if (i < end && format[i] == '*') {
        ++i;
        // Unlike a width, a negative precision has no meaning of its own and is reported as
        // BADPREC.
        if (arg_num < args.size() && args[arg_num].kind() == FormatArg::Kind::kInt &&
            args[arg_num].int_value() >= 0) {
          p.f.has_prec = true;
          p.f.prec = static_cast<int>(std::min<std::int64_t>(args[arg_num].int_value(), 1000000));
        } else if (arg_num < args.size() && args[arg_num].kind() == FormatArg::Kind::kUint) {
          p.f.has_prec = true;
          p.f.prec = static_cast<int>(std::min<std::uint64_t>(args[arg_num].uint_value(), 1000000));
        } else {
          p.out += "%!(BADPREC)";
        }
        ++arg_num;
        arg_index(good_index);
      } else {
        p.f.has_prec = true;
        // The result is ignored on purpose of the syntax: a dot without digits means precision 0,
        // which ParseCount stores, so %.f of 1.7 gives 2.
        ParseCount(format, i, p.f.prec);
      }
    }
    if (p.f.minus) p.f.zero = false;  // a minus flag outranks the zero flag
    if (i >= end) {
      // The format ended inside a directive: "50%" gives 50%!(NOVERB).
      p.out += "%!(NOVERB)";
      break;
    }
    std::uint32_t verb = 0;
    std::size_t n = DecodeUtf8(format.substr(i), verb);
    // A byte that is not valid UTF-8 still counts as a verb one byte long, so that the scan moves
    // past it.
    if (n == 0) {
      verb = kReplacementCharacter;
      n = 1;
    }
    i += n;
    // Tested before the argument checks, because a percent sign needs no argument and is written
    // without padding.
    if (verb == '%') {
      p.out += '%';
      continue;
    }
    if (!good_index) {
      p.out += "%!";
      AppendUtf8(p.out, verb);
      p.out += "(BADINDEX)";
      continue;
    }
    // Too few arguments: "%d %d" with 1 alone gives "1 %!d(MISSING)", and the rest of the format
    // is still processed.
    if (arg_num >= args.size()) {
      p.out += "%!";
      AppendUtf8(p.out, verb);
      p.out += "(MISSING)";
      continue;
    }
    p.Print(args[arg_num], static_cast<char32_t>(verb));
    ++arg_num;
  }

  // Arguments left over are listed with their types: %d with 1 and "a" gives 1%!(EXTRA string=a).
  // The flags of the last directive are cleared first, so they do not affect this list.
  if (!reordered && arg_num < args.size()) {
    p.f = Flags{};
    p.out += "%!(EXTRA ";
    for (std::size_t k = arg_num; k < args.size(); ++k) {
      if (k > arg_num) p.out += ", ";
      if (args[k].kind() == FormatArg::Kind::kNil) {
        p.out += "<nil>";
      } else {
        p.out += args[k].TypeName();
        p.out += '=';
        p.Print(args[k], 'v');
      }
    }
    p.out += ')';
  }
  // A member of a local object is not moved implicitly on return, so without std::move the text
  // would be copied.
  return std::move(p.out);
}

std::string SprintArgs(std::span<const FormatArg> args) {
  Printer p;
  bool previous_text = false;
  for (std::size_t k = 0; k < args.size(); ++k) {
    bool is_text = args[k].kind() == FormatArg::Kind::kText;
    // A blank goes only between two neighbours that are both not text: 1, 2, "a", 3 gives "1 2a3".
    // An error counts as not text here, although it prints as a message.
    if (k > 0 && !is_text && !previous_text) p.out += ' ';
    p.f = Flags{};
    p.Print(args[k], 'v');
    previous_text = is_text;
  }
  return std::move(p.out);
}

// Gives the same text as %v without flags, with no format string to parse.
std::string ValueText(const FormatArg& value) {
  Printer p;
  p.Print(value, 'v');
  return std::move(p.out);
}

}  // namespace base
