#include "runtime/terminal/table.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "runtime/terminal/color.h"
#include "runtime/terminal/display_width.h"

namespace runtime::terminal {
namespace {

int WidthOfSize(std::size_t size) { return static_cast<int>(std::min<std::size_t>(size, INT_MAX)); }

// The width of a text as the table measures it: colour sequences take no cell. Most texts are
// plain ASCII without colour: their width is the number of printable characters (control
// characters take no cell), found without decoding or decolouring.
int DisplayWidth(std::string_view text) {
  std::size_t printable = 0;
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c >= 0x80 || c == 0x1B) return StringWidth(Decolorize(text));
    if (c >= 0x20 && c != 0x7F) ++printable;
  }
  return WidthOfSize(printable);
}

// The width of a cell that can be queued as it is, or -1 for one that holds a line feed, a
// colour sequence or another control character, which takes the general path.
int PlainWidth(std::string_view cell) {
  if (PrintableAscii(cell)) return WidthOfSize(cell.size());
  for (const char ch : cell) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c == 0x7F) return -1;
  }
  // The cell holds a byte from 0x80 up, and no ESC: there is no colour to take away.
  return StringWidth(cell);
}

std::vector<std::string_view> SplitLines(std::string_view cell) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  for (;;) {
    const size_t lf = cell.find('\n', start);
    if (lf == std::string_view::npos) {
      lines.push_back(cell.substr(start));
      return lines;
    }
    lines.push_back(cell.substr(start, lf - start));
    start = lf + 1;
  }
}

}  // namespace

void TableLines::Add(std::span<const std::string_view> cells) { AddRow(cells); }

void TableLines::Add(const std::vector<std::string>& cells) { AddRow(cells); }

// Most rows are plain: each cell is measured and queued as it is. The first cell that is not
// takes the whole row back and onto the general path.
template <class Cells>
void TableLines::AddRow(const Cells& cells) {
  if (std::empty(cells)) return;
  const std::size_t first = cells_.size();
  for (const auto& cell : cells) {
    const std::string_view text = cell;
    const int width = PlainWidth(text);
    if (width < 0) {
      cells_.resize(first);
      AddSplit(cells);
      return;
    }
    cells_.push_back({text.data(), text.size(), width});
  }
  EndLine(first);
}

template <class Cells>
void TableLines::AddSplit(const Cells& cells) {
  std::vector<std::vector<std::string_view>> split;
  size_t n = 0;
  for (const auto& cell : cells) {
    split.push_back(SplitLines(cell));
    n = std::max(n, split.back().size());
  }
  for (size_t i = 0; i < n; ++i) {
    const std::size_t first = cells_.size();
    for (const auto& lines : split) {
      const std::string_view line = i < lines.size() ? lines[i] : "";
      cells_.push_back({line.data(), line.size(), DisplayWidth(line)});
    }
    EndLine(first);
  }
}

void TableLines::EndLine(std::size_t first) {
  // Blocks grow from 4 KiB to 256 KiB; a longer text gets a block of its own.
  constexpr std::size_t kSmallest = std::size_t{1} << 12;
  constexpr std::size_t kLargest = std::size_t{1} << 18;
  const std::size_t count = cells_.size() - first;
  if (widths_.size() < count) widths_.resize(count, 0);
  for (std::size_t k = 0; k < count; ++k) {
    Cell& cell = cells_[first + k];
    widths_[k] = std::max(widths_[k], cell.width);
    if (cell.size == 0) {
      cell.data = "";
      continue;
    }
    if (cell.size > room_) {
      block_size_ = std::max(cell.size, std::clamp(2 * block_size_, kSmallest, kLargest));
      blocks_.push_back(std::make_unique_for_overwrite<char[]>(block_size_));
      free_ = blocks_.back().get();
      room_ = block_size_;
    }
    std::memcpy(free_, cell.data, cell.size);
    cell.data = free_;
    free_ += cell.size;
    room_ -= cell.size;
  }
  starts_.push_back(first);
}

void TableLines::Reserve(std::size_t lines, std::size_t cells_per_line) {
  starts_.reserve(starts_.size() + lines);
  cells_.reserve(cells_.size() + lines * cells_per_line);
}

void TableLines::Append(TableLines&& other) {
  if (starts_.empty() && blocks_.empty()) {
    *this = std::move(other);
    return;
  }
  const std::size_t cell_count = cells_.size();
  // The blocks only change hands: the texts stay where they are, and this one's last block stays
  // the one filled.
  for (auto& block : other.blocks_) blocks_.push_back(std::move(block));
  cells_.insert(cells_.end(), other.cells_.begin(), other.cells_.end());
  for (const std::size_t start : other.starts_) starts_.push_back(start + cell_count);
  if (widths_.size() < other.widths_.size()) widths_.resize(other.widths_.size(), 0);
  for (std::size_t j = 0; j < other.widths_.size(); ++j) {
    widths_[j] = std::max(widths_[j], other.widths_[j]);
  }
  other = TableLines();
}

// The whole table goes into blocks of 64 KiB, each written in one go, and is flushed once.
class PrintableTable::Output {
 public:
  explicit Output(std::ostream& writer) : writer_(writer), block_(new char[kBlock]) {}

  void Put(std::string_view text) {
    if (text.size() > kBlock - used_) return PutAfterWrite(text);
    std::memcpy(block_.get() + used_, text.data(), text.size());
    used_ += text.size();
  }

  void Blanks(std::size_t n) {
    if (n > kBlock - used_) return BlanksAfterWrite(n);
    std::memset(block_.get() + used_, ' ', n);
    used_ += n;
  }

  void Write() {
    writer_.write(block_.get(), static_cast<std::streamsize>(used_));
    used_ = 0;
  }

 private:
  // A text longer than a block is written as it is.
  void PutAfterWrite(std::string_view text) {
    Write();
    if (text.size() > kBlock) {
      writer_.write(text.data(), static_cast<std::streamsize>(text.size()));
      return;
    }
    std::memcpy(block_.get(), text.data(), text.size());
    used_ = text.size();
  }

  void BlanksAfterWrite(std::size_t n) {
    while (n > 0) {
      if (used_ == kBlock) Write();
      const std::size_t k = std::min(n, kBlock - used_);
      std::memset(block_.get() + used_, ' ', k);
      used_ += k;
      n -= k;
    }
  }

  static constexpr std::size_t kBlock = std::size_t{1} << 16;
  std::ostream& writer_;
  std::unique_ptr<char[]> block_;
  std::size_t used_ = 0;
};

PrintableTable::PrintableTable(std::ostream& writer, std::vector<std::string> headers)
    : writer_(writer), headers_(std::move(headers)), max_sizes_(headers_.size(), 0) {
  header_widths_.reserve(headers_.size());
  for (const std::string& header : headers_) header_widths_.push_back(DisplayWidth(header));
}

std::unique_ptr<Table> NewTable(std::ostream& w, std::vector<std::string> headers) {
  return std::make_unique<PrintableTable>(w, std::move(headers));
}

void PrintableTable::Add(const std::vector<std::string>& cells) { lines_.Add(cells); }

void PrintableTable::AddLines(TableLines lines) { lines_.Append(std::move(lines)); }

inline void PrintableTable::WriteCell(Output& out, size_t col, std::string_view value,
                                      int width) const {
  out.Put(value);
  std::size_t blanks = 3;
  if (col + 1 < headers_.size())
    blanks += static_cast<size_t>(std::max(0, max_sizes_[col] - width));
  out.Blanks(blanks);
}

// Cells beyond the last header have no column width: they are written without filler. A
// coloured cell is as wide as its text.
void PrintableTable::Print() {
  for (size_t j = 0; j < max_sizes_.size(); ++j) {
    if (j < lines_.widths_.size()) max_sizes_[j] = std::max(max_sizes_[j], lines_.widths_[j]);
    max_sizes_[j] = std::max(max_sizes_[j], header_widths_[j]);
  }
  Output out(writer_);
  if (!header_printed_) {
    for (size_t j = 0; j < headers_.size(); ++j) {
      WriteCell(out, j, HeaderColor(headers_[j]), header_widths_[j]);
    }
    out.Put("\n");
    header_printed_ = true;
  }
  const bool coloured = ColorSwitch();
  const std::vector<TableLines::Cell>& cells = lines_.cells_;
  const std::vector<std::size_t>& starts = lines_.starts_;
  for (std::size_t l = 0; l < starts.size(); ++l) {
    const std::size_t first = starts[l];
    const std::size_t last = l + 1 < starts.size() ? starts[l + 1] : cells.size();
    for (std::size_t k = first; k < last; ++k) {
      if (k == first && coloured) {
        WriteCell(out, 0, TableContentHeaderColor(cells[k].text()), cells[k].width);
      } else {
        WriteCell(out, k - first, cells[k].text(), cells[k].width);
      }
    }
    out.Put("\n");
  }
  out.Write();
  lines_ = TableLines();
  writer_.flush();
}

}  // namespace runtime::terminal
