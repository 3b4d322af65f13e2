#pragma once
// The shared library's structured logger: one JSON object per entry on one line, written to its
// output in one piece. Keys in a fixed order: level (lower case), time, logger name (when it has
// one), caller (last folder, file and line), message, the logger's fixed fields, the call's
// fields, and a stack trace from the configured level on.
#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/errors/result.h"
#include "base/time/clock.h"
#include "base/time/times.h"

namespace serverlibs::shared {

enum class Level : std::int8_t { kDebug = -1, kInfo, kWarn, kError, kDPanic, kPanic, kFatal };

// "debug", "info", "warn", "error", "dpanic", "panic", "fatal".
std::string_view LevelName(Level level);

// One key and value of an entry.
class Field {
 public:
  static Field String(std::string key, std::string value);
  static Field Bool(std::string key, bool value);
  static Field Int(std::string key, std::int64_t value);
  // A JSON text, written as the value itself (a record as a nested object).
  static Field Json(std::string key, std::string jsonText);

  const std::string& key() const { return key_; }

 private:
  friend class Logger;
  enum class Kind : std::uint8_t { kString, kBool, kInt, kJson };
  Field(std::string key, Kind kind) : key_(std::move(key)), kind_(kind) {}

  std::string key_;
  Kind kind_;
  std::string text_;
  std::int64_t int_ = 0;
  bool bool_ = false;
};

// Where entries go: one call per entry with the whole line.
class Sink {
 public:
  virtual ~Sink() = default;
  virtual void Write(std::string_view line) = 0;
};

// Standard error, one write per entry. Lives for the whole process.
Sink& StandardError();

// The logger's settings. Their declared defaults are -1, -1, -1, "/var/log/at/event.log" and
// "/var/log/orbitra/%s.log"; only LoggerLevel is read.
struct LoggerConfig {
  std::int64_t LoggerLevel = -1;
  std::int64_t ATLoggerLevel = -1;
  std::int64_t ExtLoggerLevel = -1;
  std::string ATLogPath;
  std::string ExtLogPath;
};

// How a logger is built.
struct Configuration {
  std::int8_t level = 0;  // the lowest level written
  bool development = false;
  bool disableCaller = false;
  Level stacktraceLevel = Level::kError;
  std::string encoding = "json";
  std::string messageKey = "msg";
  std::string levelKey = "level";
  std::string timeKey = "utc_date";
  std::string nameKey = "logger";
  std::string callerKey = "caller";
  std::string stacktraceKey = "stacktrace";
  Sink* output = nullptr;              // absent: standard error
  Sink* errorOutput = nullptr;         // the logger's own failures; absent: standard error
  const base::Clock* clock = nullptr;  // absent: the system clock
};

// Where a log call stands in the source: taken at the call, like a source location (the
// compiler's builtins, which every compiler here has).
struct Where {
  const char* file = "";
  std::uint_least32_t line = 0;
  static constexpr Where current(const char* file = __builtin_FILE(),
                                 std::uint_least32_t line = __builtin_LINE()) {
    return Where{file, line};
  }
};

class Logger {
 public:
  using Fields = std::initializer_list<Field>;

  void Debug(std::string_view msg, Fields fields = {}, Where where = Where::current()) const {
    Write(Level::kDebug, msg, fields, where);
  }
  void Info(std::string_view msg, Fields fields = {}, Where where = Where::current()) const {
    Write(Level::kInfo, msg, fields, where);
  }
  void Warn(std::string_view msg, Fields fields = {}, Where where = Where::current()) const {
    Write(Level::kWarn, msg, fields, where);
  }
  void Error(std::string_view msg, Fields fields = {}, Where where = Where::current()) const {
    Write(Level::kError, msg, fields, where);
  }

  // A child logger that adds `fields` to every entry; it shares this logger's level and output.
  std::shared_ptr<Logger> With(Fields fields) const;

  // The level cell, shared with every child.
  void SetLevel(std::int8_t level) const;

 private:
  struct Core;
  friend base::Result<std::shared_ptr<Logger>> Build(const Configuration& configuration);
  explicit Logger(std::shared_ptr<Core> core) : core_(std::move(core)) {}

  void Write(Level level, std::string_view msg, Fields fields, const Where& where) const;

  std::shared_ptr<Core> core_;
  std::vector<Field> fixed_;
};

base::Result<std::shared_ptr<Logger>> Build(const Configuration& configuration);

// The production configuration for the settings: their level, caller recorded, stack traces
// from the error level, JSON to standard error.
Configuration newProductionConfig(const LoggerConfig& settings);

// A logger from the production configuration with every level at -1 (debug: everything is
// written).
base::Result<std::shared_ptr<Logger>> NewLogger();

// The entry time: local time with milliseconds and the offset as sign and four digits, "Z" for
// UTC: "2021-03-04T06:06:07.123+0100".
std::string FormatEntryTime(const base::Time& time);

// "shared/account_cache.cc:42": the last folder and the file of the path, and the line.
std::string ShortCaller(std::string_view file, std::uint_least32_t line);

}  // namespace serverlibs::shared
