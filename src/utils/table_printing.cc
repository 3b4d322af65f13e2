/*
 * Builds the tables that the result printers share and turns values into cell text. Rows of
 * service values pass through AddValueRow, which replaces control characters before a table sees
 * them, while headers and labels are looked up with i18n::T. The PrintListTable forms meet in the
 * one that takes finished TableLines, which adds the closing row and prints. The text helpers work
 * on UTF-8 bytes and keep no state between calls.
 */
#include "utils/table_printing.h"

#include <utf8proc.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "base/strings/utf8.h"
#include "i18n/i18n.h"
#include "runtime/terminal/color.h"
#include "runtime/terminal/control_characters.h"

namespace utils {
namespace {

constexpr std::size_t kDescriptionLimit = 40;
constexpr std::string_view kEllipsis = "...";
// A cut text is at most 40 + 3 = 43 bytes, so the copies in CutDescription fit the buffer.
// Changing the limit or the ellipsis without the size of CutBuffer stops the build.
static_assert(std::tuple_size_v<CutBuffer> == kDescriptionLimit + kEllipsis.size());

constexpr bool IsAsciiWordCharacter(std::uint32_t c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Whether the character ends a word, so that the next one begins a new one.
bool SeparatesWords(std::uint32_t c) {
  if (c < 0x80) return !IsAsciiWordCharacter(c);
  // U+0085 is a control character, and U+2028 and U+2029 have categories of their own, so the
  // space category alone would miss them.
  return utf8proc_category(static_cast<utf8proc_int32_t>(c)) == UTF8PROC_CATEGORY_ZS || c == 0x85 ||
         c == 0x2028 || c == 0x2029;
}

// The title case of `text` from byte `i` on, `out` holding that of the bytes before.
void TitleCaseFrom(std::string_view text, std::size_t i, bool word_start, std::string& out) {
  while (i < text.size()) {
    std::uint32_t cp = 0;
    std::size_t n = base::DecodeUtf8(text.substr(i), cp);
    if (n == 0) {  // an invalid byte is copied and begins no word
      out += text[i];
      word_start = false;
      ++i;
      continue;
    }
    if (word_start) {
      base::AppendUtf8(
          out, static_cast<std::uint32_t>(utf8proc_totitle(static_cast<utf8proc_int32_t>(cp))));
    } else {
      out.append(text.substr(i, n));
    }
    // Decided on the character as read, not on its title form.
    word_start = SeparatesWords(cp);
    i += n;
  }
}

void ShowControlCharacters(Row& cells) {
  for (std::string& cell : cells) {
    if (runtime::terminal::HasControlCharacters(cell)) {
      cell = runtime::terminal::ReplaceControlCharacters(cell);
    }
  }
}

}  // namespace

// Most rows hold no control character: they are added as they are, without a copy.
void AddValueRow(runtime::terminal::TableLines& lines,
                 std::initializer_list<std::string_view> cells) {
  // The views are passed on directly here; otherwise `shown` has to own the replaced texts while
  // the row is added.
  if (std::none_of(cells.begin(), cells.end(), runtime::terminal::HasControlCharacters)) {
    return lines.Add(cells);
  }
  Row shown;
  shown.reserve(cells.size());
  for (std::string_view cell : cells)
    shown.push_back(runtime::terminal::ReplaceControlCharacters(cell));
  lines.Add(shown);
}

void AddValueRow(runtime::terminal::TableLines& lines, Row cells) {
  ShowControlCharacters(cells);
  lines.Add(cells);
}

void AddValueRow(runtime::terminal::Table& table, Row cells) {
  ShowControlCharacters(cells);
  table.Add(cells);
}

void PrintNameValueTable(UI& ui, const std::vector<Field>& fields, int closing_cells) {
  std::unique_ptr<runtime::terminal::Table> table = ui.Table({"", ""});
  for (const Field& field : fields) AddValueRow(*table, {i18n::T(field.label_id), field.value});
  // With 0 closing cells the row has no cells and no line is printed for it.
  table->Add(std::vector<std::string>(static_cast<std::size_t>(closing_cells)));
  table->Print();
}

void PrintListTable(UI& ui, const std::vector<std::string_view>& header_ids,
                    runtime::terminal::TableLines rows) {
  std::vector<std::string> headers;
  headers.reserve(header_ids.size());
  for (std::string_view id : header_ids) headers.push_back(i18n::T(id));
  std::unique_ptr<runtime::terminal::Table> table = ui.Table(std::move(headers));
  table->AddLines(std::move(rows));
  table->Add({""});
  table->Print();
}

void PrintListTable(UI& ui, const std::vector<std::string_view>& header_ids,
                    const std::vector<Row>& rows) {
  runtime::terminal::TableLines lines;
  for (const Row& row : rows) AddValueRow(lines, row);
  PrintListTable(ui, header_ids, std::move(lines));
}

void SayListMessage(UI& ui, std::string_view message_id) {
  // Say ends the line itself, so the line feed in the format makes the empty line after the
  // message.
  ui.Say("%s\n", {runtime::terminal::PromptColor(i18n::T(message_id))});
}

std::string TableTime(const base::Time& time) { return base::FormatTableTime(time); }

std::string FullTime(const base::Time& time) { return time.String(); }

std::string CutDescription(std::string_view description) {
  CutBuffer buffer;
  // The view may point into the local buffer, so it is copied into a string before the buffer goes
  // away.
  return std::string(CutDescription(description, buffer));
}

// The result refers either to `description` or to `buffer`, so it is valid only as long as both
// are, and until the buffer is written again.
std::string_view CutDescription(std::string_view description, CutBuffer& buffer) {
  if (description.size() <= kDescriptionLimit) return description;
  // For 38 letters and "中文", 44 bytes in all, `end` is 38 because "中" would need bytes 39 to 41;
  // the result is 41 bytes long.
  const std::size_t end = base::Utf8PrefixSize(description, kDescriptionLimit);
  std::memcpy(buffer.data(), description.data(), end);
  std::memcpy(buffer.data() + end, kEllipsis.data(), kEllipsis.size());
  return {buffer.data(), end + kEllipsis.size()};
}

// ASCII is turned in place: only "a" to "z" have a title form of their own. From the first other
// byte on, the characters are decoded.
std::string TitleCase(std::string_view text) {
  static constexpr auto kWordCharacter = [] {
    std::array<bool, 0x80> table{};
    for (std::uint32_t c = 0; c < table.size(); ++c) table[c] = IsAsciiWordCharacter(c);
    return table;
  }();
  std::string out(text);
  char* const bytes = out.data();
  bool word_start = true;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) {
      // Drops the unconverted tail of the copy, so that TitleCaseFrom can append from byte `i` on.
      // `bytes` is not used after this, as the resized string may no longer match it.
      out.resize(i);
      TitleCaseFrom(text, i, word_start, out);
      break;
    }
    // One comparison covers both ends of the range: anything below 'a' turns into a huge unsigned
    // number, as "_" does with 95 - 97.
    if (word_start && static_cast<unsigned>(c - 'a') < 26U)
      bytes[i] = static_cast<char>(c - 'a' + 'A');
    // The index stays below 0x80 because larger bytes have left the loop above.
    word_start = !kWordCharacter[c];
  }
  return out;
}

std::string BoolText(bool value) { return value ? "true" : "false"; }

}  // namespace utils
