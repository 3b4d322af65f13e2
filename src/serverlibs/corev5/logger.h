#pragma once
// The version-5 request core's levelled logger: errors through one line logger (standard error
// unless given), every other level through another (standard output unless given), each made on
// its first line.
#include <initializer_list>
#include <memory>
#include <string_view>

#include "base/format/format.h"
#include "base/threads/once.h"
#include "base/time/clock.h"
#include "core/log.h"

namespace serverlibs::corev5 {

// The request core's levels: 0 none, 1 error, 2 warning, 3 information, 4 debug.
using core::LevelDebug;
using core::LevelError;
using core::LevelInfo;
using core::LevelNone;
using core::LevelWarn;
using core::LogLevel;

// The values that fill a format's verbs: logger.Error("%d items", {3}).
using Inserts = std::initializer_list<base::FormatArg>;

class Logger {
 public:
  virtual void Debug(std::string_view format, Inserts inserts = {}) = 0;
  virtual void Error(std::string_view format, Inserts inserts = {}) = 0;
  virtual LogLevel GetLogLevel() const = 0;
  virtual void Info(std::string_view format, Inserts inserts = {}) = 0;
  virtual bool IsLogLevelEnabled(LogLevel level) const = 0;
  virtual void Log(LogLevel level, std::string_view format, Inserts inserts = {}) = 0;
  virtual void SetLogLevel(LogLevel level) = 0;
  virtual void Warn(std::string_view format, Inserts inserts = {}) = 0;

 protected:
  // Loggers live as long as their owner or the process; never deleted through this interface.
  ~Logger() = default;
};

class SDKLoggerImpl final : public Logger {
 public:
  // Either line logger may be absent; the ones made on first use take the time from `clock`.
  // Line loggers given here must outlive the logger.
  SDKLoggerImpl(LogLevel level, core::OutputLogger* infoLogger, core::OutputLogger* errorLogger,
                const base::Clock& clock)
      : logLevel_(level), infoLogger_(infoLogger), errorLogger_(errorLogger), clock_(&clock) {}
  SDKLoggerImpl(const SDKLoggerImpl&) = delete;
  SDKLoggerImpl& operator=(const SDKLoggerImpl&) = delete;

  void Debug(std::string_view format, Inserts inserts = {}) override;
  void Error(std::string_view format, Inserts inserts = {}) override;
  LogLevel GetLogLevel() const override { return logLevel_; }
  void Info(std::string_view format, Inserts inserts = {}) override;
  bool IsLogLevelEnabled(LogLevel level) const override { return logLevel_ >= level; }
  void Log(LogLevel level, std::string_view format, Inserts inserts = {}) override;
  void SetLogLevel(LogLevel level) override { logLevel_ = level; }
  void Warn(std::string_view format, Inserts inserts = {}) override;

 private:
  // The line logger given, or the one made on first use over `stream`.
  core::OutputLogger& LineLogger(base::OnceFlag& init, core::OutputLogger*& given,
                                 std::unique_ptr<core::OutputLogger>& made, std::FILE* stream);

  LogLevel logLevel_;
  core::OutputLogger* infoLogger_;
  core::OutputLogger* errorLogger_;
  base::OnceFlag infoInit_;
  base::OnceFlag errorInit_;
  std::unique_ptr<core::OutputLogger> madeInfo_;
  std::unique_ptr<core::OutputLogger> madeError_;
  const base::Clock* clock_;
};

std::unique_ptr<SDKLoggerImpl> NewLogger(LogLevel level, core::OutputLogger* infoLogger,
                                         core::OutputLogger* errorLogger,
                                         const base::Clock& clock = base::Clock::System());

}  // namespace serverlibs::corev5
