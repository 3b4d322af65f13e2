#pragma once
// The printable table of the terminal: columns aligned by display width (colour sequences not
// counted), the header line written once, the first cell of every line coloured, and cells that
// hold line feeds split over several lines. Cells are written as they are given, so that colours
// a caller adds are kept: service values reach the table with their control characters already
// shown as U+FFFD (runtime/terminal/control_characters.h). Every cell, the last one included, is
// followed by three blanks; the last column gets no filler.
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace runtime::terminal {

// Lines of a table waiting to be printed: the texts of the cells kept in large blocks, each
// cell's display width measured once, as it comes in. A row is added as the table shows it: a
// cell that holds line feeds spreads the row over several lines, with empty cells beside it.
class TableLines {
 public:
  // The lines of one row; a row without cells adds none.
  void Add(std::span<const std::string_view> cells);
  void Add(std::initializer_list<std::string_view> cells) {
    Add(std::span<const std::string_view>(cells.begin(), cells.size()));
  }
  void Add(const std::vector<std::string>& cells);
  // Reserves capacity for `lines` more lines of `cells_per_line` cells, a hint only.
  void Reserve(std::size_t lines, std::size_t cells_per_line);
  // Moves the lines of `other` after these.
  void Append(TableLines&& other);

  bool empty() const { return starts_.empty(); }
  // The number of lines.
  std::size_t size() const { return starts_.size(); }

 private:
  friend class PrintableTable;
  struct Cell {
    const char* data;
    std::size_t size;
    int width;
    std::string_view text() const { return {data, size}; }
  };

  template <class Cells>
  void AddRow(const Cells& cells);
  template <class Cells>
  void AddSplit(const Cells& cells);
  // Ends the line whose first cell is `first`: copies the texts of its cells into the blocks
  // and takes their widths into the column widths.
  void EndLine(std::size_t first);

  std::vector<std::unique_ptr<char[]>> blocks_;
  std::size_t block_size_ = 0;  // of the last block
  char* free_ = nullptr;        // in the last block
  std::size_t room_ = 0;        // behind `free_`
  std::vector<Cell> cells_;
  std::vector<std::size_t> starts_;  // the first cell of every line
  std::vector<int> widths_;          // the widest cell of every column
};

class Table {
 public:
  virtual ~Table() = default;
  // Queues one line per line of the cell with the most lines.
  virtual void Add(const std::vector<std::string>& cells) = 0;
  // Queues lines made before, all at once.
  virtual void AddLines(TableLines lines) = 0;
  // Writes the header line (once per table) and every queued line, then empties the queue.
  virtual void Print() = 0;
};

class PrintableTable : public Table {
 public:
  PrintableTable(std::ostream& writer, std::vector<std::string> headers);

  void Add(const std::vector<std::string>& cells) override;
  void AddLines(TableLines lines) override;
  void Print() override;

 private:
  class Output;
  // Writes one cell with its filler and the blanks after it.
  void WriteCell(Output& out, std::size_t col, std::string_view value, int width) const;

  std::ostream& writer_;
  std::vector<std::string> headers_;
  std::vector<int> header_widths_;
  bool header_printed_ = false;
  std::vector<int> max_sizes_;
  TableLines lines_;
};

// A table writing to `w` (borrowed).
std::unique_ptr<Table> NewTable(std::ostream& w, std::vector<std::string> headers);

}  // namespace runtime::terminal
