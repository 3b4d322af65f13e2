#pragma once
// The version-5 request core as far as it runs: its start-up (a second round of the request
// core's date-time layouts, its own UTC normalisation, the validator, three patterns and the
// package logger). Nothing calls it afterwards.
#include <string>
#include <vector>

#include "base/errors/error.h"
#include "base/time/clock.h"
#include "base/time/times.h"
#include "core/utils.h"
#include "serverlibs/corev5/logger.h"

namespace re2 {
class RE2;
}

namespace serverlibs::corev5 {

// The same instant in UTC.
base::Time NormalizeDateTimeUTC(const base::Time& t);

// The validator of records by their declared rules, with its default settings.
class Validator {
 public:
  // One report line per failing member, joined by line feeds; no error when every rule holds.
  template <core::Validated T>
  base::Error Struct(const T& record) const {
    std::vector<std::string> lines;
    T::ValidationRules().Run(record, T::ValidationRules().type_name(), lines);
    return Report(lines);
  }

 private:
  static base::Error Report(const std::vector<std::string>& lines);
};

// Set by the start-up; absent before it.
extern const Validator* Validate;
extern Logger* sdkLogger;

// The end of a transport error that reports an exhausted redirect limit.
const re2::RE2& redirectsErrorRe();
const re2::RE2& schemeErrorRe();
// A run of non-blank characters in square brackets (captured).
const re2::RE2& re();

// Runs once, after the request core's own start-up; `clock` is the package logger's. Compiles
// no pattern: each is compiled on its first use.
void StartUp(const base::Clock& clock = base::Clock::System());

}  // namespace serverlibs::corev5
