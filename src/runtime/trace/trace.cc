/*
 * Turns one text setting into a logger and holds the process-wide one, which starts out off. The
 * print methods each build one complete string and pass it to a single output routine, which
 * writes either to a borrowed stream or to an owned file descriptor. Whichever of the two was set
 * at construction decides every later path, including what closing does. Replacing the
 * process-wide logger takes no lock, so it has to happen while no other thread is fetching it.
 */
#include "runtime/trace/trace.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <span>

#include "base/memory/no_destructor.h"
#include "base/strings/ascii.h"
#include "runtime/common/file_helpers/file_helpers.h"
#include "runtime/i18n/i18n.h"
#include "runtime/terminal/color.h"

namespace runtime::trace {
namespace {

std::shared_ptr<Printer>& Current() {
  static base::NoDestructor<std::shared_ptr<Printer>> logger(NewLogger(""));
  return *logger;
}

}  // namespace

LoggerImpl::LoggerImpl(std::ostream& out) : out_(&out) {}
LoggerImpl::LoggerImpl(int fd) : fd_(fd) {}
LoggerImpl::~LoggerImpl() {
  // `Close` leaves -1 behind, so a descriptor closed there is not closed a second time here.
  if (fd_ >= 0) close(fd_);
}

void LoggerImpl::Output(std::string text) {
  // The empty test comes first because `back()` is undefined on an empty string; an empty entry
  // becomes a lone line feed.
  if (text.empty() || text.back() != '\n') text += '\n';
  if (out_ != nullptr) {
    out_->write(text.data(), static_cast<std::streamsize>(text.size()));
    out_->flush();
    // Resets the stream's error state, so one failed write does not silence the entries after it.
    out_->clear();
    return;
  }
  if (fd_ < 0) return;
  const char* p = text.data();
  size_t left = text.size();
  while (left > 0) {  // one entry, one write; only an interrupted write is continued
    const ssize_t n = write(fd_, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    // A short write also loops: if 4 of 10 bytes were taken, the next pass sends the remaining 6.
    p += n;
    left -= static_cast<size_t>(n);
  }
}

void LoggerImpl::Print(const FormatArgs& values) {
  Output(base::SprintArgs(std::span<const base::FormatArg>(values.data(), values.size())));
}

void LoggerImpl::Printf(std::string_view format, const FormatArgs& values) {
  Output(base::SprintfArgs(format, std::span<const base::FormatArg>(values.data(), values.size())));
}

void LoggerImpl::Println(const FormatArgs& values) {
  std::string text;
  for (size_t i = 0; i < values.size(); ++i) {
    if (i > 0) text += ' ';
    text += base::ValueText(values[i]);
  }
  Output(text + "\n");
}

base::Error LoggerImpl::Close() {
  if (fd_ < 0) return {};
  const int fd = fd_;
  // Cleared before the call, so a failed close is not repeated by the destructor or a second
  // `Close`.
  fd_ = -1;
  if (close(fd) != 0) return base::Error::New(std::strerror(errno));
  return {};
}

std::shared_ptr<PrinterCloser> NewStdLogger() {
  return std::make_shared<LoggerImpl>(terminal::ErrOutput());
}

std::shared_ptr<PrinterCloser> NewFileLogger(const std::string& path) {
  const int fd = open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (fd >= 0) return std::make_shared<LoggerImpl>(fd);
  // `errno` becomes text here, before making the fallback logger could change it.
  const std::string reason = common::file_helpers::CannotWrite(path, std::strerror(errno));
  auto logger = NewStdLogger();
  // The path and the reason go in as plain text: a "%" in either is written unchanged.
  logger->Print({i18n::T("An error occurred when creating log file '{{.Path}}':\n{{.Error}}\n\n",
                         base::TemplateData::Map{{"Path", path}, {"Error", reason}})});
  return logger;
}

std::shared_ptr<Printer> NewLogger(const std::string& setting) {
  const std::string lower = base::AsciiLower(setting);
  if (lower.empty() || lower == "false") return std::make_shared<NullLogger>();
  if (lower == "true") return NewStdLogger();
  return NewFileLogger(setting);
}

std::shared_ptr<Printer> Logger() { return Current(); }
void SetLogger(std::shared_ptr<Printer> logger) { Current() = std::move(logger); }

}  // namespace runtime::trace
