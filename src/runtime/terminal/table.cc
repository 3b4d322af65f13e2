#include "runtime/terminal/table.h"

#include <algorithm>

#include "runtime/terminal/color.h"
#include "runtime/terminal/display_width.h"

namespace runtime::terminal {
namespace {

// Most cells are plain ASCII without colour: their width is the number of printable characters
// (control characters take no cell), found without decoding or decolouring.
int DisplayWidth(const std::string& text) {
  int printable = 0;
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c >= 0x80 || c == 0x1B) return StringWidth(Decolorize(text));
    if (c >= 0x20 && c != 0x7F) ++printable;
  }
  return printable;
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
  if (!header_printed_) {
    PrintHeader();
    header_printed_ = true;
  }
  for (const auto& row : rows_) PrintRow(row);
  rows_.clear();
  // One flush for the whole table: a long list is not written a line at a time.
  writer_.flush();
}

// Cells beyond the last header have no column width: they are written without filler.
void PrintableTable::CalculateMaxSize(const std::vector<std::string>& row) {
  for (size_t j = 0; j < row.size() && j < max_sizes_.size(); ++j) {
    max_sizes_[j] = std::max(max_sizes_[j], DisplayWidth(row[j]));
  }
}

void PrintableTable::PrintHeader() {
  std::string line;
  for (size_t j = 0; j < headers_.size(); ++j) line += CellValue(j, HeaderColor(headers_[j]));
  line += '\n';
  writer_.write(line.data(), static_cast<std::streamsize>(line.size()));
}

void PrintableTable::PrintRow(const std::vector<std::string>& row) {
  std::string line;
  for (size_t j = 0; j < row.size(); ++j) {
    line += CellValue(j, j == 0 ? TableContentHeaderColor(row[j]) : row[j]);
  }
  line += '\n';
  writer_.write(line.data(), static_cast<std::streamsize>(line.size()));
}

std::string PrintableTable::CellValue(size_t col, const std::string& value) const {
  std::string piece = value;
  if (col + 1 < headers_.size()) {
    piece.append(static_cast<size_t>(std::max(0, max_sizes_[col] - DisplayWidth(value))), ' ');
  }
  piece += "   ";
  return piece;
}

}  // namespace runtime::terminal
