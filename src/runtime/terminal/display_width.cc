#include "runtime/terminal/display_width.h"

#include <utf8proc.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>

namespace runtime::terminal {
namespace {

struct Range {
  char32_t first;
  char32_t last;
};

// Characters whose East Asian width is ambiguous: one cell in Western locales, two in East
// Asian ones. Sorted, non-overlapping.
constexpr Range kAmbiguous[] = {
    {0x00A1, 0x00A1},   {0x00A4, 0x00A4},   {0x00A7, 0x00A8},   {0x00AA, 0x00AA},
    {0x00AD, 0x00AE},   {0x00B0, 0x00B4},   {0x00B6, 0x00BA},   {0x00BC, 0x00BF},
    {0x00C6, 0x00C6},   {0x00D0, 0x00D0},   {0x00D7, 0x00D8},   {0x00DE, 0x00E1},
    {0x00E6, 0x00E6},   {0x00E8, 0x00EA},   {0x00EC, 0x00ED},   {0x00F0, 0x00F0},
    {0x00F2, 0x00F3},   {0x00F7, 0x00FA},   {0x00FC, 0x00FC},   {0x00FE, 0x00FE},
    {0x0101, 0x0101},   {0x0111, 0x0111},   {0x0113, 0x0113},   {0x011B, 0x011B},
    {0x0126, 0x0127},   {0x012B, 0x012B},   {0x0131, 0x0133},   {0x0138, 0x0138},
    {0x013F, 0x0142},   {0x0144, 0x0144},   {0x0148, 0x014B},   {0x014D, 0x014D},
    {0x0152, 0x0153},   {0x0166, 0x0167},   {0x016B, 0x016B},   {0x01CE, 0x01CE},
    {0x01D0, 0x01D0},   {0x01D2, 0x01D2},   {0x01D4, 0x01D4},   {0x01D6, 0x01D6},
    {0x01D8, 0x01D8},   {0x01DA, 0x01DA},   {0x01DC, 0x01DC},   {0x0251, 0x0251},
    {0x0261, 0x0261},   {0x02C4, 0x02C4},   {0x02C7, 0x02C7},   {0x02C9, 0x02CB},
    {0x02CD, 0x02CD},   {0x02D0, 0x02D0},   {0x02D8, 0x02DB},   {0x02DD, 0x02DD},
    {0x02DF, 0x02DF},   {0x0391, 0x03A1},   {0x03A3, 0x03A9},   {0x03B1, 0x03C1},
    {0x03C3, 0x03C9},   {0x0401, 0x0401},   {0x0410, 0x044F},   {0x0451, 0x0451},
    {0x2010, 0x2010},   {0x2013, 0x2016},   {0x2018, 0x2019},   {0x201C, 0x201D},
    {0x2020, 0x2022},   {0x2024, 0x2027},   {0x2030, 0x2030},   {0x2032, 0x2033},
    {0x2035, 0x2035},   {0x203B, 0x203B},   {0x203E, 0x203E},   {0x2074, 0x2074},
    {0x207F, 0x207F},   {0x2081, 0x2084},   {0x20AC, 0x20AC},   {0x2103, 0x2103},
    {0x2105, 0x2105},   {0x2109, 0x2109},   {0x2113, 0x2113},   {0x2116, 0x2116},
    {0x2121, 0x2122},   {0x2126, 0x2126},   {0x212B, 0x212B},   {0x2153, 0x2154},
    {0x215B, 0x215E},   {0x2160, 0x216B},   {0x2170, 0x2179},   {0x2189, 0x2189},
    {0x2190, 0x2199},   {0x21B8, 0x21B9},   {0x21D2, 0x21D2},   {0x21D4, 0x21D4},
    {0x21E7, 0x21E7},   {0x2200, 0x2200},   {0x2202, 0x2203},   {0x2207, 0x2208},
    {0x220B, 0x220B},   {0x220F, 0x220F},   {0x2211, 0x2211},   {0x2215, 0x2215},
    {0x221A, 0x221A},   {0x221D, 0x2220},   {0x2223, 0x2223},   {0x2225, 0x2225},
    {0x2227, 0x222C},   {0x222E, 0x222E},   {0x2234, 0x2237},   {0x223C, 0x223D},
    {0x2248, 0x2248},   {0x224C, 0x224C},   {0x2252, 0x2252},   {0x2260, 0x2261},
    {0x2264, 0x2267},   {0x226A, 0x226B},   {0x226E, 0x226F},   {0x2282, 0x2283},
    {0x2286, 0x2287},   {0x2295, 0x2295},   {0x2299, 0x2299},   {0x22A5, 0x22A5},
    {0x22BF, 0x22BF},   {0x2312, 0x2312},   {0x2460, 0x24E9},   {0x24EB, 0x254B},
    {0x2550, 0x2573},   {0x2580, 0x258F},   {0x2592, 0x2595},   {0x25A0, 0x25A1},
    {0x25A3, 0x25A9},   {0x25B2, 0x25B3},   {0x25B6, 0x25B7},   {0x25BC, 0x25BD},
    {0x25C0, 0x25C1},   {0x25C6, 0x25C8},   {0x25CB, 0x25CB},   {0x25CE, 0x25D1},
    {0x25E2, 0x25E5},   {0x25EF, 0x25EF},   {0x2605, 0x2606},   {0x2609, 0x2609},
    {0x260E, 0x260F},   {0x261C, 0x261C},   {0x261E, 0x261E},   {0x2640, 0x2640},
    {0x2642, 0x2642},   {0x2660, 0x2661},   {0x2663, 0x2665},   {0x2667, 0x266A},
    {0x266C, 0x266D},   {0x266F, 0x266F},   {0x269E, 0x269F},   {0x26BF, 0x26BF},
    {0x26C6, 0x26CD},   {0x26CF, 0x26D3},   {0x26D5, 0x26E1},   {0x26E3, 0x26E3},
    {0x26E8, 0x26E9},   {0x26EB, 0x26F1},   {0x26F4, 0x26F4},   {0x26F6, 0x26F9},
    {0x26FB, 0x26FC},   {0x26FE, 0x26FF},   {0x273D, 0x273D},   {0x2776, 0x277F},
    {0x2B56, 0x2B59},   {0x3248, 0x324F},   {0xE000, 0xF8FF},   {0xFFFD, 0xFFFD},
    {0x1F100, 0x1F10A}, {0x1F110, 0x1F12D}, {0x1F130, 0x1F169}, {0x1F170, 0x1F18D},
    {0x1F18F, 0x1F190}, {0x1F19B, 0x1F1AC}, {0xF0000, 0xFFFFD}, {0x100000, 0x10FFFD},
};

bool IsAmbiguous(char32_t c) {
  const auto* it = std::upper_bound(std::begin(kAmbiguous), std::end(kAmbiguous), c,
                                    [](char32_t v, const Range& r) { return v < r.first; });
  if (it == std::begin(kAmbiguous)) return false;
  --it;
  return c <= it->last;
}

int CharWidth(utf8proc_int32_t c, bool east_asian) {
  const utf8proc_property_t* property = utf8proc_get_property(c);
  switch (property->category) {
    case UTF8PROC_CATEGORY_CN:  // unassigned
    case UTF8PROC_CATEGORY_CC:  // control
    case UTF8PROC_CATEGORY_CF:  // format
    case UTF8PROC_CATEGORY_MN:  // combining marks
    case UTF8PROC_CATEGORY_ME:
    case UTF8PROC_CATEGORY_MC:
    case UTF8PROC_CATEGORY_ZL:
    case UTF8PROC_CATEGORY_ZP:
      return 0;
    case UTF8PROC_CATEGORY_CO:  // private use
      return east_asian ? 2 : 1;
    default:
      break;
  }
  if (property->charwidth >= 2) return 2;
  if (east_asian && IsAmbiguous(static_cast<char32_t>(c))) return 2;
  return 1;
}

// Whether all eight bytes of `x` are printable ASCII. A byte from 0x80 up sets its top bit in
// `x`; once none does, adding one sets it only in a DEL, and subtracting 0x20 sets it in the
// lowest byte below 0x20 (a borrow only runs into higher bytes).
bool PrintableAsciiWord(std::uint64_t x) {
  constexpr std::uint64_t kOnes = 0x0101010101010101;
  constexpr std::uint64_t kTops = 0x8080808080808080;
  return ((x | (x + kOnes) | (x - 0x20 * kOnes)) & kTops) == 0;
}

std::uint64_t Word(const char* bytes) {
  std::uint64_t x = 0;
  std::memcpy(&x, bytes, sizeof x);
  return x;
}

bool PrintableAsciiByte(char ch) {
  const auto c = static_cast<unsigned char>(ch);
  return c >= 0x20 && c < 0x7F;
}

constinit bool east_asian_width = false;

}  // namespace

// Eight bytes at a time: a text of eight bytes or more word by word and its last eight bytes as
// one word (which may overlap the one before), a shorter one in one word with blanks (or its first
// and last four bytes, which may overlap).
bool PrintableAscii(std::string_view text) {
  const char* data = text.data();
  const std::size_t n = text.size();
  if (n >= 8) {
    for (std::size_t i = 0; i + 8 <= n; i += 8) {
      if (!PrintableAsciiWord(Word(data + i))) return false;
    }
    return PrintableAsciiWord(Word(data + n - 8));
  }
  std::uint64_t x = 0x2020202020202020;
  if (n >= 4) {
    std::uint32_t head = 0;
    std::uint32_t tail = 0;
    std::memcpy(&head, data, 4);
    std::memcpy(&tail, data + n - 4, 4);
    x = head | (std::uint64_t{tail} << 32);
  } else {
    for (std::size_t i = 0; i < n; ++i) x = (x << 8) | static_cast<unsigned char>(data[i]);
  }
  return PrintableAsciiWord(x);
}

std::size_t PrintableAsciiPrefix(std::string_view text) {
  std::size_t i = 0;
  while (i + 8 <= text.size() && PrintableAsciiWord(Word(text.data() + i))) i += 8;
  while (i < text.size() && PrintableAsciiByte(text[i])) ++i;
  return i;
}

// Runs of printable ASCII take a cell a byte and are counted without decoding; so is any other
// ASCII, a control character, which takes none.
int StringWidth(std::string_view text, bool east_asian) {
  int width = 0;
  auto* p = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
  utf8proc_ssize_t left = static_cast<utf8proc_ssize_t>(text.size());
  while (left > 0) {
    const std::size_t run =
        PrintableAsciiPrefix({reinterpret_cast<const char*>(p), static_cast<std::size_t>(left)});
    width += static_cast<int>(run);
    p += run;
    left -= static_cast<utf8proc_ssize_t>(run);
    if (left == 0) break;
    if (*p < 0x80) {
      ++p;
      --left;
      continue;
    }
    utf8proc_int32_t c = 0;
    utf8proc_ssize_t n = utf8proc_iterate(p, left, &c);
    if (n <= 0) {  // a byte that starts no valid character counts as one cell
      ++width;
      ++p;
      --left;
      continue;
    }
    width += CharWidth(c, east_asian);
    p += n;
    left -= n;
  }
  return width;
}

int StringWidth(std::string_view text) { return StringWidth(text, EastAsianWidth()); }

bool EastAsianLocale(const platform::EnvSnapshot& env) {
  const std::string locale = platform::SystemLocale(env);
  const std::string language = locale.substr(0, locale.find_first_of("_-"));
  return language == "ja" || language == "ko" || language == "zh";
}

bool EastAsianSetting(const platform::EnvSnapshot& env) {
  const std::string setting = env.Get(platform::EnvEastAsianWidth);
  if (!setting.empty()) return setting == "1";
  return EastAsianLocale(env);
}

bool EastAsianWidth() { return east_asian_width; }
void SetEastAsianWidth(bool on) { east_asian_width = on; }

}  // namespace runtime::terminal
