#pragma once
// The request core's one diagnostic channel: a levelled logger whose output is made on its first
// print. The package logger starts at level 1 (errors only) without any work at start-up.
#include <cstdio>
#include <iosfwd>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>

#include "base/format/format.h"
#include "base/threads/once.h"
#include "base/time/clock.h"

namespace core {

// 1 error, 2 warning, 3 information, 4 debug; 0 or less prints nothing.
using LogLevel = int;
inline constexpr LogLevel LevelNone = 0;
inline constexpr LogLevel LevelError = 1;
inline constexpr LogLevel LevelWarn = 2;
inline constexpr LogLevel LevelInfo = 3;
inline constexpr LogLevel LevelDebug = 4;

// Where a logger's lines go; each line is written whole.
class OutputLogger {
 public:
  virtual ~OutputLogger() = default;
  virtual void Println(std::string_view message) = 0;
};

// Lines on `out` with the local date and time in front ("2021/03/04 05:06:07 "), the time taken
// from `clock`, which must outlive the output.
std::unique_ptr<OutputLogger> NewDatedOutput(std::ostream& out, const base::Clock& clock);
// The same over a stdio stream (standard output or standard error), flushed after every line.
std::unique_ptr<OutputLogger> NewDatedOutput(std::FILE* out, const base::Clock& clock);

class Logger {
 public:
  virtual void Log(LogLevel level, std::string_view format,
                   std::span<const base::FormatArg> values) = 0;

  template <class... Args>
  void Debug(std::string_view format, const Args&... values) {
    Leveled(LevelDebug, "[Debug] ", format, values...);
  }
  template <class... Args>
  void Error(std::string_view format, const Args&... values) {
    Leveled(LevelError, "[Error] ", format, values...);
  }
  template <class... Args>
  void Info(std::string_view format, const Args&... values) {
    Leveled(LevelInfo, "[Info] ", format, values...);
  }
  template <class... Args>
  void Warn(std::string_view format, const Args&... values) {
    Leveled(LevelWarn, "[Warn] ", format, values...);
  }

 protected:
  // Loggers live as long as the process or their owner; never deleted through this interface.
  ~Logger() = default;

 private:
  template <class... Args>
  void Leveled(LogLevel level, std::string_view prefix, std::string_view format,
               const Args&... values) {
    const std::string prefixed = std::string(prefix).append(format);
    if constexpr (sizeof...(Args) == 0) {
      Log(level, prefixed, {});
    } else {
      const base::FormatArg list[] = {base::FormatArg(values)...};
      Log(level, prefixed, std::span<const base::FormatArg>(list, sizeof...(Args)));
    }
  }
};

class SDKLoggerImpl final : public Logger {
 public:
  // `output` may be absent: standard output with the date and time is made on the first print.
  constexpr SDKLoggerImpl(LogLevel level, OutputLogger* output)
      : logLevel_(level), goLogger_(output) {}
  SDKLoggerImpl(const SDKLoggerImpl&) = delete;
  SDKLoggerImpl& operator=(const SDKLoggerImpl&) = delete;

  void Log(LogLevel level, std::string_view format,
           std::span<const base::FormatArg> values) override;
  LogLevel level() const { return logLevel_; }

 private:
  LogLevel logLevel_;
  OutputLogger* goLogger_;
  base::OnceFlag loggerInit_;
};

// A logger at `level` writing to `output` (absent: standard output, made on first print). The
// output must outlive the logger.
std::unique_ptr<SDKLoggerImpl> NewLogger(LogLevel level, OutputLogger* output);

// The package logger (level 1 until SetLogger replaces it) and its replacement; the logger set
// must live as long as the process uses it.
Logger& GetLogger();
void SetLogger(Logger* logger);

}  // namespace core
