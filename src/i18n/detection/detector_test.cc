/*
 * Gives the detector fixed sets of variables and checks the locale and the language it derives, so
 * the machine's own settings play no part.
 */
#include "i18n/detection/detector.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace i18n::detection {
namespace {

TEST(JibberJabberDetector, ReadsTheLocaleOfTheEnvironmentItIsGiven) {
  struct Case {
    std::vector<std::pair<std::string, std::string>> variables;
    const char* locale;
    const char* language;
  };
  // An LC_ALL of "C" still wins over LANG, so the fourth case yields empty strings rather than
  // ja-JP.
  const Case cases[] = {
      {{{"LANG", "fr_FR.UTF-8"}}, "fr-FR", "fr"},
      {{{"LC_ALL", "ja_JP.eucJP@x"}, {"LANG", "de_DE.UTF-8"}}, "ja-JP", "ja"},
      {{{"LC_MESSAGES", "pt_BR"}, {"LANG", "de_DE"}}, "pt-BR", "pt"},
      {{{"LC_ALL", "C"}, {"LANG", "ja_JP.UTF-8"}}, "", ""},
      {{}, "", ""},
  };
  for (const Case& c : cases) {
    // Declared before the detector, which keeps only a reference to it.
    const platform::EnvSnapshot env(c.variables);
    const JibberJabberDetector detector(env);
    EXPECT_EQ(detector.DetectLocale(), c.locale) << c.locale;
    EXPECT_EQ(detector.DetectLanguage(), c.language) << c.locale;
  }
}

}  // namespace
}  // namespace i18n::detection
