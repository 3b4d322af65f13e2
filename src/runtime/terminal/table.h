#pragma once
// The printable table of the terminal: columns aligned by display width (colour sequences not
// counted), the header line written once, the first cell of every line coloured, and cells that
// hold line feeds split over several lines. Control characters other than tab and line feed in a
// cell are shown as U+FFFD. Every cell, the last one included, is followed by
// three blanks; the last column gets no filler.
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace runtime::terminal {

class Table {
 public:
  virtual ~Table() = default;
  // Queues one line per line of the cell with the most lines.
  virtual void Add(const std::vector<std::string>& cells) = 0;
  // The same, taking the cells over.
  virtual void Add(std::vector<std::string>&& cells) {
    Add(static_cast<const std::vector<std::string>&>(cells));
  }
  // Writes the header line (once per table) and every queued line, then empties the queue.
  virtual void Print() = 0;
};

class PrintableTable : public Table {
 public:
  PrintableTable(std::ostream& writer, std::vector<std::string> headers);

  void Add(const std::vector<std::string>& cells) override;
  void Add(std::vector<std::string>&& cells) override;
  void Print() override;

 private:
  void AddSplit(const std::vector<std::string>& cells);
  void CalculateMaxSize(const std::vector<std::string>& row);
  // Appends one cell with its filler and the blanks after it.
  void AppendCell(std::string& line, size_t col, std::string_view value) const;

  std::ostream& writer_;
  std::vector<std::string> headers_;
  bool header_printed_ = false;
  std::vector<int> max_sizes_;
  std::vector<std::vector<std::string>> rows_;
};

// A table writing to `w` (borrowed).
std::unique_ptr<Table> NewTable(std::ostream& w, std::vector<std::string> headers);

}  // namespace runtime::terminal
