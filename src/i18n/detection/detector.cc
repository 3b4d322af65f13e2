#include "i18n/detection/detector.h"

#include <cstdlib>

namespace i18n::detection {
namespace {

std::string SystemLocale() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') continue;
    std::string locale = value;
    locale = locale.substr(0, locale.find_first_of(".@"));
    if (locale == "C" || locale == "POSIX") return "";
    return locale;
  }
  return "";
}

}  // namespace

std::string JibberJabberDetector::DetectLocale() const {
  std::string locale = SystemLocale();
  // The system writes en_US; the locale's own form is en-US.
  if (size_t sep = locale.find('_'); sep != std::string::npos) locale[sep] = '-';
  return locale;
}

std::string JibberJabberDetector::DetectLanguage() const {
  std::string locale = SystemLocale();
  return locale.substr(0, locale.find_first_of("-_"));
}

}  // namespace i18n::detection
