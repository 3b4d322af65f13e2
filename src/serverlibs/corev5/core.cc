/*
 * Sets up the package's shared state in one guarded pass. The validator and logger pointers stay
 * null until it has run, so code that uses them must come after it; the objects behind them then
 * live until the process ends.
 */
#include "serverlibs/corev5/core.h"

#include <re2/re2.h>

#include "base/memory/no_destructor.h"
#include "base/threads/once.h"
#include "core/datetime.h"

namespace serverlibs::corev5 {

constinit const Validator* Validate = nullptr;
constinit Logger* sdkLogger = nullptr;

base::Time NormalizeDateTimeUTC(const base::Time& t) { return t.UTC(); }

base::Error Validator::Report(const std::vector<std::string>& lines) {
  if (lines.empty()) return base::Error();
  std::string text;
  for (const std::string& line : lines) {
    if (!text.empty()) text += '\n';
    text += line;
  }
  return base::Error::New(text);
}

const re2::RE2& redirectsErrorRe() {
  // `\z` ties the match to the very end of the text, so a trailing full stop prevents it.
  static const base::NoDestructor<re2::RE2> pattern(R"(stopped after \d+ redirects\z)");
  return *pattern;
}

const re2::RE2& schemeErrorRe() {
  static const base::NoDestructor<re2::RE2> pattern(R"(unsupported protocol scheme)");
  return *pattern;
}

const re2::RE2& re() {
  // The run is greedy and may itself contain brackets: "[a][b]" captures "a][b".
  static const base::NoDestructor<re2::RE2> pattern(R"((?s)\[(\S*)\])");
  return *pattern;
}

void StartUp(const base::Clock& clock) {
  static constinit base::OnceFlag once;
  base::CallOnce(once, [&clock] {
    // The logger keeps a pointer to `clock`, so the clock must outlive it.
    sdkLogger = NewLogger(LevelError, nullptr, nullptr, clock).release();
    // The request core appended these eight already: the list now ends with them twice, and the
    // first that fits still wins, so no reading changes.
    (void)core::AppendDateTimeLayouts(core::RequestCoreLayouts());
    core::SetDateTimeNormalization(&NormalizeDateTimeUTC);
    Validate = new Validator();
  });
}

}  // namespace serverlibs::corev5
