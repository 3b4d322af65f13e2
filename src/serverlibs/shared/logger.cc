/*
 * Turns log calls into single JSON lines and hands each to a sink. A logger is a shared core,
 * holding the configuration and the current level, plus its own list of fixed fields. Build makes
 * the core and the first logger; With makes children on the same core. Write filters by level,
 * encodes the entry, and sends it either to the output or, when encoding fails, a message to the
 * error output.
 */
#include "serverlibs/shared/logger.h"

#include <execinfo.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "base/json/json.h"
#include "base/json/json_writer.h"
#include "base/memory/no_destructor.h"

namespace serverlibs::shared {

// Build fills the configuration before any logger exists, and Write only reads it. The level is
// atomic because SetLevel may change it while other threads log; configuration.level is just its
// starting value.
struct Logger::Core {
  Configuration configuration;
  std::atomic<std::int8_t> level;
};

namespace {

class StandardErrorSink final : public Sink {
 public:
  // A write may take only part of the line, so the loop drops what was written and goes on with
  // the rest. An interrupted call is repeated; on another failure the remainder is given up
  // without a report.
  void Write(std::string_view line) override {
    while (!line.empty()) {
      const ssize_t n = ::write(STDERR_FILENO, line.data(), line.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return;
      line.remove_prefix(static_cast<std::size_t>(n));
    }
  }
};

// Gives one frame per line, from at most 64 captured frames, or an empty text when the symbols
// can't be allocated.
std::string StackTrace() {
  void* frames[64];
  const int count = ::backtrace(frames, 64);
  char** symbols = ::backtrace_symbols(frames, count);
  std::string text;
  if (symbols == nullptr) return text;
  // The first frames are this function and the logger's own.
  for (int i = 2; i < count; ++i) {
    if (!text.empty()) text += '\n';
    text += symbols[i];
  }
  // The symbol strings live inside the one block that backtrace_symbols allocated, so a single
  // free releases them, and only after they have been copied.
  std::free(symbols);
  return text;
}

}  // namespace

std::string_view LevelName(Level level) {
  switch (level) {
    case Level::kDebug:
      return "debug";
    case Level::kInfo:
      return "info";
    case Level::kWarn:
      return "warn";
    case Level::kError:
      return "error";
    case Level::kDPanic:
      return "dpanic";
    case Level::kPanic:
      return "panic";
    case Level::kFatal:
      return "fatal";
  }
  // Reached only by a number cast to Level that matches no enumerator.
  return "";
}

Field Field::String(std::string key, std::string value) {
  Field f(std::move(key), Kind::kString);
  f.text_ = std::move(value);
  return f;
}

Field Field::Bool(std::string key, bool value) {
  Field f(std::move(key), Kind::kBool);
  f.bool_ = value;
  return f;
}

Field Field::Int(std::string key, std::int64_t value) {
  Field f(std::move(key), Kind::kInt);
  f.int_ = value;
  return f;
}

// The text is stored as given and Write passes it to the writer's Raw, so the caller must supply
// one complete JSON value.
Field Field::Json(std::string key, std::string jsonText) {
  Field f(std::move(key), Kind::kJson);
  f.text_ = std::move(jsonText);
  return f;
}

Sink& StandardError() {
  static base::NoDestructor<StandardErrorSink> sink;
  return *sink;
}

// Milliseconds are cut off, not rounded: 123456789 nanoseconds gives 123.
std::string FormatEntryTime(const base::Time& time) {
  const base::Time local = time.Local();
  const base::CivilTime t = local.Civil();
  char text[48];
  int n = std::snprintf(text, sizeof text, "%04lld-%02d-%02dT%02d:%02d:%02d.%03d",
                        static_cast<long long>(t.year), t.month, t.day, t.hour, t.minute, t.second,
                        t.nanosecond / 1000000);
  const int offset = local.OffsetSeconds();
  if (offset == 0) {
    std::snprintf(text + n, sizeof text - n, "Z");
  } else {
    // The sign is taken off before dividing so that both parts come out positive: -19800 seconds
    // is 330 minutes, written as "-0530".
    const int minutes = (offset < 0 ? -offset : offset) / 60;
    std::snprintf(text + n, sizeof text - n, "%c%02d%02d", offset < 0 ? '-' : '+', minutes / 60,
                  minutes % 60);
  }
  return text;
}

std::string ShortCaller(std::string_view file, std::uint_least32_t line) {
  std::size_t start = 0;
  // The second search starts just before the last slash to find the folder's start. The test for
  // last > 0 keeps last - 1 from wrapping around; "/x.cc" is therefore kept whole.
  if (const std::size_t last = file.rfind('/'); last != std::string_view::npos && last > 0) {
    const std::size_t folder = file.rfind('/', last - 1);
    start = folder == std::string_view::npos ? 0 : folder + 1;
  }
  return std::string(file.substr(start)) + ":" + std::to_string(line);
}

// Copies the fixed fields and appends the new ones, so inherited fields come first in an entry and
// the parent is left unchanged.
std::shared_ptr<Logger> Logger::With(Fields fields) const {
  std::shared_ptr<Logger> child(new Logger(core_));
  child->fixed_ = fixed_;
  child->fixed_.insert(child->fixed_.end(), fields.begin(), fields.end());
  return child;
}

void Logger::SetLevel(std::int8_t level) const { core_->level.store(level); }

void Logger::Write(Level level, std::string_view msg, Fields fields, const Where& where) const {
  const Configuration& c = core_->configuration;
  // Checked before anything is formatted, so a dropped entry costs little. With the level at 1
  // (warn), an info entry (0) is dropped.
  if (static_cast<std::int8_t>(level) < core_->level.load()) return;
  const base::Clock& clock = c.clock != nullptr ? *c.clock : base::Clock::System();

  base::JsonWriter out(base::JsonStyle{"", "", false, true});
  out.BeginObject();
  out.Key(c.levelKey).String(LevelName(level));
  out.Key(c.timeKey).String(FormatEntryTime(clock.Now()));
  if (!c.disableCaller) out.Key(c.callerKey).String(ShortCaller(where.file, where.line));
  out.Key(c.messageKey).String(msg);
  auto put = [&out](const Field& f) {
    out.Key(f.key_);
    switch (f.kind_) {
      case Field::Kind::kString:
        out.String(f.text_);
        break;
      case Field::Kind::kBool:
        out.Bool(f.bool_);
        break;
      case Field::Kind::kInt:
        out.Int(f.int_);
        break;
      case Field::Kind::kJson:
        out.Raw(f.text_);
        break;
    }
  };
  for (const Field& f : fixed_) put(f);
  for (const Field& f : fields) put(f);
  if (level >= c.stacktraceLevel) out.Key(c.stacktraceKey).String(StackTrace());
  out.EndObject();

  // One check after the object is closed covers the whole entry. A failed entry never reaches the
  // output; only the error line is written.
  if (!out.ok()) {
    Sink& errors = c.errorOutput != nullptr ? *c.errorOutput : StandardError();
    errors.Write(FormatEntryTime(clock.Now()) + " write error: " + out.error().Message() + "\n");
    return;
  }
  std::string line = out.Take();
  line += '\n';
  (c.output != nullptr ? *c.output : StandardError()).Write(line);
}

// The configuration is copied, but its sinks and clock are held as plain pointers: they must
// outlive the logger and all its children. An encoding other than "json" gives an error instead of
// a logger.
base::Result<std::shared_ptr<Logger>> Build(const Configuration& configuration) {
  if (configuration.encoding != "json") {
    return base::Error::New("no encoder registered for name \"" + configuration.encoding + "\"");
  }
  auto core = std::make_shared<Logger::Core>();
  core->configuration = configuration;
  core->level.store(configuration.level);
  // The constructor is private, so std::make_shared could not call it; Build can, being a friend.
  return std::shared_ptr<Logger>(new Logger(std::move(core)));
}

Configuration newProductionConfig(const LoggerConfig& settings) {
  Configuration c;
  c.level = static_cast<std::int8_t>(settings.LoggerLevel);
  c.output = &StandardError();
  c.errorOutput = &StandardError();
  return c;
}

base::Result<std::shared_ptr<Logger>> NewLogger() {
  LoggerConfig settings;
  settings.LoggerLevel = -1;
  settings.ATLoggerLevel = -1;
  settings.ExtLoggerLevel = -1;
  return Build(newProductionConfig(settings));
}

}  // namespace serverlibs::shared
