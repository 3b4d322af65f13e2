/*
 * Filters each message by level, formats it and sends it to one of two line loggers. The four
 * named methods only put a tag in front of the format and pass it on, so a direct `Log` call
 * writes no tag. A line logger is looked up only after the level test, so a stream whose messages
 * are all dropped never gets one made.
 */
#include "serverlibs/corev5/logger.h"

#include <span>
#include <string>

namespace serverlibs::corev5 {
core::OutputLogger& SDKLoggerImpl::LineLogger(base::OnceFlag& init, core::OutputLogger*& given,
                                              std::unique_ptr<core::OutputLogger>& made,
                                              std::FILE* stream) {
  base::CallOnce(init, [&] {
    // A line logger supplied by the caller is kept, and `made` stays empty because nothing is
    // owned.
    if (given != nullptr) return;
    made = core::NewDatedOutput(stream, *clock_);
    given = made.get();
  });
  return *given;
}

void SDKLoggerImpl::Log(LogLevel level, std::string_view format, Inserts inserts) {
  // A higher number is more detailed: at information (3) a warning (2) passes and debug (4) stops
  // here, before any formatting.
  if (logLevel_ < level) return;
  const std::string text =
      base::SprintfArgs(format, std::span<const base::FormatArg>(inserts.begin(), inserts.size()));
  if (level == LevelError) {
    LineLogger(errorInit_, errorLogger_, madeError_, stderr).Println(text);
  } else {
    LineLogger(infoInit_, infoLogger_, madeInfo_, stdout).Println(text);
  }
}

void SDKLoggerImpl::Error(std::string_view format, Inserts inserts) {
  // The tag holds no percent sign, so it uses up none of the inserts.
  Log(LevelError, std::string("[Error] ").append(format), inserts);
}
void SDKLoggerImpl::Warn(std::string_view format, Inserts inserts) {
  Log(LevelWarn, std::string("[Warn] ").append(format), inserts);
}
void SDKLoggerImpl::Info(std::string_view format, Inserts inserts) {
  Log(LevelInfo, std::string("[Info] ").append(format), inserts);
}
void SDKLoggerImpl::Debug(std::string_view format, Inserts inserts) {
  Log(LevelDebug, std::string("[Debug] ").append(format), inserts);
}

std::unique_ptr<SDKLoggerImpl> NewLogger(LogLevel level, core::OutputLogger* infoLogger,
                                         core::OutputLogger* errorLogger,
                                         const base::Clock& clock) {
  return std::make_unique<SDKLoggerImpl>(level, infoLogger, errorLogger, clock);
}

}  // namespace serverlibs::corev5
