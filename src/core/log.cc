/*
 * Filters log messages by level, formats them and writes them as dated lines. A message goes from
 * the package logger or one made by NewLogger to its output, which adds the time and hands the
 * finished line to a stream writer. A logger without an output gets a shared one on standard
 * output at its first print.
 */
#include "core/log.h"

#include <cstdio>
#include <functional>
#include <ostream>

namespace core {
namespace {

using LineWriter = std::function<void(const std::string&)>;

class DatedOutput final : public OutputLogger {
 public:
  DatedOutput(LineWriter write, const base::Clock& clock)
      : write_(std::move(write)), clock_(&clock) {}

  void Println(std::string_view message) override {
    const base::CivilTime t = clock_->Now().Local().Civil();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04lld/%02d/%02d %02d:%02d:%02d ",
                  static_cast<long long>(t.year), t.month, t.day, t.hour, t.minute, t.second);
    std::string line = stamp;
    line.append(message);
    // The stamp keeps the line from being empty, so back() is valid even for an empty message. A
    // message that brings its own line break gets no second one.
    if (line.back() != '\n') line += '\n';
    // One lock covers the write and its flush, so lines from several threads do not mix.
    std::lock_guard<std::mutex> lock(mutex_);
    write_(line);
  }

 private:
  LineWriter write_;
  const base::Clock* clock_;
  std::mutex mutex_;
};

// Constant initialization makes both usable from the constructors of other static objects,
// whatever their order.
constinit SDKLoggerImpl defaultLogger(LevelError, nullptr);
constinit Logger* sdkLogger = &defaultLogger;

}  // namespace

std::unique_ptr<OutputLogger> NewDatedOutput(std::ostream& out, const base::Clock& clock) {
  return std::make_unique<DatedOutput>(
      [&out](const std::string& line) {
        out.write(line.data(), static_cast<std::streamsize>(line.size()));
        out.flush();
      },
      clock);
}

std::unique_ptr<OutputLogger> NewDatedOutput(std::FILE* out, const base::Clock& clock) {
  return std::make_unique<DatedOutput>(
      [out](const std::string& line) {
        std::fwrite(line.data(), 1, line.size(), out);
        std::fflush(out);
      },
      clock);
}

void SDKLoggerImpl::Log(LogLevel level, std::string_view format,
                        std::span<const base::FormatArg> values) {
  // At level 2, errors and warnings pass and 3 and 4 are dropped. The check comes first, so a
  // dropped message costs no formatting and creates no output.
  if (logLevel_ <= 0 || logLevel_ < level) return;
  base::CallOnce(loggerInit_, [this] {
    if (goLogger_ == nullptr) {
      // Made once, on the first print, and kept for the life of the process.
      // Standard output through stdio, so that this file needs no stream objects at start-up.
      static OutputLogger* const standard = NewDatedOutput(stdout, base::Clock::System()).release();
      goLogger_ = standard;
    }
  });
  goLogger_->Println(base::SprintfArgs(format, values));
}

std::unique_ptr<SDKLoggerImpl> NewLogger(LogLevel level, OutputLogger* output) {
  return std::make_unique<SDKLoggerImpl>(level, output);
}

Logger& GetLogger() { return *sdkLogger; }
// Null brings the default logger back, so GetLogger can always dereference the pointer.
void SetLogger(Logger* logger) { sdkLogger = logger != nullptr ? logger : &defaultLogger; }

}  // namespace core
