/*
 * Chooses where trace output goes from a single setting: nowhere, standard error or a file. A file
 * that cannot be opened falls back to standard error, so callers get a usable logger in every
 * case.
 */
#include "runtime/clientlib/trace.h"

#include <fcntl.h>

#include <cerrno>
#include <cstring>

#include "base/memory/no_destructor.h"
#include "base/process/standard_streams.h"
#include "base/strings/ascii.h"
#include "runtime/common/file_helpers/file_helpers.h"

namespace runtime::clientlib {

std::shared_ptr<trace::PrinterCloser> NewFileLogger(const std::string& path) {
  const int fd = open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd >= 0) return std::make_shared<trace::LoggerImpl>(fd);
  // errno is read before any later call can change it.
  const std::string reason = common::file_helpers::CannotWrite(path, std::strerror(errno));
  auto logger = std::make_shared<trace::LoggerImpl>(base::StandardError());
  logger->Printf("An error occurred when creating log file '%s':\n%v\n\n", {path, reason});
  return logger;
}

std::shared_ptr<trace::Printer> NewLogger(const std::string& setting) {
  const std::string lower = base::AsciiLower(setting);
  if (lower.empty() || lower == "false") return std::make_shared<trace::NullLogger>();
  if (lower == "true") return std::make_shared<trace::LoggerImpl>(base::StandardError());
  // The original setting is used, not the lower-cased copy, so a path keeps its case while "TRUE"
  // still counts as "true".
  return NewFileLogger(setting);
}

std::shared_ptr<trace::Printer> Logger() {
  static const base::NoDestructor<std::shared_ptr<trace::Printer>> logger(NewLogger(""));
  return *logger;
}

}  // namespace runtime::clientlib
