#include "i18n/detection/detector.h"

namespace i18n::detection {

std::string JibberJabberDetector::DetectLocale() const {
  std::string locale = platform::SystemLocale(env_);
  // The system writes en_US; the locale's own form is en-US.
  if (size_t sep = locale.find('_'); sep != std::string::npos) locale[sep] = '-';
  return locale;
}

std::string JibberJabberDetector::DetectLanguage() const {
  std::string locale = platform::SystemLocale(env_);
  return locale.substr(0, locale.find_first_of("-_"));
}

}  // namespace i18n::detection
