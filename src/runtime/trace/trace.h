#pragma once
// The runtime's trace logger: one process-wide `Printer` that is off, writes to standard error,
// or appends to a file (mode 0600), chosen by one text setting. Nothing in the system writes trace
// entries; the only text that can appear is the message about a log file that cannot be opened.
// Secrets (tokens, passwords, client secrets) are never given to it.
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "base/errors/error.h"
#include "base/format/format.h"

namespace runtime::trace {

using FormatArgs = std::vector<base::FormatArg>;

class Printer {
 public:
  virtual ~Printer() = default;
  virtual void Print(const FormatArgs& values) = 0;
  virtual void Printf(std::string_view format, const FormatArgs& values = {}) = 0;
  virtual void Println(const FormatArgs& values) = 0;
};

class Closer {
 public:
  virtual ~Closer() = default;
  virtual base::Error Close() = 0;
};

class PrinterCloser : public Printer, public Closer {};

class NullLogger : public Printer {
 public:
  void Print(const FormatArgs&) override {}
  void Printf(std::string_view, const FormatArgs& = {}) override {}
  void Println(const FormatArgs&) override {}
};

// A line logger without prefix, date or position: each entry is one write, with a line feed
// added when the text lacks one.
class LoggerImpl : public PrinterCloser {
 public:
  // Writes to a stream that is not closed here.
  explicit LoggerImpl(std::ostream& out);
  // Writes to a file descriptor that `Close` closes.
  explicit LoggerImpl(int fd);
  ~LoggerImpl() override;

  void Print(const FormatArgs& values) override;
  void Printf(std::string_view format, const FormatArgs& values = {}) override;
  void Println(const FormatArgs& values) override;
  // Closes the file; the standard streams are never closed.
  base::Error Close() override;

 private:
  void Output(std::string text);

  std::ostream* out_ = nullptr;
  int fd_ = -1;
};

// The logger for a trace setting: "" or "false" (any case) is off, "true" (any case) is standard
// error, anything else is a file path (case kept).
std::shared_ptr<Printer> NewLogger(const std::string& setting);
// Appends to `path`, creating it with mode 0600. When it cannot be opened the result traces to
// standard error, after one entry saying why.
std::shared_ptr<PrinterCloser> NewFileLogger(const std::string& path);
// The logger on `terminal::ErrOutput()`.
std::shared_ptr<PrinterCloser> NewStdLogger();

// The process-wide logger: off after start-up, replaced once by the plug-in's run.
std::shared_ptr<Printer> Logger();
void SetLogger(std::shared_ptr<Printer> logger);

}  // namespace runtime::trace
