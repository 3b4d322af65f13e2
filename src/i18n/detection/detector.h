#pragma once
// Reading the user's locale and language from the operating system.
#include <string>

#include "platform/env.h"

namespace i18n::detection {

class Detector {
 public:
  virtual ~Detector() = default;
  // The language alone, e.g. "en"; empty when the system cannot tell.
  virtual std::string DetectLanguage() const = 0;
  // The user's locale, e.g. "en-US"; empty when the system cannot tell.
  virtual std::string DetectLocale() const = 0;
};

// Reads LC_ALL, then LC_MESSAGES, then LANG (the first that is set and not empty) of the
// environment it is given, without its ".codeset" and "@modifier"; "C" and "POSIX" name no locale.
class JibberJabberDetector : public Detector {
 public:
  // `env` is borrowed and must outlive the detector.
  explicit JibberJabberDetector(const platform::EnvSnapshot& env) : env_(env) {}

  std::string DetectLanguage() const override;
  std::string DetectLocale() const override;

 private:
  const platform::EnvSnapshot& env_;
};

}  // namespace i18n::detection
