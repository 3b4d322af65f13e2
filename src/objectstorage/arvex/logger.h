#pragma once
// The debug-logging level of the client and the sink its entries go to.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "objectstorage/arvex/arvexerr/errors.h"

namespace objectstorage::arvex {

// A bit set: 0x1000 switches debug logging on, the low bits add detail and count only with it.
using LogLevelType = std::uint64_t;

inline constexpr LogLevelType LogOff = 0;
inline constexpr LogLevelType LogDebug = 0x1000;
inline constexpr LogLevelType LogDebugWithSigning = 0x1001;
inline constexpr LogLevelType LogDebugWithHTTPBody = 0x1002;
inline constexpr LogLevelType LogDebugWithRequestRetries = 0x1004;
inline constexpr LogLevelType LogDebugWithRequestErrors = 0x1008;
inline constexpr LogLevelType LogDebugWithEventStreamBody = 0x1010;

// What stands in debug texts for the value of a secret (a key, a token, a signature).
inline constexpr std::string_view kRedacted = "[REDACTED]";

// A level that may be unset; unset reads as LogOff.
class LogLevelSetting : public std::optional<LogLevelType> {
 public:
  using std::optional<LogLevelType>::optional;

  LogLevelType Value() const { return value_or(LogOff); }
  // Every bit of v is set.
  bool Matches(LogLevelType v) const { return (Value() & v) == v; }
  // At least v, compared unsigned.
  bool AtLeast(LogLevelType v) const { return Value() >= v; }
};

// One item of a log entry.
using LogItem = std::variant<std::string, std::int64_t, arvexerr::Err>;

class Logger {
 public:
  virtual ~Logger() = default;
  // Records the items as one entry.
  virtual void Log(const std::vector<LogItem>& items) = 0;
};

// The items of an entry as one text, separated by blanks (an error by its text).
std::string LogText(const std::vector<LogItem>& items);

}  // namespace objectstorage::arvex
