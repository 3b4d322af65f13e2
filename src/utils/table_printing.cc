#include "utils/table_printing.h"

#include <utf8proc.h>

#include <cstdint>

#include "base/utf8.h"
#include "i18n/i18n.h"
#include "runtime/terminal/color.h"

namespace utils {
namespace {

constexpr std::size_t kDescriptionLimit = 40;

bool IsAsciiWordCharacter(std::uint32_t c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Whether the character ends a word, so that the next one begins a new one.
bool SeparatesWords(std::uint32_t c) {
  if (c < 0x80) return !IsAsciiWordCharacter(c);
  return utf8proc_category(static_cast<utf8proc_int32_t>(c)) == UTF8PROC_CATEGORY_ZS || c == 0x85 ||
         c == 0x2028 || c == 0x2029;
}

}  // namespace

void PrintNameValueTable(UI& ui, const std::vector<Field>& fields, int closing_cells) {
  std::unique_ptr<runtime::terminal::Table> table = ui.Table({"", ""});
  for (const Field& field : fields) table->Add({i18n::T(field.label_id), field.value});
  table->Add(std::vector<std::string>(static_cast<std::size_t>(closing_cells)));
  table->Print();
}

void PrintListTable(UI& ui, const std::vector<std::string_view>& header_ids,
                    std::vector<Row> rows) {
  std::vector<std::string> headers;
  headers.reserve(header_ids.size());
  for (std::string_view id : header_ids) headers.push_back(i18n::T(id));
  std::unique_ptr<runtime::terminal::Table> table = ui.Table(std::move(headers));
  for (Row& row : rows) table->Add(std::move(row));
  table->Add({""});
  table->Print();
}

void SayListMessage(UI& ui, std::string_view message_id) {
  ui.Say("%s\n", {runtime::terminal::PromptColor(i18n::T(message_id))});
}

std::string TableTime(const base::Time& time) { return base::FormatTableTime(time); }

std::string FullTime(const base::Time& time) { return time.String(); }

std::string CutDescription(std::string_view description) {
  if (description.size() <= kDescriptionLimit) return std::string(description);
  std::size_t end = 0;
  while (end < kDescriptionLimit) {
    std::uint32_t cp = 0;
    std::size_t n = base::DecodeUtf8(description.substr(end), cp);
    if (n == 0) n = 1;  // an invalid byte stands for itself
    if (end + n > kDescriptionLimit) break;
    end += n;
  }
  return std::string(description.substr(0, end)) + "...";
}

std::string TitleCase(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  bool word_start = true;
  std::size_t i = 0;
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
    word_start = SeparatesWords(cp);
    i += n;
  }
  return out;
}

std::string BoolText(bool value) { return value ? "true" : "false"; }

}  // namespace utils
