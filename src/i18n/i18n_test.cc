/*
 * Checks the choice of locale, its normalising, the joining of catalogue paths, loading and
 * translation, using the embedded catalogues. A detector with fixed answers stands in for the
 * operating system. `Init` and `InitWithLocale` change state shared by the whole process, so the
 * tests that read a text or the header choose their locale first.
 */
#include "i18n/i18n.h"

#include <gtest/gtest.h>

#include "i18n/path.h"

namespace i18n {
namespace {

// Left at its defaults it answers with empty strings, like a system that cannot tell, and so leads
// `DetermineLocale` to en_US when nothing is configured.
struct FixedDetector : detection::Detector {
  std::string locale;
  std::string language;
  std::string DetectLanguage() const override { return language; }
  std::string DetectLocale() const override { return locale; }
};

TEST(DetermineLocale, HostSettingThenSystemLocaleThenLanguageThenEnglish) {
  // The rows follow the order of the fallbacks. "pt-PT" is not listed, so its language picks
  // pt_BR; "nl" has no catalogue, so that row ends at en_US; "JA" shows that the language's case
  // does not matter.
  struct Case {
    std::string configured, detectedLocale, detectedLanguage, expected;
  } cases[] = {
      {"de_DE", "fr-FR", "fr", "de_DE"},
      {"de-DE", "", "", "de-DE"},  // the host's setting is taken as it is, even unsupported
      {"xx_YY", "fr-FR", "fr", "xx_YY"},
      {"", "fr-FR", "fr", "fr_FR"},
      {"", "fr_fr", "fr", "fr_FR"},
      {"", "zh-TW", "zh", "zh_Hant"},
      {"", "zh-HK", "zh", "zh_Hant"},
      {"", "zh-CN", "zh", "zh_Hans"},
      {"", "zh-SG", "zh", "zh_Hans"},
      {"", "zh-hans", "zh", "zh_Hans"},
      {"", "de-AT", "de", "de_DE"},
      {"", "pt-PT", "pt", "pt_BR"},
      {"", "nl-NL", "nl", "en_US"},
      {"", "", "JA", "ja_JP"},
      {"", "", "eng", "en_US"},
      {"", "", "", "en_US"},
  };
  for (const Case& c : cases) {
    FixedDetector detector;
    detector.locale = c.detectedLocale;
    detector.language = c.detectedLanguage;
    EXPECT_EQ(DetermineLocale(c.configured, detector), c.expected)
        << c.configured << "|" << c.detectedLocale << "|" << c.detectedLanguage;
  }
}

TEST(Normalize, MapsToTheListedFormOrTheLowerCasedText) {
  // Only the first "-" is turned, so "en-US-x" keeps its second one and, matching no listed
  // locale, stays lower-cased.
  struct Case {
    std::string in, out;
  } cases[] = {
      {"fr_fr", "fr_FR"},
      {"ZH-HANT", "zh_Hant"},
      {"zh-cn", "zh_Hans"},
      {"zh-tw", "zh_Hant"},
      {"de-AT", "de_at"},
      {"en-US-x", "en_us-x"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(normalize(c.in), c.out) << c.in;
  EXPECT_TRUE(isSupported("ZH_hans"));
  // `isSupported` ignores case but not the separator, so a locale written with "-" has to be
  // normalised before it is asked about.
  EXPECT_FALSE(isSupported("de-DE"));
  EXPECT_EQ(defaultLocaleForLang(""), "");
  EXPECT_EQ(defaultLocaleForLang("zh"), "zh_Hans");
  EXPECT_EQ(defaultLocaleForLang("z"), "");
}

TEST(OrbitraFilePathJoin, JoinsWithBackslashesAndStaysInsideTheBase) {
  // Empty and "." elements vanish and "x/.." cancels out, so the third row leaves i18n\locales\y.
  // In the fifth, two of the three ".." use up the base and the third remains, which gives the
  // "..\x" in the error. A base written with "/" is refused because the joined path comes out with
  // backslashes and no longer begins with it.
  struct Case {
    std::string base;
    std::vector<std::string_view> elements;
    std::string path;   // when it succeeds
    std::string error;  // when it fails
  } cases[] = {
      {"i18n", {"locales"}, "i18n\\locales", ""},
      {"i18n\\locales", {"de_DE.all.json"}, "i18n\\locales\\de_DE.all.json", ""},
      {"i18n", {"", ".", "locales//x/../y"}, "i18n\\locales\\y", ""},
      {"i18n", {"..", "x"}, "", "Path = \"x\", should be relative to \"i18n\""},
      {"i18n\\locales",
       {"..\\..\\..\\x"},
       "",
       "Path = \"..\\\\x\", should be relative to \"i18n\\\\locales\""},
      {"i18n/locales",
       {"a"},
       "",
       "Path = \"i18n\\\\locales\\\\a\", should be relative to \"i18n/locales\""},
      {".", {"a"}, "", "Path = \"a\", should be relative to \".\""},
      {"C:", {}, "C:", ""},
      {"C:", {"..", "a"}, "C:\\a", ""},
  };
  for (const Case& c : cases) {
    base::Result<std::string> joined = OrbitraFilePathJoin(c.base, c.elements);
    // The error is compared for every row, and a successful join must give an empty message; the
    // path is read only on success.
    EXPECT_EQ(joined.error().Message(), c.error) << c.base;
    if (c.error.empty()) {
      EXPECT_EQ(*joined, c.path) << c.base;
    }
  }
  EXPECT_EQ(ResourcePath, "i18n\\locales");
  // `ResourcePath` is written out by hand in the header, so this ties it to what the join really
  // produces.
  EXPECT_EQ(OrbitraFilePathJoin("i18n", {"locales"}).value(), ResourcePath);
}

TEST(LoadFromAsset, NamesTheMissingCatalogueInTheWindowsForm) {
  // The file name is looked up with its exact case, so "de_de" fails although `isSupported`
  // accepts it. "../../x" climbs out of the catalogue directory, the join leaves an empty path,
  // and the message has two spaces where the name would stand.
  struct Case {
    std::string locale, error;
  } cases[] = {
      {"en_US", ""},
      {"de_DE", ""},
      {"de-DE", "Asset i18n\\locales\\de-DE.all.json not found"},
      {"de_de", "Asset i18n\\locales\\de_de.all.json not found"},
      {"xx_YY", "Asset i18n\\locales\\xx_YY.all.json not found"},
      {"../../x", "Asset  not found"},
  };
  for (const Case& c : cases) EXPECT_EQ(loadFromAsset(c.locale).Message(), c.error) << c.locale;
  EXPECT_TRUE(Asset("i18n\\locales\\en_US.all.json").ok());
}

TEST(T, TranslatesInTheChosenLocaleAndFallsBackToTheId) {
  InitWithLocale("en_US");
  EXPECT_EQ(T("help_name"), "NAME:");
  EXPECT_EQ(T("no_such_message_id"), "no_such_message_id");
  EXPECT_EQ(T("command_not_found",
              base::TemplateData::Map{{"Command", "deploy"}, {"PluginName", "orbitra"}}),
            "'deploy' is not a registered command. See 'sk orbitra help'.");

  InitWithLocale("de_DE");
  // Only a difference from the id and from the English text is checked, so the German wording can
  // change without breaking the test.
  EXPECT_NE(T("plugin_usage"), "plugin_usage");
  EXPECT_NE(T("plugin_usage"), "Torvane Cloud Orbitra plug-in");
  // The English-sentence ids are not in the other catalogues and print as themselves.
  EXPECT_EQ(T("Pass Inventory ID"), "Pass Inventory ID");
  // Going back to en_US shows that `T` follows the latest choice, not the first.
  InitWithLocale("en_US");
  EXPECT_EQ(T("plugin_usage"), "Torvane Cloud Orbitra plug-in");
}

TEST(Init, SetsTheRequestLanguageFromTheChosenLocale) {
  struct Case {
    std::string configured, header;
  } cases[] = {{"de_DE", "de-DE"}, {"", "en-US"}, {"en_US", "en-US"}};
  for (const Case& c : cases) {
    // The second row has no configured locale and an empty detector, so en_US is chosen and its
    // header must replace the "de-DE" left by the first.
    Init(c.configured, FixedDetector());
    EXPECT_EQ(LangHeader(), c.header) << c.configured;
  }
}

}  // namespace
}  // namespace i18n
