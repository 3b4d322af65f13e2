#include "runtime/terminal/table.h"

#include <algorithm>

#include "runtime/terminal/color.h"
#include "runtime/terminal/display_width.h"

namespace runtime::terminal {
namespace {

// Most cells are plain ASCII without colour: their width is the number of printable characters
// (control characters take no cell), found without decoding or decolouring.
int DisplayWidth(std::string_view text) {
  int printable = 0;
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c >= 0x80 || c == 0x1B) return StringWidth(Decolorize(text));
    if (c >= 0x20 && c != 0x7F) ++printable;
  }
  return printable;
}

// A cell that holds a line feed or may hold a control character takes the general road; any
// other is queued as it is.
bool Plain(const std::string& cell) {
  for (const char ch : cell) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c == 0x7F || c == 0xC2) return false;
  }
  return true;
}

// A row without cells adds no line.
bool AllPlain(const std::vector<std::string>& cells) {
  return !cells.empty() && std::all_of(cells.begin(), cells.end(), Plain);
}

// A control character other than tab and line feed (C0, DEL, and C1 as U+0080..U+009F) in a value
// the service sent is shown as U+FFFD, so that a reply cannot drive the user's terminal.
std::string SafeForTerminal(const std::string& cell) {
  auto control_at = [&cell](size_t i) -> size_t {  // the length of a control character at i
    const auto c = static_cast<unsigned char>(cell[i]);
    if ((c < 0x20 && c != '\t' && c != '\n') || c == 0x7F) return 1;
    if (c == 0xC2 && i + 1 < cell.size()) {
      const auto next = static_cast<unsigned char>(cell[i + 1]);
      if (next >= 0x80 && next <= 0x9F) return 2;
    }
    return 0;
  };
  size_t i = 0;
  while (i < cell.size() && control_at(i) == 0) ++i;
  if (i == cell.size()) return cell;
  std::string out = cell.substr(0, i);
  while (i < cell.size()) {
    if (const size_t n = control_at(i)) {
      out += "\xEF\xBF\xBD";
      i += n;
    } else {
      out += cell[i++];
    }
  }
  return out;
}

std::vector<std::string> SplitLines(const std::string& cell) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (;;) {
    const size_t lf = cell.find('\n', start);
    if (lf == std::string::npos) {
      lines.push_back(cell.substr(start));
      return lines;
    }
    lines.push_back(cell.substr(start, lf - start));
    start = lf + 1;
  }
}

}  // namespace

PrintableTable::PrintableTable(std::ostream& writer, std::vector<std::string> headers)
    : writer_(writer), headers_(std::move(headers)), max_sizes_(headers_.size(), 0) {}

std::unique_ptr<Table> NewTable(std::ostream& w, std::vector<std::string> headers) {
  return std::make_unique<PrintableTable>(w, std::move(headers));
}

void PrintableTable::Add(const std::vector<std::string>& cells) {
  if (AllPlain(cells)) {
    rows_.push_back(cells);
    return;
  }
  AddSplit(cells);
}

void PrintableTable::Add(std::vector<std::string>&& cells) {
  if (AllPlain(cells)) {
    rows_.push_back(std::move(cells));
    return;
  }
  AddSplit(cells);
}

void PrintableTable::AddSplit(const std::vector<std::string>& cells) {
  std::vector<std::vector<std::string>> split;
  size_t n = 0;
  for (const std::string& cell : cells) {
    split.push_back(SplitLines(SafeForTerminal(cell)));
    n = std::max(n, split.back().size());
  }
  for (size_t i = 0; i < n; ++i) {
    std::vector<std::string> line;
    for (const auto& lines : split) line.push_back(i < lines.size() ? lines[i] : std::string());
    rows_.push_back(std::move(line));
  }
}

void PrintableTable::Print() {
  for (const auto& row : rows_) CalculateMaxSize(row);
  CalculateMaxSize(headers_);
  // The whole table goes into one buffer, written in large blocks and flushed once.
  constexpr size_t kBlock = size_t{1} << 16;
  std::string out;
  out.reserve(kBlock + 1024);
  if (!header_printed_) {
    for (size_t j = 0; j < headers_.size(); ++j) AppendCell(out, j, HeaderColor(headers_[j]));
    out += '\n';
    header_printed_ = true;
  }
  for (const auto& row : rows_) {
    for (size_t j = 0; j < row.size(); ++j) {
      if (j == 0) {
        AppendCell(out, j, TableContentHeaderColor(row[j]));
      } else {
        AppendCell(out, j, row[j]);
      }
    }
    out += '\n';
    if (out.size() >= kBlock) {
      writer_.write(out.data(), static_cast<std::streamsize>(out.size()));
      out.clear();
    }
  }
  writer_.write(out.data(), static_cast<std::streamsize>(out.size()));
  rows_.clear();
  writer_.flush();
}

// Cells beyond the last header have no column width: they are written without filler.
void PrintableTable::CalculateMaxSize(const std::vector<std::string>& row) {
  for (size_t j = 0; j < row.size() && j < max_sizes_.size(); ++j) {
    max_sizes_[j] = std::max(max_sizes_[j], DisplayWidth(row[j]));
  }
}

void PrintableTable::AppendCell(std::string& line, size_t col, std::string_view value) const {
  line += value;
  if (col + 1 < headers_.size()) {
    line.append(static_cast<size_t>(std::max(0, max_sizes_[col] - DisplayWidth(value))), ' ');
  }
  line += "   ";
}

}  // namespace runtime::terminal
