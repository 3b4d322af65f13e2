#pragma once
// The client-library layer's own trace logger, of the same design as the runtime's: off, the
// plain standard-error stream, or a file appended to (created with mode 0644); the open-failure
// entry is untranslated. Its process-wide logger is off and nothing replaces it.
#include <memory>
#include <string>

#include "runtime/trace/trace.h"

namespace runtime::clientlib {

std::shared_ptr<trace::Printer> NewLogger(const std::string& setting);
std::shared_ptr<trace::PrinterCloser> NewFileLogger(const std::string& path);
std::shared_ptr<trace::Printer> Logger();

}  // namespace runtime::clientlib
